#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "engine/clock.h"

namespace veyrun::engine {

/// Something a task can `co_await`; the frame loop asks it once per frame whether the wait is over.
class Wait {
public:
    virtual bool IsOver() = 0;

    bool await_ready() { return IsOver(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> waiting) {
        waiting.promise().State->Waiting = waiting;
        waiting.promise().State->WaitingFor = this;
    }
    void await_resume() const {}

protected:
    ~Wait() = default;
};

namespace detail {

/// One running chain of tasks: the outermost coroutine and the innermost one, which is waiting.
struct TaskState {
    std::coroutine_handle<> Root;
    std::coroutine_handle<> Waiting;
    Wait* WaitingFor = nullptr;
    std::shared_ptr<const bool> OwnerAlive;
    bool Stopped = false;

    bool IsRunning() const { return !Stopped && *OwnerAlive && Root && !Root.done(); }
};

struct PromiseBase {
    struct ResumeCaller {
        std::coroutine_handle<> Caller;
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<>) const noexcept { return Caller; }
        void await_resume() const noexcept {}
    };

    TaskState* State = nullptr;
    std::coroutine_handle<> Caller;
    std::exception_ptr Failure;

    std::suspend_always initial_suspend() const { return {}; }
    ResumeCaller final_suspend() const noexcept {
        // A task that ended its own owner must not hand control back to code that counts on that owner.
        const bool goesOn = Caller && !State->Stopped && *State->OwnerAlive;
        return {goesOn ? Caller : std::noop_coroutine()};
    }
    void unhandled_exception() { Failure = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
    std::optional<T> Result;
    void return_value(T value) { Result = std::move(value); }
    T TakeResult() { return std::move(*Result); }
};

template <>
struct Promise<void> : PromiseBase {
    void return_void() const {}
    void TakeResult() const {}
};

} // namespace detail

/// A coroutine that waits on the frame loop. It does nothing until it is awaited or given to `Object::Run`.
///
/// Take arguments by value, and never write one as a capturing lambda: neither references nor captures outlive the
/// first wait. Inside a `co_await` expression g++ 12 mishandles temporaries with destructors (strings, lambdas that
/// capture them): name them first.
template <class T>
class [[nodiscard]] TaskOf {
public:
    struct promise_type : detail::Promise<T> {
        TaskOf get_return_object() { return TaskOf(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };

    TaskOf(TaskOf&& other) noexcept : _coroutine(std::exchange(other._coroutine, {})) {}
    TaskOf& operator=(TaskOf&& other) noexcept {
        std::swap(_coroutine, other._coroutine);
        return *this;
    }
    ~TaskOf() {
        if (_coroutine) _coroutine.destroy();
    }

    bool await_ready() const { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> caller) {
        _coroutine.promise().State = caller.promise().State;
        _coroutine.promise().Caller = caller;
        return _coroutine;
    }
    T await_resume() {
        if (_coroutine.promise().Failure) std::rethrow_exception(_coroutine.promise().Failure);
        return _coroutine.promise().TakeResult();
    }

private:
    friend class TaskScheduler;

    explicit TaskOf(std::coroutine_handle<promise_type> coroutine) : _coroutine(coroutine) {}

    std::coroutine_handle<promise_type> _coroutine;
};

using Task = TaskOf<void>;

/// Waits for the next frame.
class NextFrame final : public Wait {
public:
    bool IsOver() override { return Time().Frame != _frame; }

private:
    uint64_t _frame = Time().Frame;
};

/// Waits some seconds, of game time unless told otherwise.
class Delay final : public Wait {
public:
    explicit Delay(float seconds, TimeBase base = TimeBase::Game) : _end(Time().NowOn(base) + seconds), _base(base) {}
    bool IsOver() override { return Time().NowOn(_base) >= _end; }

private:
    double _end;
    TimeBase _base;
};

/// Waits until the condition holds; not at all if it already does.
template <class Condition>
class Until final : public Wait {
public:
    explicit Until(Condition condition) : _condition(std::move(condition)) {}
    bool IsOver() override { return _condition(); }

private:
    Condition _condition;
};

/// Names a task that was given to `Object::Run`. Dropping it leaves the task running; awaiting it waits for its end.
class TaskHandle final : public Wait {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<detail::TaskState> state) : _state(std::move(state)) {}

    bool IsRunning() const { return _state && _state->IsRunning(); }
    /// The task is not resumed again. A task may stop itself: it then runs on to its next wait.
    void Stop() {
        if (_state) _state->Stopped = true;
    }
    bool IsOver() override { return !IsRunning(); }

private:
    std::shared_ptr<detail::TaskState> _state;
};

} // namespace veyrun::engine
