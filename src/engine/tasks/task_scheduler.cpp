/*
 * Keeps the started coroutines in a list and drives them from the frame loop. A task runs at once
 * up to its first wait, `Update` resumes it whenever that wait is over, and `FreeEnded` destroys
 * its coroutine.
 */
#include "engine/tasks/task_scheduler.h"

#include "base/log.h"
#include "engine/scene/object.h"

namespace veyrun::engine {

TaskHandle TaskScheduler::Run(const Object& owner, Task task) {
    auto state = std::make_shared<detail::TaskState>();
    state->Root = state->Waiting = task._coroutine;
    state->OwnerAlive = owner.AliveFlag();
    task._coroutine.promise().State = state.get();
    _entries.push_back({std::move(task), state});
    if (state->IsRunning()) Resume(_entries.size() - 1);
    return TaskHandle(std::move(state));
}

void TaskScheduler::StopAll(const Object& owner) {
    for (const Entry& entry : _entries)
        if (entry.State->OwnerAlive == owner.AliveFlag()) entry.State->Stopped = true;
}

void TaskScheduler::Update() {
    // Counts by index because a resumed task may start another, which can move the entries; the
    // new one is then polled in this same pass.
    for (size_t i = 0; i < _entries.size(); ++i) {
        detail::TaskState& state = *_entries[i].State;
        if (state.IsRunning() && state.WaitingFor && state.WaitingFor->IsOver()) Resume(i);
    }
}

void TaskScheduler::Resume(size_t index) {
    detail::TaskState& state = *_entries[index].State;
    state.WaitingFor = nullptr;
    state.Waiting.resume();
    if (!state.Root.done()) return;
    try {
        _entries[index].Work.await_resume();
    } catch (const std::exception& failure) {
        LogError("Task failed: {}", failure.what());
    }
}

void TaskScheduler::FreeEnded() {
    for (size_t i = 0; i < _entries.size();) {
        if (_entries[i].State->IsRunning()) {
            ++i;
            continue;
        }
        // Taken out first: the destructors of the task's locals may start other tasks.
        const Entry ended = std::move(_entries[i]);
        // Handles may outlive the coroutine: with this set, `IsRunning` answers before it would
        // touch the destroyed `Root`.
        ended.State->Stopped = true;
        _entries.erase(_entries.begin() + static_cast<ptrdiff_t>(i));
    }
}

} // namespace veyrun::engine
