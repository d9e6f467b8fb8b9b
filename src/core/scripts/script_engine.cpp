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

ActionFunction FindAction(ActionType type) {
    static const auto functions = [] {
        std::array<ActionFunction, ActionTypeCount> byType{};
        for (const auto family : {CombatActions(), MovementActions(), PawnActions(), CardActions(), BoardActions(),
                                  BattleActions(), BossActions()}) {
            for (const ActionHandler& handler : family) {
                byType[static_cast<std::size_t>(handler.Type)] = handler.Run;
            }
        }
        return byType;
    }();
    const auto index = static_cast<std::size_t>(type);
    return index < functions.size() ? functions[index] : nullptr;
}

void RunActionBlock(ScriptRun& run, int blockIdx) {
    const ScriptActionBlock& block = run.Script.ActionBlocks[static_cast<std::size_t>(blockIdx)];
    if (!block.RoguelikeCommands.empty()) {
        auto& mapEffects = run.State.MapEffects;
        mapEffects.insert(mapEffects.end(), block.RoguelikeCommands.begin(), block.RoguelikeCommands.end());
    }

    for (const ScriptAction& action : block.Actions) {
        if (action.Type == ActionType::RunConditional) {
            const ScriptConditional& conditional = run.Script.Conditionals[static_cast<std::size_t>(action.Args.Arg1)];
            const bool holds = conditional.Condition.Holds([&](int index) { return run.RawInt(index); });
            if (const int branch = holds ? conditional.ThenBlock : conditional.ElseBlock;
                branch != ScriptConditional::NoBlock) {
                RunActionBlock(run, branch);
            }
        } else if (const ActionFunction function = FindAction(action.Type)) {
            function(run, action.Args);
        } else {
            LogError("Unknown action type {}", ToString(action.Type));
        }
    }
}

// Both in line: a run is short, and a call of its own for each part costs as much as some of them.
[[gnu::always_inline]] inline ScriptCommands RunActions(const Script& script, ScriptContext& ctx,
                                                        const ScriptValueSet* values, int activationDepth) {
    ScriptRun run{script, ctx, ctx.State, values, nextRunIdx.fetch_add(1, std::memory_order_relaxed), activationDepth};
    RunActionBlock(run, 0);
    return std::move(run.Commands);
}

[[gnu::always_inline]] inline ScriptCommands RunEvaluated(const Script& script, ScriptContext& ctx,
                                                          int activationDepth) {
    const ScriptValueSet values = script.ValueDefinitions.Evaluate(ctx);
    return RunActions(script, ctx, &values, activationDepth);
}

} // namespace

void ScriptEngine::Run(const Script& script, ScriptContext& ctx, CommandContext& cmd) {
    if (RunawayGuard::HasTripped()) return;
    ScriptCommands commands = RunIntoCommandLists(script, ctx);
    if (commands.Empty()) return;
    RunawayGuard::CountScript();
    if (!commands.Simultaneous.empty()) cmd.ScheduleSimultanousWithCurrent(std::move(commands.Simultaneous));
    cmd.ScheduleTransactionImmediately(std::move(commands.Main));
}

ScriptCommands ScriptEngine::RunIntoCommandLists(const Script& script, ScriptContext& ctx, int activationDepth) {
    if (script.ActionBlocks.empty()) {
        return {};
    }
    ScriptCommands commands = script.ValueDefinitions.Plain ? RunActions(script, ctx, nullptr, activationDepth)
                                                            : RunEvaluated(script, ctx, activationDepth);
    if (ctx.HighlightEnhancement && ctx.State.PredictionLog) {
        ctx.State.PredictionLog->TriggeredEnhancements.push_back(*ctx.HighlightEnhancement);
        ctx.HighlightEnhancement.reset();
    }
    return commands;
}

} // namespace veyrun
