/*
 * Ends a battle and leads to what follows it. EndGameCommand resets the end-of-battle counters,
 * schedules one of three outcomes and then a step that empties the event bus; its visuals turn
 * figures to stone and hold for a delay. A defeat leads to the defeat screen, an ordinary victory
 * to the reward screen, possibly behind a dialogue, and a victory over the final boss to
 * CompleteRunCommand, which shows the ending, completes the run and hands out the experience.
 */
#include "core/commands/flow/end_game_command.h"

#include "core/battle/battle_state.h"
#include "core/commands/display/command_display_dispatcher.h"
#include "core/commands/display/presentation_commands.h"
#include "core/commands/display/presenter_managers.h"
#include "core/commands/setup/init_level_data.h"
#include "core/data/game_constants.h"
#include "core/data/specific_references.h"
#include "core/run/game_state.h"
#include "core/run/rules/run_flow.h"
#include "core/run/run_state.h"
#include "core/save/player_profile.h"
#include "core/util/arrays.h"

#include <bit>
#include <vector>

namespace veyrun {
namespace {

/// The true ending needs a song for the final boss and for this many bosses before it.
constexpr int BossesToSingTo = 3;

void SetEndMusic(ISoundPresenter& sound, std::string_view endState) {
    sound.SetState("Intensity", "End");
    sound.SetState("EndState", endState);
}

class ShowVictoryScreenCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    explicit ShowVictoryScreenCommand(BattleRewards rewards) : _rewards(rewards) {}

    void BeginEffects(PresenterManagers& presenters) override {
        presenters.CmdDispatch().StopDispatch();
        const BattleState& state = presenters.State();
        // The dialogue outlasts this command.
        const auto showScreen = [&presenters, rewards = _rewards,
                                 counters =
                                     std::vector(state.AchievementCounters.begin(), state.AchievementCounters.end())] {
            presenters.UI().ShowVictoryScreen(rewards, counters);
            SetEndMusic(presenters.Sound(), "Victory");
        };
        // With a victory dialogue, the screen and its music wait for the sequence's completion
        // callback; otherwise they come at once.
        if (const DialogueSetup::Sequence* sequence = VictorySequence(state.LevelData->Dialogue)) {
            presenters.Dialogue().ShowSequence(*sequence, showScreen, /*skippableOnAny=*/true);
        } else {
            showScreen();
        }
    }

private:
    // Null when the level has no dialogue or none of its sequences is triggered by victory.
    static const DialogueSetup::Sequence* VictorySequence(const DialogueSetup* dialogue) {
        const auto isForVictory = [](const DialogueSetup::Sequence& sequence) {
            return sequence.TriggerOn == DialogueSetup::TriggerKind::Victory;
        };
        return dialogue ? TryFind(dialogue->Sequences, isForVictory) : nullptr;
    }

    BattleRewards _rewards;
};

void ShowDefeatScreen(PresenterManagers& presenters) {
    presenters.UI().ShowDefeatScreen();
    SetEndMusic(presenters.Sound(), "Defeat");
}

// The stat bars belong to another presenter than the figures, so they are hidden separately.
void TurnToStone(PresenterManagers& presenters, PlayerId side) {
    presenters.Pawns().StonificateOut(side);
    presenters.Stats().HideForPlayer(side);
}

} // namespace

void EndGameCommand::Execute(BattleState& state, CommandContext& ctx) {
    state.ClearAchievementCountersWithReset(AchievementCounter::ResetType::EndBattle);
    if (!_victory) {
        ctx.Schedule(VisualStep(ShowDefeatScreen));
    } else if (state.Descriptor->IsFinalBoss) {
        // Also when the level has a dialogue: a victory screen would hand the run back in its final chapter, where a
        // won battle changes nothing more, and the run could never end.
        const Inventory& inventory = state.Descriptor->Inventory;
        // Of the rewards only the experience is passed on. The commander card may be absent, so it
        // is tested before it is dereferenced.
        ctx.Schedule<CompleteRunCommand>(_rewards.ExpGained, IsVuzo(inventory.Hero),
                                         inventory.CommanderCard && IsPathfinder(*inventory.CommanderCard));
    } else {
        ctx.Schedule<ShowVictoryScreenCommand>(_rewards);
    }
    // This destroys the presentation bus with all its subscriptions, so later events reach nobody
    // until a view asks for the bus and subscribes again.
    ctx.Schedule(Step([](BattleState& battle, CommandContext&) { battle.EventBus.Clear(); }));
}

void EndGameCommand::BeginEffects(PresenterManagers& presenters) {
    _startTime = presenters.Clock().Time();
    presenters.UI().PrepareEndScreen();
    presenters.Board().ClearHighlights();
    presenters.Pawns().ClearHighlights();
    // A victory petrifies side Two and the spawners; a defeat petrifies the neutral side and side
    // One, and leaves side Two standing.
    if (_victory) {
        TurnToStone(presenters, PlayerId::Two);
        presenters.Board().StonificateSpawners();
    } else {
        TurnToStone(presenters, PlayerId::Neutral);
        TurnToStone(presenters, PlayerId::One);
    }
}

bool EndGameCommand::EffectsCompleted(PresenterManagers& presenters) {
    // The delay is measured in game time: at a time scale of 2 it lasts half as many real seconds.
    // The scale returns to 1 only after the wait, so the wait itself still runs at the battle's
    // speed.
    if (presenters.Clock().Time() - _startTime < Config::VictoryScreenDelay) {
        return false;
    }
    presenters.Clock().SetTimeScale(1);
    return true;
}

void CompleteRunCommand::Execute(BattleState& state, CommandContext& /*ctx*/) {
    // The run is read when the command is played: this also executes on the AI's thread.
    _bossSingTriggered = state.BossSingTriggered;
}

void CompleteRunCommand::BeginEffects(PresenterManagers& presenters) {
    // The local shared pointer keeps the run alive to the end of this method, even if the current
    // run is replaced meanwhile.
    const std::shared_ptr<RoguelikeRunState> run = GameState::CurrentRun;
    // Exactly three bits must be set in the mask: 0b1011 qualifies, 0b0011 does not. Without a run
    // the ending is never the true one.
    const bool isTrueEnding =
        _bossSingTriggered && run && std::popcount(static_cast<unsigned>(run->BossesSangToMask)) == BossesToSingTo;
    presenters.UI().ShowEndingCinematic(_isVuzo, isTrueEnding, _isPathfinder);
    if (isTrueEnding) {
        PlayerProfile::Current().CompleteAchievement(SpecificReferences::Load().Achievement.TrueEnding);
    }
    if (run) {
        run->CompleteGame();
        // The run's file still stands before this battle until the run ends: a restart plays it again.
        ClaimBattleExperience(*run, _expGained);
    } else {
        // With no run to complete, the experience goes straight to the profile.
        PlayerProfile::Current().AddExp(_expGained);
    }
}

} // namespace veyrun
