// Actions that answer the triggering event, keep counters and flags, and drive what the screen shows.

#include "base/log.h"
#include "base/numbers.h"
#include "core/commands/display/presentation_commands.h"
#include "core/scripts/actions/script_run.h"

namespace veyrun {
namespace {

// Writes the answer straight into the context instead of adding a command, so it stands there as
// soon as the action returns. A second call in the same run overwrites the first.
void SetValue(ScriptRun& run, const ActionArgs& args) {
    run.Context.Value = run.Int(args.Arg1);
}

// The flag is a template argument, so one body serves both Prevent and Highlight while each
// instance keeps the plain signature that the handler table needs. It only ever raises: running it
// twice changes nothing more.
template <bool ScriptContext::*Flag>
void Raise(ScriptRun& run, const ActionArgs& /*args*/) {
    run.Context.*Flag = true;
}

void HighlightEnhancement(ScriptRun& run, const ActionArgs& args) {
    run.Context.HighlightEnhancement = EnhancementId(args.Arg1);
}

// Takes no arguments from the script. The step is fixed by the table entry, 1 for a hex gained and
// -1 for a hex lost, and the counter is always ObjectiveHexes.
template <int Change>
void CountObjectiveHex(ScriptRun& run, const ActionArgs& /*args*/) {
    run.State.GameStateManager.AddToCounter(CounterDefinition::ObjectiveHexes, Change);
}

/// A counter that the level does not define is no fault: one script serves many levels.
void AddCounter(ScriptRun& run, const ActionArgs& args) {
    GameStateManager& game = run.State.GameStateManager;
    if (const auto counter = game.ObjectiveSet->TryGetCounterByHashCode(args.Arg1)) {
        // The new total is computed here and stored whole: a counter at 5 with an amount of -2 is
        // set to 3. WrappingAdd stands in for a plain +, whose signed overflow would be undefined
        // behaviour.
        game.SetCounter(*counter, WrappingAdd(game.CounterValues[*counter], run.Int(args.Arg2)));
    }
}

// Acts on the human player whichever side runs the script. Arg1 holds the flag bits as they are
// and does not go through `run.Int`.
template <bool On>
void SetPlayerFlag(ScriptRun& run, const ActionArgs& args) {
    run.State.HumanPlayer().SetFlag(static_cast<PlayerFlags>(args.Arg1), On);
}

void CompleteAchievement(ScriptRun& run, const ActionArgs& args) {
    run.Add<UnlockAchievementCommand>(AchievementId(args.Arg1));
}

void IncAchievementCounter(ScriptRun& run, const ActionArgs& args) {
    run.IncreaseAchievementCounter(AchievementCounterId(args.Arg1), run.Int(args.Arg2));
}

void PrintInt(ScriptRun& run, const ActionArgs& args) {
    // A state that is not displayed prints nothing, so running the same script on a copy does not
    // repeat the line.
    if (run.State.IsDisplayed()) LogError("Script print_int: {}", run.Int(args.Arg1));
}

template <bool Directed>
void ShowVfx(ScriptRun& run, const ActionArgs& args) {
    for (const HexCoords hex : run.Hexes(args.Selector)) {
        // The direction is resolved for each hex, so the hexes of one action may face different
        // ways. The undirected instance never reads Arg2.
        if constexpr (Directed) {
            run.AddFirst<ShowVFXDirCommand>(hex, PawnVFXId(args.Arg1), run.Facing(args.Arg2, hex));
        } else {
            run.AddFirst<ShowVFXCommand>(hex, PawnVFXId(args.Arg1));
        }
    }
}

void ShowEntombTutorial(ScriptRun& run, const ActionArgs& /*args*/) {
    if (run.State.IsDisplayed()) run.Add<ShowTutorialCommand>(TutorialPrompt::Entomb);
}

void StartDialogue(ScriptRun& run, const ActionArgs& args) {
    run.Add<StartDialogueCommand>(args.String);
}

void Delay(ScriptRun& run, const ActionArgs& args) {
    run.Add<DelayCommand>(static_cast<float>(run.Int(args.Arg1)));
}

void HideEnemyPanel(ScriptRun& run, const ActionArgs& /*args*/) {
    run.Add<HideEnemyPanelCommand>();
}

constexpr ActionHandler BattleHandlers[] = {
    {ActionType::SetValue, SetValue},
    {ActionType::Prevent, Raise<&ScriptContext::Prevent>},
    {ActionType::Highlight, Raise<&ScriptContext::Highlight>},
    {ActionType::HighlightEnh, HighlightEnhancement},
    {ActionType::IncObjectiveHex, CountObjectiveHex<1>},
    {ActionType::DecObjectiveHex, CountObjectiveHex<-1>},
    {ActionType::AddCounter, AddCounter},
    {ActionType::SetPlayerFlag, SetPlayerFlag<true>},
    {ActionType::ClearPlayerFlag, SetPlayerFlag<false>},
    {ActionType::CompleteAchievement, CompleteAchievement},
    {ActionType::IncAchievementCounter, IncAchievementCounter},
    {ActionType::PrintInt, PrintInt},
    {ActionType::VFX, ShowVfx<false>},
    {ActionType::VFXDir, ShowVfx<true>},
    {ActionType::ShowEntombTutorial, ShowEntombTutorial},
    {ActionType::StartDialogue, StartDialogue},
    {ActionType::Delay, Delay},
    {ActionType::HideEnemyPanel, HideEnemyPanel},
};

} // namespace

// A member of ScriptRun, so it has to stand outside the anonymous namespace to link with its
// class. The counter itself knows which achievement it leads to.
void ScriptRun::Unlock(AchievementCounterId counter) {
    Commands().Main.push_back(MakeCommand<UnlockAchievementCommand>(counter->Achievement));
}

// The span points into a table with static storage, so it stays valid for the whole program and
// copies nothing.
std::span<const ActionHandler> BattleActions() {
    return BattleHandlers;
}

} // namespace veyrun
