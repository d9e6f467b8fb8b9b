#include "core/commands/command_queue.h"

#include "core/battle/battle_state.h"
#include "core/commands/combat/damage_commands.h"
#include "core/commands/display/command_display_dispatcher.h"
#include "core/commands/display/presentation_commands.h"
#include "core/commands/display/presenter_managers.h"
#include "core/commands/pawns/pawn_state_commands.h"
#include "core/commands/rule_step_execution.h"
#include "core/commands/runaway_guard.h"

#include <iterator>
#include <memory>

namespace veyrun {

namespace {

/// Most levels and groups stay below this, so their lists are allocated once.
constexpr std::size_t TypicalListSize = 16;

template <class Target, class Source>
[[gnu::noinline]] void MoveNonEmptyInto(Target& target, typename Target::const_iterator position, Source& source) {
    target.insert(position, std::make_move_iterator(source.begin()), std::make_move_iterator(source.end()));
    source.clear();
}

/// Most steps schedule nothing of most kinds, so the empty case stays in line.
template <class Target, class Source>
void MoveInto(Target& target, typename Target::const_iterator position, Source& source) {
    if (!source.empty()) MoveNonEmptyInto(target, position, source);
}

template <class Target, class Source>
void MoveToEnd(Target& target, Source& source) {
    MoveInto(target, target.cend(), source);
}

void ExecuteStep(QueuedStep step, BattleState& state, CommandContext& ctx) {
    // A transaction that stands with others runs nothing, as in a group.
    if (IGameCommand* command = step.Command()) {
        command->Execute(state, ctx);
    } else if (const RuleStep* rule = step.Rule()) {
        rule->Execute(state, ctx);
    }
}

CommandList ListStartingWith(CommandPtr first) {
    CommandList list;
    list.reserve(TypicalListSize);
    list.push_back(std::move(first));
    return list;
}

} // namespace

TransactionCommand::TransactionCommand(CommandPtr first)
    : IGameCommand(TransactionMark{}), Commands(ListStartingWith(std::move(first))) {}

SimultaneousCommandGroup::SimultaneousCommandGroup(CommandPtr seed) : Commands(ListStartingWith(std::move(seed))) {}

void SimultaneousCommandGroup::ExecuteFromIdx(BattleState& state, CommandContext& ctx, std::size_t idx) {
    // A run that keeps steps schedules the members' simultaneous commands as steps: they follow the members in the
    // order in which the group would have taken them in, before anything that stands behind the group.
    // A group that is itself a step's simultaneous member takes in only what its own members schedule: the steps
    // before `outer` are those of the members still to come around it.
    CommandContext::Steps joined;
    const std::size_t outer = ctx.SimultanousSteps.size();
    struct InGroup {
        bool& Flag;
        bool Outer;
        ~InGroup() { Flag = Outer; }
    } const inGroup{ctx._inGroup, std::exchange(ctx._inGroup, true)};
    for (; idx < Commands.size(); ++idx) {
        Commands[idx]->Execute(state, ctx);
        MoveToEnd(Commands, ctx.SimultanousCommands);
        if (ctx.SimultanousSteps.size() != outer) joined.TakeTail(joined.size(), ctx.SimultanousSteps, outer);
    }
    for (std::size_t next = 0; next < joined.size(); ++next) {
        ExecuteStep(joined[next], state, ctx);
        if (ctx.SimultanousSteps.size() != outer) joined.TakeTail(joined.size(), ctx.SimultanousSteps, outer);
    }
}

void SimultaneousCommandGroup::BeginEffects(PresenterManagers& presenters) {
    for (const CommandPtr& command : Commands) {
        command->BeginEffects(presenters);
    }
}

bool SimultaneousCommandGroup::EffectsCompleted(PresenterManagers& presenters) {
    // Polling drives the visuals of some commands, so no member may be skipped.
    bool completed = true;
    for (const CommandPtr& command : Commands) {
        completed &= command->EffectsCompleted(presenters);
    }
    return completed;
}

bool VisuallyDelayedCommandWrapper::EffectsCompleted(PresenterManagers& presenters) {
    StartWhenDue(presenters);
    return _wrapped->EffectsCompleted(presenters);
}

void VisuallyDelayedCommandWrapper::StartWhenDue(PresenterManagers& presenters) {
    // Without waiting, the group is polled once, before what it awaits can finish: the wrapped visuals, a death for
    // one, would then never start and the opening board would keep a dead pawn's figure.
    const bool isDue = _waitOn.EffectsCompleted(presenters) || presenters.CmdDispatch().DontWait();
    if (isDue && !_startedWrapped) {
        _startedWrapped = true;
        _wrapped->BeginEffects(presenters);
    }
}

void CommandContext::Pend(Pending& pending, CommandPtr command) {
    pending.push_back(std::move(command));
}

bool CommandContext::EndsWithCheckOfPending(const Pawn& pawn) const {
    if (AddedCommands.empty()) return false;
    const auto* check = dynamic_cast<const CheckPawnDeathCommand*>(AddedCommands.back().get());
    return check && check->Checks(pawn);
}

void CommandContext::ScheduleAfterVisualsShown(CommandPtr command, IGameCommand& waitOn) {
    ScheduleSimultanousWithCurrent<VisuallyDelayedCommandWrapper>(std::move(command), waitOn);
}

void CommandContext::ScheduleImmediately(CommandList commands) {
    if (_run) {
        for (CommandPtr& command : commands)
            Add(ImmediateSteps, _run->Keep(std::move(command)));
        return;
    }
    MoveToEnd(ImmediateCommands, commands);
}

void CommandContext::ScheduleSimultanousWithCurrent(CommandList commands) {
    if (_run) {
        for (CommandPtr& command : commands)
            Add(SimultanousSteps, _run->Keep(std::move(command)));
        return;
    }
    MoveToEnd(SimultanousCommands, commands);
}

void CommandContext::ScheduleTransaction(CommandPtr command) {
    if (_run) return Add(AddedSteps, _run->KeepTransaction(std::move(command)));
    Schedule<TransactionCommand>(std::move(command));
}

void CommandContext::ScheduleTransaction(CommandList commands) {
    if (commands.empty()) return;
    if (_run) return Add(AddedSteps, _run->KeepTransaction(commands));
    Schedule<TransactionCommand>(std::move(commands));
}

void CommandContext::ScheduleTransactionImmediately(CommandPtr command) {
    if (_run) return Add(ImmediateSteps, _run->KeepTransaction(std::move(command)));
    ScheduleImmediately<TransactionCommand>(std::move(command));
}

void CommandContext::ScheduleTransactionImmediately(CommandList commands) {
    if (commands.empty()) return;
    if (_run) return Add(ImmediateSteps, _run->KeepTransaction(commands));
    ScheduleImmediately<TransactionCommand>(std::move(commands));
}

void CommandQueue::Push(CommandPtr command) {
    if (_steps.Commands) return _steps.Commands->push_back(_steps.Run->Keep(std::move(command)));
    _level.Commands->reserve(TypicalListSize);
    _level.Commands->push_back(std::move(command));
}

void CommandQueue::PushTransaction(CommandPtr command) {
    Push(MakeCommand<TransactionCommand>(std::move(command)));
}

void CommandQueue::PushLast(CommandPtr command) {
    if (_steps.Last) return _steps.Last->push_back(_steps.Run->Keep(std::move(command)));
    _level.Last->push_back(std::move(command));
}

CommandList CommandQueue::Execute(BattleState& state) {
    CommandList commands = std::exchange(_pending, {});
    CommandList last = std::exchange(_pendingLast, {});
    // Between steps the context holds nothing, so one serves every level of the run.
    CommandContext ctx(!state.Unseen);
    ExecuteCommands(commands, last, state, ctx);
    return commands;
}

struct CommandQueue::UnshownFrame {
    UnshownRun Run;
    StepList Steps;
    LastSteps Last;
    CommandContext Context{Run};
    bool Busy = false;
};

namespace {

/// Where an action comes from: a command that the run keeps, or one that the caller keeps.
QueuedStep KeepAction(UnshownRun& run, CommandPtr& action) {
    return run.Keep(std::move(action));
}
QueuedStep KeepAction(UnshownRun& /*run*/, IGameCommand* action) {
    return QueuedStep(action);
}

} // namespace

CommandQueue::UnshownFrame& CommandQueue::KeptFrame() {
    // Nearly every run of the search takes the frame, so it is reached through a pointer that needs no guard.
    static constinit thread_local UnshownFrame* kept = nullptr;
    if (kept) [[likely]]
        return *kept;
    struct Owner {
        std::unique_ptr<UnshownFrame> Frame = std::make_unique<UnshownFrame>();
        ~Owner() { kept = nullptr; }
    };
    static thread_local Owner owner;
    kept = owner.Frame.get();
    return *kept;
}

void CommandQueue::ExecuteUnshown(std::span<CommandPtr> actions, void (*then)(BattleState&), BattleState& state) {
    RunUnshown(actions, then, state);
}

void CommandQueue::ExecuteUnshown(IGameCommand& action, void (*then)(BattleState&), BattleState& state) {
    IGameCommand* actions[] = {&action};
    RunUnshown(std::span<IGameCommand*>(actions), then, state);
}

template <class Action>
void CommandQueue::RunUnshown(std::span<Action> actions, void (*then)(BattleState&), BattleState& state) {
    // A run within a run on this thread, of another state, makes a frame of its own.
    UnshownFrame& kept = KeptFrame();
    std::unique_ptr<UnshownFrame> own;
    UnshownFrame& frame = kept.Busy ? *(own = std::make_unique<UnshownFrame>()) : kept;
    frame.Busy = true;
    UnshownRun& run = frame.Run;
    StepList& steps = frame.Steps;
    LastSteps& last = frame.Last;
    CommandContext& ctx = frame.Context;
    ctx._state = &state;
    try {
        // The outermost level, in which the transactions and the command behind them would stand.
        const RunawayGuard::Level outermost;
        _steps = {&steps, &last, &run};
        for (Action& action : actions) {
            steps.push_back(KeepAction(run, action));
            const RunawayGuard::Level guarded;
            RunSteps(state, ctx);
        }
        // The closing step stands where a command behind the transactions would: what it pushes is queued and runs
        // after it.
        _steps = {nullptr, nullptr, &run};
        then(state);
        if (!_pending.empty() || !_pendingLast.empty()) {
            for (CommandPtr& command : _pending)
                steps.push_back(run.Keep(std::move(command)));
            for (CommandPtr& command : _pendingLast)
                last.push_back(run.Keep(std::move(command)));
            _pending.clear();
            _pendingLast.clear();
            _steps = {&steps, &last, &run};
            RunSteps(state, ctx);
        }
    } catch (...) {
        // A command that throws may leave steps in the lists, and what the closing step pushed in the queue, in room
        // that is about to be reused.
        ctx.ForgetSteps();
        last.clear();
        steps.clear();
        EndUnshownRun(frame);
        throw;
    }
    // A run that completes has taken every step that it scheduled, and left its lists empty.
    assert(steps.empty() && last.empty() && !ctx._stepsScheduled && ctx.SimultanousSteps.empty() &&
           ctx.ImmediateSteps.empty() && ctx.AddedSteps.empty() && ctx.LastSteps.empty());
    EndUnshownRun(frame);
}

void CommandQueue::EndUnshownRun(UnshownFrame& frame) {
    ResolveBuffsAtTheEnd |= std::exchange(frame.Context.ResolveBuffsAtTheEnd, false);
    frame.Run.Reset();
    frame.Busy = false;
    if (_pending.capacity() != 0 || _pendingLast.capacity() != 0) LetGoOfPending();
    _steps = {};
}

void CommandQueue::LetGoOfPending() {
    _pendingLast = CommandList();
    _pending = CommandList();
}

void CommandQueue::AppendMembers(QueuedStep transaction, StepList& steps) const {
    if (IGameCommand* command = transaction.Command()) {
        for (const CommandPtr& member : command->AsTransaction()->Commands)
            steps.push_back(QueuedStep(member.get()));
    } else {
        for (std::uint32_t idx = transaction.First(); idx != transaction.First() + transaction.Count(); ++idx)
            steps.push_back(QueuedStep(_steps.Run->Commands[idx]));
    }
}

void CommandQueue::RunSteps(BattleState& state, CommandContext& ctx) {
    StepList& steps = *_steps.Commands;
    LastSteps& last = *_steps.Last;
    // The levels within the one that the lists hold, each opened by a transaction's step: every level's steps and last
    // steps follow those of the level around it, since only the innermost one takes any.
    struct Enclosing {
        std::uint32_t Begin;
        std::uint32_t LastBegin;
        std::uint32_t Cursor;
    };
    StepArray<Enclosing, 8> enclosing;
    RunawayGuard::Levels within;
    std::size_t begin = 0;
    std::size_t lastBegin = 0;
    std::size_t cursor = 0;
    for (;;) {
        if (cursor == steps.size()) {
            if (last.size() != lastBegin) {
                steps.TakeTail(steps.size(), last, lastBegin);
                continue;
            }
            if (enclosing.empty()) break;
            steps.Truncate(begin);
            within.Close();
            const Enclosing outer = enclosing.back();
            enclosing.pop_back();
            begin = outer.Begin;
            lastBegin = outer.LastBegin;
            cursor = outer.Cursor + 1;
            continue;
        }
        // Executing may push onto the list and move its slots.
        const QueuedStep step = steps[cursor];
        if (const RuleStep* rule = step.Rule()) {
            rule->Execute(state, ctx);
        } else if (const RuleStep* alone = step.RuleTransaction()) {
            // A transaction of one step executes it where it stands, as deep as the level that it would open, and
            // opens that level only for what the step schedules, which then follows it there as it would have.
            within.Open();
            alone->Execute(state, ctx);
            if (!ctx._stepsScheduled) {
                within.Close();
            } else {
                enclosing.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(lastBegin),
                                     static_cast<std::uint32_t>(cursor)});
                begin = cursor = steps.size();
                lastBegin = last.size();
                steps.push_back(QueuedStep(alone));
            }
        } else {
            IGameCommand* command = step.Command();
            if (!command || command->AsTransaction()) {
                enclosing.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(lastBegin),
                                     static_cast<std::uint32_t>(cursor)});
                begin = cursor = steps.size();
                lastBegin = last.size();
                AppendMembers(step, steps);
                within.Open();
                continue;
            }
            command->Execute(state, ctx);
        }
        if (ctx._stepsScheduled) {
            if (!ctx.SimultanousSteps.empty()) ExecuteStepsAlongside(state, ctx);
            if (!ctx.ImmediateSteps.empty()) steps.TakeAll(cursor + 1, ctx.ImmediateSteps);
            if (!ctx.AddedSteps.empty()) steps.TakeAll(steps.size(), ctx.AddedSteps);
            if (!ctx.LastSteps.empty()) last.TakeAll(last.size(), ctx.LastSteps);
            ctx._stepsScheduled = false;
        }
        ++cursor;
    }
    steps.clear();
}

void CommandQueue::ExecuteStepsAlongside(BattleState& state, CommandContext& ctx) {
    // As `ExecuteAlongside`, in the order that a group would execute its members: each one's own simultaneous steps
    // join at the end. They execute where the context holds them, and what they schedule otherwise follows the step.
    CommandContext::Steps& members = ctx.SimultanousSteps;
    for (std::size_t next = 0; next != members.size(); ++next) {
        ExecuteStep(members[next], state, ctx);
    }
    members.clear();
}

void CommandQueue::ExecuteCommands(CommandList& commands, CommandList& last, BattleState& state, CommandContext& ctx) {
    const RunawayGuard::Level guarded;
    RunLevel(commands, last, state, ctx);
    if (ResolveBuffsAtTheEnd && !state.Unseen) {
        commands.push_back(MakeCommand<ResolveBuffDisplaysCommand>());
    }
}

void CommandQueue::RunLevel(CommandList& commands, CommandList& last, BattleState& state, CommandContext& ctx) {
    // The lists are this run's locals: a command that throws must not leave the queue pointing at them.
    struct Restore {
        Level& Current;
        Level Outer;
        ~Restore() { Current = Outer; }
    } const restore{_level, std::exchange(_level, {&commands, &last})};
    std::size_t cursor = 0;
    do {
        for (; cursor < commands.size(); ++cursor) {
            cursor = ExecuteCommand(cursor, state, ctx);
        }
        MoveToEnd(commands, last);
    } while (cursor < commands.size());
}

std::size_t CommandQueue::ExecuteCommand(std::size_t cursor, BattleState& state, CommandContext& ctx) {
    // Executing may push onto the list and move its slots, so a slot is looked up anew each time.
    CommandList& commands = *_level.Commands;
    IGameCommand& command = *commands[cursor];
    if (TransactionCommand* transaction = command.AsTransaction()) {
        CommandList last;
        ExecuteCommands(transaction->Commands, last, state, ctx);
        return cursor;
    }

    command.Execute(state, ctx);
    if (!ctx.SimultanousCommands.empty()) {
        if (ctx.Shown()) {
            auto group = MakeCommand<SimultaneousCommandGroup>(std::move(commands[cursor]));
            MoveToEnd(group->Commands, ctx.SimultanousCommands);
            group->ExecuteFromIdx(state, ctx, 1);
            commands[cursor] = std::move(group);
        } else {
            cursor = ExecuteAlongside(cursor, state, ctx);
        }
    }
    MoveInto(commands, commands.cbegin() + static_cast<std::ptrdiff_t>(cursor) + 1, ctx.ImmediateCommands);
    MoveToEnd(commands, ctx.AddedCommands);
    MoveToEnd(*_level.Last, ctx.LastCommands);
    ResolveBuffsAtTheEnd |= ctx.ResolveBuffsAtTheEnd;
    return cursor;
}

std::size_t CommandQueue::ExecuteAlongside(std::size_t cursor, BattleState& state, CommandContext& ctx) {
    // Nobody will play the group, so its members stand in the list behind the command, in the order a group would
    // execute them: each one's own simultaneous commands join at the end.
    CommandList& commands = *_level.Commands;
    std::size_t end = cursor + 1;
    do {
        const std::size_t joining = ctx.SimultanousCommands.size();
        MoveInto(commands, commands.cbegin() + static_cast<std::ptrdiff_t>(end), ctx.SimultanousCommands);
        end += joining;
        commands[++cursor]->Execute(state, ctx);
    } while (cursor + 1 < end || !ctx.SimultanousCommands.empty());
    return cursor;
}

} // namespace veyrun
