#pragma once

#include <memory>
#include <vector>

#include "engine/tasks/task.h"

namespace veyrun::engine {

class Object;

/// Owns the running tasks and resumes, in the order they were started, those whose wait is over.
class TaskScheduler {
public:
    TaskHandle Run(const Object& owner, Task task);
    void StopAll(const Object& owner);
    void Update();
    /// Frees the tasks that finished, were stopped or lost their owner.
    void FreeEnded();

private:
    struct Entry {
        Task Work;
        std::shared_ptr<detail::TaskState> State;
    };

    void Resume(size_t index);

    std::vector<Entry> _entries;
};

} // namespace veyrun::engine
