/*
 * Opens a battle in two parts. Execute puts the initial objects on the board and schedules the
 * rest: camera, HUD, game-start scripts, first enemy card, boss visuals and first turn.
 * BeginEffects prepares what later steps build on, such as the dialogue that ShowUICommand starts.
 * The objectives are evaluated at the end of the queue, so that they take in what the opening did
 * to the board.
 */
#include "core/commands/flow/start_match_command.h"

#include "core/battle/battle_state.h"
#include "core/commands/board/boss_commands.h"
#include "core/commands/display/command_display_dispatcher.h"
#include "core/commands/display/presentation_commands.h"
#include "core/commands/display/presenter_managers.h"
#include "core/commands/flow/turn_commands.h"
#include "core/commands/setup/battle_init.h"
#include "core/commands/setup/init_level_data.h"
#include "core/platform/telemetry.h"

namespace veyrun {
namespace {

/// The levels of the boss that entombs, which open with a hint about it.
constexpr std::string_view EntombingBossLevelPrefix = "lv_boss_amber";

class RunCameraAnimationCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    void BeginEffects(PresenterManagers& presenters) override { presenters.Camera().StartAnimation(); }
    // Keeps the HUD step waiting until the camera animation is over.
    bool EffectsCompleted(PresenterManagers& presenters) override { return presenters.Camera().AnimationCompleted(); }
};

/// The HUD's panels, the hand and the enemy panel, from the displayed state as it is when the opening reaches them.
class ShowUICommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    void BeginEffects(PresenterManagers& presenters) override {
        const BattleState& state = presenters.State();
        IHudPresenter& hud = presenters.UI();
        hud.ShowUIButtons();
        presenters.ShowEnvironmentalRules();
        hud.ShowPassives(state.GameStateManager.ActiveEnhancements, MatchFactions::Human(state));
        hud.ShowGameConditionPanel(ObjectivesSnapshot::Of(state));
        presenters.Hand().Show(state.HumanPlayer());
        presenters.EnemyPanel().InitializeSkills(state.LevelData->EnemyDeck);
        hud.InitSkillButtons();

        const bool isTutorial = state.Descriptor->Tutorial != nullptr;
        hud.ShowDeckPreviewButton(!isTutorial);
        if (!isTutorial) {
            hud.ShowTutorialBubbleAtDeckButton(TutorialPrompt::DeckButton);
        }
        presenters.Dialogue().OnStartLevel();
    }
};

/// Evaluates the objectives for the first time, once the whole opening has run.
class UpdateEnemiesLeftCounter final : public IGameCommand {
public:
    void Execute(BattleState& state, CommandContext& /*ctx*/) override { state.GameStateManager.UpdateObjectives(); }
    void BeginEffects(PresenterManagers& presenters) override { presenters.UI().UpdateObjectives(); }
};

} // namespace

void StartMatchCommand::Execute(BattleState& state, CommandContext& ctx) {
    BattleInit::SpawnInitialObjects(state, ctx);
    // Stands between the initial objects, which are shown at once, and the camera step, whose
    // completion has to be waited for.
    ctx.Schedule<SetCommandQueueDontWait>(false);
    ctx.Schedule<RunCameraAnimationCommand>();
    ctx.Schedule<ShowUICommand>();
    ctx.Schedule<PrepareEndTurnPresenterCommand>(_endTurnPresenter);
    // Runs before StartTurnCommand raises the turn counter, so the scripts see the battle before
    // its first round.
    ctx.Schedule(
        Step([](BattleState& battle, CommandContext& stepCtx) { battle.Scripts().OnGameStart(battle, stepCtx); }));
    // Later enemy cards are drawn as the enemy's own turn ends, so the first one is needed here
    // for the panel to show it during the human's first turn.
    ctx.Schedule<DrawEnemyCardCommand>();
    ctx.Schedule<CreateBossVisCommand>();
    ctx.ScheduleTransaction<StartTurnCommand>();
    ctx.ScheduleTransaction<EnableGamepadInputCommand>();
    ctx.ScheduleEndOfQueue<UpdateEnemiesLeftCounter>();
    ctx.ResolveBuffsAtTheEnd = true;
}

void StartMatchCommand::BeginEffects(PresenterManagers& presenters) {
    const BattleState& state = presenters.State();
    const InitLevelData& level = *state.LevelData;
    // The first round skips the mana refresh, so the values the player starts with are the ones to
    // show.
    presenters.UI().InitManaIndicator(state.HumanPlayer().ManaSlots, state.HumanPlayer().MaxManaSlots);
    // Matches by prefix, so an id such as lv_boss_amber_2 gets the hint as well.
    if (level.Id.starts_with(EntombingBossLevelPrefix)) {
        presenters.UI().ShowTutorialBubble({}, TutorialPrompt::EntombBoss, false);
    }
    presenters.EnemyPanel().Show();
    presenters.UI().SetTurnPortraits(state.Descriptor->Inventory.HeroCard);
    if (level.Dialogue) {
        presenters.Dialogue().Init(*level.Dialogue);
    }
    if (level.Tutorial) {
        presenters.UI().InitTutorial();
    }
    Telemetry::MarkBattleStart();
}

} // namespace veyrun
