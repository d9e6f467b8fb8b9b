/*
 * Opens a battle and puts it into a wanted position by changing the state directly instead of
 * playing there. Both ways in meet in Begin, which loads the scene and settles with the mulligan
 * still open, so KeepHand comes before anything that needs a running turn. The methods that then
 * change the battle also tell the display about it and settle, so that state and view agree when
 * they return.
 */
#include "support/game/hud_driver.h"

#include "core/commands/setup/battle_context.h"
#include "core/data/specific_references.h"
#include "core/data/static_data.h"
#include "core/run/game_state.h"
#include "core/run/rules/node_rules.h"
#include "core/run/rules/run_flow.h"
#include "core/save/player_profile.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/hud/cards/player_hand_presenter.h"
#include "game/battle_screen/hud/end_battle_screen.h"
#include "game/presentation/dialogue/dialogue_presenter.h"
#include "support/core/run_bot.h"

namespace veyrun {

void HudDriver::SilenceHints() {
    PlayerProfile::Current().CompletedTutorialMask = ~TutorialPrompt::None;
}

BattleDescriptor HudDriver::Describe(std::string_view level, std::string_view preset) {
    const StaticData& data = StaticData::Load();
    const InventoryConfig& config = *data.TryFindInventoryPreset(preset);
    Inventory inventory = config.ToInventory().first;
    // Presets of the Sands faction get Vuzo as their hero, whatever the preset itself names; the
    // others keep theirs.
    if (config.Faction == Faction::Sands) inventory.Hero = SpecificReferences::Load().Heroes.Vuzo;
    return BattleDescriptor::Create(inventory, {}, data.Levels.TryFindById(level).value(), 7, BattleType::Standard, {});
}

void HudDriver::Open(const BattleDescriptor& battle) {
    Begin(BattleContext::CreateDebugContext(battle));
}

void HudDriver::OpenInRun() {
    // Only the preset's hero is used; the level named here plays no part in the run.
    const Inventory preset = Describe("lv_meadow").Inventory;
    StartNormalRun(preset.Hero, StaticData::Load().Guides.TryFindById("fc_aya").value(), {}, 1);
    RoguelikeRunState& run = *GameState::CurrentRun;
    // A run that starts with the choice of a world takes the first one on offer. The call after it
    // is made for its effect on the run, as its result is dropped.
    if (ChooseNextScreen(run).Screen == RunScreen::WorldSelect) WorldChoice::Choose(run, WorldChoice::Preview(run), 0);
    ChooseNextScreen(run);
    EnterNode(run, RunBot(1).ChooseNode(run));
    Begin(BattleContext::CreateRoguelikeContext(DescribePreparedBattle(run), run.AchievementCounters));
}

void HudDriver::Begin(const std::shared_ptr<BattleContext>& context) {
    Game().BeginBattle(*context);
    WaitForScene(SceneName::RoguelikeBattle);
    Settle();
}

void HudDriver::Settle() {
    // The check also acts: each poll moves an open dialogue on by one step. Playback and dialogue
    // must both be done in the same poll, so a dialogue that opens late is still read through.
    const auto atRest = [] {
        if (UI().Dialogue.Displaying()) UI().Dialogue.NextStep();
        return UI().Scene().Playback().IsIdle() && !UI().Dialogue.Displaying();
    };
    if (!WaitUntil(atRest, 600)) throw std::runtime_error("The battle's display does not come to rest");
    Wait(0.8);
}

void HudDriver::KeepHand() {
    UI().PlayerHand.ConfirmMulligan({});
    Player& player = State().HumanPlayer();
    // The slots are raised along with the mana, so that the player never holds more mana than
    // slots.
    player.Mana = player.ManaSlots = Player::MaxMana;
    Settle();
}

PlayerHandSlot& HudDriver::Give(std::string_view card) {
    const CardPtr made =
        Card::Create(StaticData::Load().Cards().TryFindById(card).value(), {}, DeckPosition::Temporary, PlayerId::One);
    const int slot = State().HumanPlayer().AddCardToHand(made);
    // The card enters the state without a command, so the hand is told which slot to show it in.
    UI().PlayerHand.ShowCard(slot, made, false);
    Settle();
    return UI().PlayerHand.GetSlot(slot);
}

void HudDriver::Finish(bool victory) {
    // The two flags are opposites, so a victory passes true and false, and a draw cannot be set up
    // here.
    State().GameStateManager.FinishBattle(victory, !victory);
    UI().Scene().Dispatcher().ExecuteAndDispatch(State());
    Settle();
    if (!UI().EndScreen.IsShown()) throw std::runtime_error("The end screen does not show");
}

} // namespace veyrun
