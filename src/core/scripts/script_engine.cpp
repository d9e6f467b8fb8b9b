#include "core/scripts/script_engine.h"

#include "base/log.h"
#include "core/commands/command_queue.h"
#include "core/commands/runaway_guard.h"
#include "core/scripts/actions/script_run.h"

#include <array>
#include <atomic>

namespace veyrun {
namespace {

constexpr std::size_t ActionTypeCount = static_cast<std::size_t>(ActionType::Test1) + 1;

/// Shared by the main thread and the AI worker.
std::atomic<int> nextRunIdx = 0;

using ActionTable = std::array<ActionFunction, ActionTypeCount>;

/// Out of line, so that finding an action, which every action of every run does, needs no frame of its own.
[[gnu::noinline]] ActionTable ListActions() {
    ActionTable byType{};
    for (const auto family : {CombatActions(), MovementActions(), PawnActions(), CardActions(), BoardActions(),
                              BattleActions(), BossActions()}) {
        for (const ActionHandler& handler : family) {
            byType[static_cast<std::size_t>(handler.Type)] = handler.Run;
        }
    }
    return byType;
}

/// Made before any script runs: the families' tables are constants, so nothing that it reads waits on another start-up
/// step, and finding an action asks for no guard.
const ActionTable actionFunctions = ListActions();

[[gnu::always_inline]] inline ActionFunction FindAction(ActionType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < actionFunctions.size() ? actionFunctions[index] : nullptr;
}

[[gnu::noinline, gnu::cold]] void LogUnknownAction(ActionType type) {
    LogError("Unknown action type {}", ToString(type));
}

/// In line: for most scripts, which are one action or two, the call of the action's function is nearly all of the run.
[[gnu::always_inline]] inline void RunAction(ScriptRun& run, const ScriptAction& action) {
    if (const ActionFunction function = FindAction(action.Type)) {
        function(run, action.Args);
    } else {
        LogUnknownAction(action.Type);
    }
}

void RunActionBlock(ScriptRun& run, int blockIdx);

/// Out of line, as few blocks hand anything to the run.
[[gnu::noinline]] void AddRoguelikeCommands(ScriptRun& run, const ScriptActionBlock& block) {
    auto& mapEffects = run.State.MapEffects;
    mapEffects.insert(mapEffects.end(), block.RoguelikeCommands.begin(), block.RoguelikeCommands.end());
}

/// Out of line, so that a block that chooses nothing, as most are, holds no frame for the choice.
[[gnu::noinline]] void RunConditional(ScriptRun& run, const ScriptAction& action) {
    const ScriptConditional& conditional = run.Script.Conditionals[static_cast<std::size_t>(action.Args.Arg1)];
    const bool holds = conditional.Condition.Holds([&](int index) { return run.RawInt(index); });
    if (const int branch = holds ? conditional.ThenBlock : conditional.ElseBlock; branch != ScriptConditional::NoBlock)
        RunActionBlock(run, branch);
}

/// In line in each way of running a script's top level, so that a run takes its block with no call of its own.
[[gnu::always_inline]] inline void RunBlock(ScriptRun& run, const ScriptActionBlock& block) {
    if (!block.RoguelikeCommands.empty()) AddRoguelikeCommands(run, block);
    for (const ScriptAction& action : block.Actions) {
        if (action.Type == ActionType::RunConditional) {
            RunConditional(run, action);
        } else {
            RunAction(run, action);
        }
    }
}

void RunActionBlock(ScriptRun& run, int blockIdx) {
    RunBlock(run, run.Script.ActionBlocks[static_cast<std::size_t>(blockIdx)]);
}

/// Out of line, so that the frame of a plain run does not hold the evaluated tables.
[[gnu::noinline]] void RunEvaluated(ScriptRun& run) {
    const ScriptValueSet values = run.Script.ValueDefinitions.Evaluate(run.Context);
    run.Values = &values;
    RunBlock(run, run.Script.ActionBlocks.front());
    run.Values = nullptr;
}

/// A script whose selectors are all reference points works out only its integers, in room of its own.
void RunWithInts(ScriptRun& run) {
    std::array<int, ScriptValueDefinitions::FewInts> ints;
    run.Script.ValueDefinitions.EvaluateInts(run.Context, ints);
    run.Ints = ints.data();
    RunBlock(run, run.Script.ActionBlocks.front());
}

/// A script whose selections each give a hex or none works them out with its integers, in room of its own. Out of
/// line, as `RunEvaluated` is, so that the frame of a plain run does not hold that room.
[[gnu::noinline]] void RunWithOneHexes(ScriptRun& run) {
    std::array<int, ScriptValueDefinitions::FewInts> ints;
    OneHexSelections hexes;
    run.Ints = run.Script.ValueDefinitions.EvaluateOneHexes(run.Context, ints, hexes);
    run.Picked = &hexes;
    RunBlock(run, run.Script.ActionBlocks.front());
    run.Picked = nullptr;
}

/// Runs a script that has actions, leaving its commands in the run. In line: a run is short, and a call of its own
/// costs as much as some of its actions.
[[gnu::always_inline]] inline void RunActions(ScriptRun& run) {
    if (run.Script.Straight) {
        // What the block would do, without a block: nothing to add to the run's effects, nothing to choose.
        for (const ScriptAction& action : run.Script.ActionBlocks.front().Actions)
            RunAction(run, action);
    } else if (run.Script.ValueDefinitions.Plain) {
        RunBlock(run, run.Script.ActionBlocks.front());
    } else if (run.Script.ValueDefinitions.OnlyPoints) {
        RunWithInts(run);
    } else if (run.Script.ValueDefinitions.OneHexes) {
        RunWithOneHexes(run);
    } else {
        RunEvaluated(run);
    }
    ScriptContext& ctx = run.Context;
    if (ctx.HighlightEnhancement && ctx.State.PredictionLog) {
        ctx.State.PredictionLog->TriggeredEnhancements.push_back(*ctx.HighlightEnhancement);
        ctx.HighlightEnhancement.reset();
    }
}

/// A run of a script that only shows something, on a state that is shown. What it makes sets nothing off, so the run
/// counts towards no runaway chain, where it is shown as where it is passed over.
[[gnu::noinline]] void RunShowing(const Script& script, ScriptContext& ctx, CommandContext& cmd) {
    ScriptRun run{script, ctx, ctx.State, nullptr, nextRunIdx.fetch_add(1, std::memory_order_relaxed), 0, &cmd};
    RunActions(run);
    ScriptCommands& commands = run.Commands();
    if (!commands.Simultaneous.empty()) cmd.ScheduleSimultanousWithCurrent(std::move(commands.Simultaneous));
    cmd.ScheduleTransactionImmediately(std::move(commands.Main));
}

} // namespace

void ScriptEngine::Run(const Script& script, ScriptContext& ctx, CommandContext& cmd) {
    if (script.ActionBlocks.empty() || RunawayGuard::HasTripped()) return;
    // What a script that only shows something would make is never made where nobody shows the state.
    if (script.ShowsOnly) return ctx.State.Unseen ? void() : RunShowing(script, ctx, cmd);
    // The run's commands are scheduled from where its actions put them.
    ScriptRun run{script, ctx, ctx.State, nullptr, nextRunIdx.fetch_add(1, std::memory_order_relaxed), 0, &cmd};
    RunActions(run);
    if (!run.Acted()) return;
    RunawayGuard::CountScript(script.Weight);
    // A run that holds its one effect as a rule step has that step for its transaction.
    const RuleStep* const held = run.HeldStep();
    ScriptCommands* const commands = run.CommandsBesideStep();
    if (commands && !commands->Simultaneous.empty())
        cmd.ScheduleSimultanousWithCurrent(std::move(commands->Simultaneous));
    if (held) return cmd.ScheduleTransactionImmediately(*held);
    if (commands) cmd.ScheduleTransactionImmediately(std::move(commands->Main));
}

ScriptCommands ScriptEngine::RunIntoCommandLists(const Script& script, ScriptContext& ctx, int activationDepth) {
    if (script.ActionBlocks.empty()) return {};
    ScriptRun run{script, ctx, ctx.State, nullptr, nextRunIdx.fetch_add(1, std::memory_order_relaxed), activationDepth};
    RunActions(run);
    return run.TakeCommands();
}

} // namespace veyrun
