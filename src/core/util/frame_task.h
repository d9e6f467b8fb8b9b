#pragma once

/// A coroutine of the rules' layer that waits frame by frame, its owner stepping it once a frame.

#include <coroutine>
#include <exception>
#include <utility>

namespace veyrun {

class FrameTask;

/// What a `FrameTask` can wait for, asked at each step whether the wait is over.
class FrameWait {
public:
    virtual bool IsOver() = 0;

protected:
    ~FrameWait() = default;
};

/// Runs at once, up to its first wait, when it is called; from there on each `Step` resumes it if what it waits for is
/// over. Awaiting another task waits for that one's end, stepping it in turn. Dropping a task abandons the rest of it,
/// never what it has already done.
///
/// Take arguments by value: a reference need not outlive the first wait.
class FrameTask {
public:
    struct promise_type {
        FrameTask get_return_object() { return FrameTask(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() const noexcept { return {}; }
        std::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const {}
        void unhandled_exception() { Failure = std::current_exception(); }

        FrameTask* Awaited = nullptr;
        FrameWait* Wait = nullptr;
        std::exception_ptr Failure;
    };

    /// A task that has already ended.
    FrameTask() = default;
    FrameTask(FrameTask&& other) noexcept : _coroutine(std::exchange(other._coroutine, {})) {}
    FrameTask& operator=(FrameTask&& other) noexcept {
        std::swap(_coroutine, other._coroutine);
        return *this;
    }
    ~FrameTask() {
        if (_coroutine) _coroutine.destroy();
    }

    bool Done() const { return !_coroutine || _coroutine.done(); }
    /// What ended the task, if it raised.
    std::exception_ptr Failure() const { return _coroutine ? _coroutine.promise().Failure : nullptr; }

    /// Resumes the task if its wait is over; whether it has ended.
    bool Step() {
        if (Done()) return true;
        promise_type& promise = _coroutine.promise();
        if (promise.Awaited ? !promise.Awaited->Step() : promise.Wait && !promise.Wait->IsOver()) return false;
        promise.Awaited = nullptr;
        promise.Wait = nullptr;
        _coroutine.resume();
        return Done();
    }

    bool await_ready() const { return Done(); }
    void await_suspend(std::coroutine_handle<promise_type> caller) { caller.promise().Awaited = this; }
    void await_resume() const {
        if (const std::exception_ptr failure = Failure()) std::rethrow_exception(failure);
    }

private:
    explicit FrameTask(std::coroutine_handle<promise_type> coroutine) : _coroutine(coroutine) {}

    std::coroutine_handle<promise_type> _coroutine;
};

/// Waits for the next step, that is the next frame.
struct WaitFrame final : FrameWait {
    bool IsOver() override { return true; }

    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<FrameTask::promise_type> waiting) { waiting.promise().Wait = this; }
    void await_resume() const {}
};

/// Waits until the condition holds; not at all if it already does.
template <class Condition>
class WaitUntil final : public FrameWait {
public:
    explicit WaitUntil(Condition condition) : _condition(std::move(condition)) {}

    bool IsOver() override { return _condition(); }

    bool await_ready() { return _condition(); }
    void await_suspend(std::coroutine_handle<FrameTask::promise_type> waiting) { waiting.promise().Wait = this; }
    void await_resume() const {}

private:
    Condition _condition;
};

} // namespace veyrun
