#pragma once

/// The queue through which every change reaches a battle state, and the commands that give a run its shape.

#include "core/commands/game_command.h"
#include "core/commands/rule_step.h"

#include <boost/container/small_vector.hpp>

#include <cassert>
#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>

namespace veyrun {

/// Commands run as one nested level: everything they schedule, end-of-queue commands included, happens before the
/// command that follows the transaction.
class TransactionCommand final : public IGameCommand {
public:
    explicit TransactionCommand(CommandPtr first);
    explicit TransactionCommand(CommandList commands)
        : IGameCommand(TransactionMark{}), Commands(std::move(commands)) {}

    /// Never empty; expanded in place by the run.
    CommandList Commands;
};

inline TransactionCommand* IGameCommand::AsTransaction() {
    return _isTransaction ? static_cast<TransactionCommand*>(this) : nullptr;
}

/// Commands whose visuals start together. A transaction placed in a group runs nothing.
class SimultaneousCommandGroup final : public IGameCommand {
public:
    explicit SimultaneousCommandGroup(CommandPtr seed);
    explicit SimultaneousCommandGroup(CommandList commands) : Commands(std::move(commands)) {}

    void Execute(BattleState& state, CommandContext& ctx) override { ExecuteFromIdx(state, ctx, 0); }
    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& presenters) override;

    /// Executes the members from `idx` on, taking in every command that they schedule as simultaneous.
    void ExecuteFromIdx(BattleState& state, CommandContext& ctx, std::size_t idx);

    CommandList Commands;
};

/// A command that executes in its place but whose visuals wait for those of another command of the same run.
class VisuallyDelayedCommandWrapper final : public IGameCommand {
public:
    VisuallyDelayedCommandWrapper(CommandPtr command, IGameCommand& waitOn)
        : _wrapped(std::move(command)), _waitOn(waitOn) {}

    void Execute(BattleState& state, CommandContext& ctx) override { _wrapped->Execute(state, ctx); }
    void BeginEffects(PresenterManagers& presenters) override { StartWhenDue(presenters); }
    bool EffectsCompleted(PresenterManagers& presenters) override;

private:
    void StartWhenDue(PresenterManagers& presenters);

    CommandPtr _wrapped;
    IGameCommand& _waitOn;
    bool _startedWrapped = false;
};

/// A function of `(BattleState&, CommandContext&)` run as a command without visuals.
template <class Action>
class DelegateCommand final : public IGameCommand {
public:
    explicit DelegateCommand(Action action) : _action(std::move(action)) {
        OwnOnlyBytes(std::is_trivially_destructible_v<Action>);
    }

    void Execute(BattleState& state, CommandContext& ctx) override { _action(state, ctx); }

private:
    Action _action;
};

template <class Action>
CommandPtr Step(Action action) {
    return MakeCommand<DelegateCommand<Action>>(std::move(action));
}

/// How an executing command schedules what follows it. Within a level the order is: the command and its simultaneous
/// commands, its immediate commands, the rest of the list, the commands added to the end, the end-of-queue commands.
///
/// Each operation takes a finished command, or builds one in place and returns it: `ctx.Schedule<DelayCommand>(500)`.
class CommandContext {
public:
    using Pending = boost::container::small_vector<CommandPtr, 4>;

    explicit CommandContext(bool shown = true) : _shown(shown) {}
    /// For a run that nobody shows and that keeps its steps as values in `run`.
    explicit CommandContext(UnshownRun& run) : _shown(false), _run(&run) {}

    /// At the end of the current level's list.
    [[gnu::always_inline]] void Schedule(CommandPtr command);
    /// Right after the current command, before anything already queued.
    [[gnu::always_inline]] void ScheduleImmediately(CommandPtr command);
    void ScheduleImmediately(CommandList commands);
    /// In the current command's group: executed next and shown together with it.
    [[gnu::always_inline]] void ScheduleSimultanousWithCurrent(CommandPtr command);
    void ScheduleSimultanousWithCurrent(CommandList commands);
    /// As a nested level at the end of the list. An empty list schedules nothing.
    void ScheduleTransaction(CommandPtr command);
    void ScheduleTransaction(CommandList commands);
    /// As a nested level right after the current command. An empty list schedules nothing.
    void ScheduleTransactionImmediately(CommandPtr command);
    void ScheduleTransactionImmediately(CommandList commands);
    /// Once the current level has nothing else left.
    [[gnu::always_inline]] void ScheduleEndOfQueue(CommandPtr command);

    /// In the current command's group, with its visuals waiting for those of `waitOn`. Where nothing is shown, or
    /// `waitOn` was left out, it is simply in the group.
    [[gnu::always_inline]] void ScheduleSimultanousAfterVisuals(CommandPtr command, IGameCommand* waitOn);

    /// The same for the step of the rules that `make` returns, which is made where the run keeps it, rather than
    /// copied there, or into its command unless the run keeps steps.
    template <RuleStepMaker Make>
    [[gnu::always_inline]] void Schedule(Make make);
    template <RuleStepMaker Make>
    [[gnu::always_inline]] void ScheduleImmediately(Make make);
    /// The same for a step that the current command schedules as the last thing that it does. Where the run keeps
    /// steps and nothing else is to execute alongside the command, which the level that holds it takes, the step would
    /// execute next, and so it executes at once, with nothing kept for it; a file that schedules one so includes
    /// `rule_step_execution.h`.
    template <RuleStepMaker Make>
    [[gnu::always_inline]] void ScheduleSimultanousAfterVisualsLast(Make make, IGameCommand* waitOn);
    /// As a nested level of the step alone, right after the current command.
    [[gnu::always_inline]] void ScheduleTransactionImmediately(const RuleStep& step);

    /// Whether the last step added to the end of the current level checks `pawn` for a death.
    [[gnu::always_inline]] bool EndsWithCheckOf(const Pawn& pawn) const;

    /// Whether the run will be shown, or previewed. Where it will not, commands that only the screen uses are not
    /// made: scheduling one returns null instead of the command.
    bool Shown() const { return _shown; }

    template <class Command, class... Args>
    decltype(auto) Schedule(Args&&... args) {
        return Emplace<Command>(&CommandContext::Schedule, std::forward<Args>(args)...);
    }
    template <class Command, class... Args>
    decltype(auto) ScheduleImmediately(Args&&... args) {
        return Emplace<Command>(&CommandContext::ScheduleImmediately, std::forward<Args>(args)...);
    }
    template <class Command, class... Args>
    decltype(auto) ScheduleSimultanousWithCurrent(Args&&... args) {
        return Emplace<Command>(&CommandContext::ScheduleSimultanousWithCurrent, std::forward<Args>(args)...);
    }
    template <class Command, class... Args>
    decltype(auto) ScheduleTransaction(Args&&... args) {
        return Emplace<Command>(&CommandContext::ScheduleTransaction, std::forward<Args>(args)...);
    }
    template <class Command, class... Args>
    decltype(auto) ScheduleTransactionImmediately(Args&&... args) {
        return Emplace<Command>(&CommandContext::ScheduleTransactionImmediately, std::forward<Args>(args)...);
    }
    template <class Command, class... Args>
    decltype(auto) ScheduleEndOfQueue(Args&&... args) {
        return Emplace<Command>(&CommandContext::ScheduleEndOfQueue, std::forward<Args>(args)...);
    }

    // What the current command has scheduled so far; the queue empties these after every step.
    Pending SimultanousCommands;
    Pending ImmediateCommands;
    Pending AddedCommands;
    Pending LastCommands;
    /// Asks for a refresh of the buff displays at the end of this and every later run.
    bool ResolveBuffsAtTheEnd = false;

private:
    friend class CommandQueue;
    friend class SimultaneousCommandGroup;
    using Steps = StepArray<QueuedStep, 4>;

    template <class Command, class... Args>
    auto Emplace(void (CommandContext::*schedule)(CommandPtr), Args&&... args)
        -> std::conditional_t<ShownOnly<Command>, Command*, Command&> {
        if constexpr (ShownOnly<Command>) {
            if (!_shown) return nullptr;
        }
        std::unique_ptr<Command> command = MakeCommand<Command>(std::forward<Args>(args)...);
        Command& scheduled = *command;
        (this->*schedule)(std::move(command));
        if constexpr (ShownOnly<Command>) {
            return &scheduled;
        } else {
            return scheduled;
        }
    }

    /// Empties what an unshown run's steps left scheduled, for the next run.
    void ForgetSteps() {
        SimultanousSteps.clear();
        ImmediateSteps.clear();
        AddedSteps.clear();
        LastSteps.clear();
        ResolveBuffsAtTheEnd = false;
        _stepsScheduled = false;
    }
    void Add(Steps& steps, QueuedStep step) {
        steps.push_back(step);
        _stepsScheduled = true;
    }
    /// Where the run keeps commands, the pending lists take them; out of line, so that the scheduling calls that a run
    /// keeping steps takes stay small where they are written.
    static void Pend(Pending& pending, CommandPtr command);
    bool EndsWithCheckOfPending(const Pawn& pawn) const;
    void ScheduleAfterVisualsShown(CommandPtr command, IGameCommand& waitOn);
    /// `ScheduleSimultanousAfterVisualsLast` where the step does not execute at once.
    template <RuleStepMaker Make>
    [[gnu::noinline]] void ScheduleSimultanousAfterVisualsLater(Make make, IGameCommand* waitOn);

    bool _shown;
    /// Where it is given, the lists above stay empty and these take their places.
    UnshownRun* _run = nullptr;
    /// The state of the run that keeps its steps in `_run`.
    BattleState* _state = nullptr;
    /// Whether a group is executing its members, which take in what each schedules alongside it after the others.
    bool _inGroup = false;
    Steps SimultanousSteps;
    Steps ImmediateSteps;
    Steps AddedSteps;
    Steps LastSteps;
    /// Whether a step may have been added to the lists above since the run last took them, which most steps leave
    /// empty.
    bool _stepsScheduled = false;
};

// Scheduling is in line: most of what the enemy's search executes schedules a step or two on a run that keeps them.

inline void CommandContext::Schedule(CommandPtr command) {
    if (_run) return Add(AddedSteps, _run->Keep(std::move(command)));
    Pend(AddedCommands, std::move(command));
}

inline void CommandContext::ScheduleImmediately(CommandPtr command) {
    if (_run) return Add(ImmediateSteps, _run->Keep(std::move(command)));
    Pend(ImmediateCommands, std::move(command));
}

inline void CommandContext::ScheduleSimultanousWithCurrent(CommandPtr command) {
    if (_run) return Add(SimultanousSteps, _run->Keep(std::move(command)));
    Pend(SimultanousCommands, std::move(command));
}

inline void CommandContext::ScheduleEndOfQueue(CommandPtr command) {
    if (_run) return Add(LastSteps, _run->Keep(std::move(command)));
    Pend(LastCommands, std::move(command));
}

inline void CommandContext::ScheduleSimultanousAfterVisuals(CommandPtr command, IGameCommand* waitOn) {
    if (_shown && waitOn) return ScheduleAfterVisualsShown(std::move(command), *waitOn);
    ScheduleSimultanousWithCurrent(std::move(command));
}

template <RuleStepMaker Make>
inline void CommandContext::Schedule(Make make) {
    if (_run) return Add(AddedSteps, _run->KeepStep(make));
    Schedule(make().MakeCommand());
}

template <RuleStepMaker Make>
inline void CommandContext::ScheduleImmediately(Make make) {
    if (_run) return Add(ImmediateSteps, _run->KeepStep(make));
    ScheduleImmediately(make().MakeCommand());
}

template <RuleStepMaker Make>
inline void CommandContext::ScheduleSimultanousAfterVisualsLast(Make make, IGameCommand* waitOn) {
    // In line where it is made, so that the step's kind is known there and its function is called straight, from a
    // frame that keeps nothing for the other ways.
    if (_run && SimultanousSteps.empty() && !_inGroup) return make().Execute(*_state, *this);
    ScheduleSimultanousAfterVisualsLater(make, waitOn);
}

template <RuleStepMaker Make>
void CommandContext::ScheduleSimultanousAfterVisualsLater(Make make, IGameCommand* waitOn) {
    if (_run) return Add(SimultanousSteps, _run->KeepStep(make));
    ScheduleSimultanousAfterVisuals(make().MakeCommand(), waitOn);
}

inline bool CommandContext::EndsWithCheckOf(const Pawn& pawn) const {
    if (!_run) return EndsWithCheckOfPending(pawn);
    if (AddedSteps.empty()) return false;
    const RuleStep* last = AddedSteps.back().Rule();
    return last && last->ChecksDeathOf(pawn);
}

inline void CommandContext::ScheduleTransactionImmediately(const RuleStep& step) {
    if (_run) return Add(ImmediateSteps, _run->KeepTransaction(step));
    ScheduleTransactionImmediately(step.MakeCommand());
}

/// The pending commands of one state. An idle queue owns no memory.
class CommandQueue {
public:
    using Context = CommandContext;

    CommandQueue() = default;
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;

    /// Queues for the next run or, during a run, at the end of the level being run.
    void Push(CommandPtr command);
    void PushTransaction(CommandPtr command);
    /// Queues for the end of the next run or, during a run, of the level being run.
    void PushLast(CommandPtr command);
    /// The same for the step that `make` returns, which a run that keeps steps makes where it keeps it, rather than
    /// copied there.
    template <RuleStepMaker Make>
    void PushLast(Make make) {
        if (_steps.Last) return _steps.Last->push_back(_steps.Run->KeepStep(make));
        PushLast(make().MakeCommand());
    }

    /// Runs everything pending to its end and returns the record of what happened, for the dispatcher to play. The
    /// commands point into `state`, which must outlive any use of them.
    CommandList Execute(BattleState& state);

    /// For a state that nobody shows or previews, with an idle queue: runs each action as the nested level that a
    /// transaction of its own would run, then `then` where a command queued behind them would execute, and makes
    /// neither the transactions nor that command. What `then` pushes runs after it, as it would. Nobody will play what
    /// it executes, so the caller opens a `CommandMemory::RunRoom` before it makes the actions: the run's commands
    /// are made in that room and gone once it returns, and its levels keep the transactions and rule steps that they
    /// schedule as values.
    void ExecuteUnshown(std::span<CommandPtr> actions, void (*then)(BattleState&), BattleState& state);
    /// The same for one action that the caller owns and keeps alive until the call returns, as a command on its stack.
    void ExecuteUnshown(IGameCommand& action, void (*then)(BattleState&), BattleState& state);
    /// Nothing is queued for the next run, and none is under way.
    bool Idle() const {
        return _pending.empty() && _pendingLast.empty() && _level.Commands == &_pending && !_steps.Commands;
    }

    /// Leaves the queue as a new one, for a state that is written over. Most states are dropped with an idle queue that
    /// owns no memory, so only the flag below is reset then.
    void Clear() {
        if (_pending.capacity() != 0 || _pendingLast.capacity() != 0) LetGoOfPending();
        ResolveBuffsAtTheEnd = false;
        // No run is under way while a state is dropped, and every run leaves its levels as it found them.
        assert(_level.Commands == &_pending && _level.Last == &_pendingLast && !_steps.Commands && !_steps.Last &&
               !_steps.Run);
    }

    /// Once set, every run and every nested level ends with a refresh of the buff displays.
    bool ResolveBuffsAtTheEnd = false;

private:
    /// The lists that `Push` and `PushLast` reach: the pending ones, or during a run those of the innermost level.
    struct Level {
        CommandList* Commands;
        CommandList* Last;
    };

    /// Runs `commands` to the end, with `last` after them, expanding the list in place.
    void ExecuteCommands(CommandList& commands, CommandList& last, BattleState& state, CommandContext& ctx);
    /// The same within a level that is already counted as one.
    void RunLevel(CommandList& commands, CommandList& last, BattleState& state, CommandContext& ctx);
    /// Returns the position of the last command that the step executed.
    std::size_t ExecuteCommand(std::size_t cursor, BattleState& state, CommandContext& ctx);
    std::size_t ExecuteAlongside(std::size_t cursor, BattleState& state, CommandContext& ctx);

    /// The lists of a run that keeps its steps as values, which `Push` and `PushLast` reach while it runs.
    using StepList = StepArray<QueuedStep, 32>;
    using LastSteps = StepArray<QueuedStep, 4>;
    struct StepLevel {
        StepList* Commands = nullptr;
        LastSteps* Last = nullptr;
        UnshownRun* Run = nullptr;
    };
    /// What a run that keeps its steps as values works with besides the state.
    struct UnshownFrame;
    /// The frame that this thread keeps from one such run to the next, so that none builds or tears down its own.
    static UnshownFrame& KeptFrame();
    /// Runs actions that are commands, kept by the run or by the caller, as `ExecuteUnshown` describes.
    template <class Action>
    void RunUnshown(std::span<Action> actions, void (*then)(BattleState&), BattleState& state);
    /// Leaves the frame and the queue as the run found them.
    void EndUnshownRun(UnshownFrame& frame);
    /// Out of line, as a run nearly always leaves the pending lists without memory.
    [[gnu::noinline]] void LetGoOfPending();
    /// Runs the lists as one level, every transaction among its steps as a level within, to its end, and empties them.
    void RunSteps(BattleState& state, CommandContext& ctx);
    /// Adds the commands of a transaction's step to the end of `steps`.
    void AppendMembers(QueuedStep transaction, StepList& steps) const;
    void ExecuteStepsAlongside(BattleState& state, CommandContext& ctx);

    CommandList _pending;
    CommandList _pendingLast;
    Level _level{&_pending, &_pendingLast};
    StepLevel _steps;
};

} // namespace veyrun
