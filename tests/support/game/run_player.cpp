/*
 * Drives a whole run through the user interface: each round reads the name of the screen on top,
 * asks the bot for a decision and presses the buttons that carry it out. PlayToEnd repeats this
 * until _won holds a value, which is false from the summary screen and true from a won final
 * battle. Presses share one path that picks confirm, tap or click by device and then lets the game
 * run briefly. Screens are looked up in the live scene, so Open has to come before the steps that
 * use them.
 */
#include "support/game/run_player.h"

#include "core/battle/battle_state.h"
#include "core/commands/setup/battle_context.h"
#include "core/data/static_data.h"
#include "core/run/game_state.h"
#include "core/run/rules/battle_outcome.h"
#include "game/app/scenes.h"
#include "game/run_screens/map/roguelike_map_presenter.h"
#include "game/run_screens/roguelike_map_controller.h"
#include "support/core/bot_battle.h"
#include "support/game/battle_player.h"

namespace veyrun {
namespace {

// Counts rounds and not distinct screens, so a screen that keeps coming back ends in an error
// instead of a hang.
constexpr int MaxScreens = 600;
/// Long enough for a chosen reward to fade away.
constexpr double RewardSeconds = 0.6;

// Cards have indices from 0, so 3 gives Cards/Card3. The hero and the guide have negative ones,
// and a negative index other than the hero's is taken for the guide.
std::string SlotName(int slot) {
    if (slot >= 0) return fmt::format("Cards/Card{}", slot);
    return slot == Inventory::HeroCardIdx ? "Pair/Hero" : "Pair/Guide";
}

// Returns copies, not references, so that the result can still be compared after the run it came
// from has been replaced by a loaded one. Anything added to a run that influences later offers
// belongs in this tuple, or QuitAndReturn will not notice its loss.
auto WhatDecidesTheOffers(const RoguelikeRunState& run) {
    std::vector<std::vector<ItemInstance>> rewards;
    for (const RewardSet& set : run.RewardsQueue)
        rewards.push_back(set.GetOptionsAsItems());
    Inventory inventory = run.Inventory;
    inventory.CardsVersion = 0; // Only the screens count by it.
    return std::tuple(inventory, rewards, run.Rng, run.Map.CurrentChapterIdx, run.Map.CurrentNodeIdx,
                      run.Map.CanMoveOn(), run.Map.CurrentChapter.Nodes.RngSeed, run.ContinueAvailable,
                      std::vector(run.AllowedItems.begin(), run.AllowedItems.end()));
}

} // namespace

RoguelikeRunState& RunPlayer::Prepare(const DifficultyInfo& difficulty, uint32_t seed) {
    const SpecificReferences& references = SpecificReferences::Load();
    StartNormalRun(references.Heroes.Lady, references.Guides.Aya, difficulty, seed);
    RoguelikeRunState& run = CurrentRun();
    // A run may start with a choice of worlds. Taking entry 0 here settles that before the scene
    // opens.
    if (ChooseNextScreen(run).Screen == RunScreen::WorldSelect) WorldChoice::Choose(run, WorldChoice::Preview(run), 0);
    return run;
}

void RunPlayer::Open() {
    if (UsesGamepad()) CurrentButtonMode() = ButtonMode::Gamepad;
    _driver.Game().ContinueRoguelikeRun(GameState::NormalRun);
    _driver.WaitForScene(SceneName::RoguelikeMap);
    if (UsesGamepad()) _driver.Press(PadButton::LeftStick);
    _driver.Wait(0.3);
}

// The result is dereferenced without a check, so the map scene must be open. Ask again after a
// scene change instead of keeping the reference.
RoguelikeMapController& RunPlayer::Controller() const {
    return *_driver.Root().GetInChildren<RoguelikeMapController>();
}

// The controller hands out an interface, and the name belongs to the node behind it, hence the
// cast. No screen gives an empty name.
std::string RunPlayer::CurrentScreen() const {
    const auto* screen = dynamic_cast<Node*>(Controller().CurrentScreen());
    return screen ? screen->Name : "";
}

void RunPlayer::Press(const std::string& path) {
    if (UsesGamepad())
        _driver.Confirm(path);
    else if (_driver.Input == InputDevice::Touch)
        _driver.Tap(path);
    else
        _driver.Click(path);
    _driver.Wait(0.25);
}

void RunPlayer::PressAnywhere(PadButton button) {
    const glm::vec2 middle = CanvasSize() * 0.5f;
    if (UsesGamepad())
        _driver.Press(button);
    else if (_driver.Input == InputDevice::Touch)
        _driver.Tap(middle);
    else
        _driver.Click(middle);
    _driver.Wait(0.25);
}

void RunPlayer::EnterNode(int node) {
    if (Controller().Map.IsRevealing()) PressAnywhere(PadButton::East);
    Press(fmt::format("Graph/Node{}", node));
}

// The type is overwritten in the live run just before entering, so the rest of the chapter stays
// as generated.
void RunPlayer::Visit(MapNodeType type) {
    CurrentRun().Map.CurrentChapter.Nodes.Type[0] = type;
    EnterNode(0);
}

// On touch the first tap does not take the reward yet; the confirm button does.
void RunPlayer::TakeReward(const std::string& screen, int slot) {
    Press(fmt::format("{}/Slot{}", screen, slot));
    if (_driver.Input == InputDevice::Touch) Press(screen + "/Confirm");
}

void RunPlayer::OpenDeckBuilder() {
    if (Controller().Map.IsRevealing()) PressAnywhere(PadButton::East);
    UsesGamepad() ? PressAnywhere(PadButton::West) : Press("StatePanel/DeckBuilderButton");
}

void RunPlayer::Apply(const std::string& source, const std::string& target) {
    Press("DeckBuilder/" + source);
    Press("DeckBuilder/" + target);
}

void RunPlayer::GoBack() {
    UsesGamepad() ? PressAnywhere(PadButton::East) : Press("Run/BackButton");
}

// The result stays in _won, so a second call returns it at once without playing.
bool RunPlayer::PlayToEnd() {
    for (int screens = 0; !_won; ++screens) {
        if (screens == MaxScreens) throw std::runtime_error("The run never ends; it is at " + CurrentScreen());
        _driver.Wait(0.25);
        if (const auto problems = _driver.TextProblems(); !problems.empty()) throw std::runtime_error(problems.front());
        // Comes before the answer, while the screen's offers are still untouched.
        if (QuitsOnEveryScreen) QuitAndReturn();
        Answer(CurrentScreen());
    }
    return *_won;
}

void RunPlayer::QuitAndReturn() {
    const std::string screen = CurrentScreen();
    // These are shown once, and offer nothing.
    if (screen == "Summary" || screen.ends_with("Unlock")) return;
    // Taken before the restart, which replaces the current run with the saved one.
    const auto before = WhatDecidesTheOffers(CurrentRun());
    _driver.Restart();
    if (!GameState::NormalRun) throw std::runtime_error("Quitting loses the run on the screen " + screen);
    Open();
    // After loading, these two are reached again by entering their node, while other screens must
    // come back by themselves.
    if (screen == "Event" || screen == "Refuge") EnterNode(CurrentRun().Map.CurrentNodeIdx);
    if (CurrentScreen() != screen || WhatDecidesTheOffers(CurrentRun()) != before)
        throw std::runtime_error(fmt::format("Quitting on {} leads to a different {}", screen, CurrentScreen()));
}

void RunPlayer::Answer(const std::string& screen) {
    if (screen == "Map")
        Travel();
    else if (screen == "Prepare")
        Fight();
    else if (screen == "Rewards")
        ChooseRewards();
    else if (screen == "SelectItems")
        ChooseItems();
    else if (screen == "Event")
        ChooseInEvent();
    else if (screen == "Refuge")
        ChooseAtRefuge();
    else if (screen == "WorldSelection")
        Press(fmt::format("World{}/Choose", _bot.ChooseWorld()));
    else if (screen == "AfterLoss")
        Press(CurrentRun().ContinueAvailable ? "AfterLoss/Continue" : "AfterLoss/Quit");
    else if (screen.ends_with("Unlock"))
        Press(screen + "/Continue");
    else if (screen == "Summary")
        _won = false;
    else
        throw std::runtime_error("No way on from the screen " + screen);
}

void RunPlayer::Travel() {
    TendDeck();
    // Tending the deck can end on another screen, and then the node is left for a later round.
    if (CurrentScreen() == "Map") EnterNode(_bot.ChooseNode(CurrentRun()));
}

void RunPlayer::TendDeck() {
    using enum RunBot::DeckAction::Kind;
    // The bot is asked again after each action, since the last one changed the inventory it judges
    // by. The comparison at the end of the loop turns an action without effect into an error,
    // which would otherwise be chosen forever.
    while (const auto action = _bot.ChooseDeckAction(CurrentRun())) {
        if (CurrentScreen() == "Map") OpenDeckBuilder();
        const Inventory before = CurrentRun().Inventory;
        // Only placing an orb uses With as the orb's index: With 2 and Target 4 lead from
        // Orbs/Orb2 to Cards/Card4. Both other upgrades that need an orb take the first one.
        const std::string orb = fmt::format("Orbs/Orb{}", action->Type == PlaceOrb ? action->With : 0);
        Apply(action->Type == Heal      ? "Tools/Heal"
              : action->Type == LevelUp ? "Tools/Upgrade"
                                        : orb,
              action->Type == UpgradeSkill ? fmt::format("Skill{}", action->Target) : SlotName(action->Target));
        if (_driver.FindActive("ReplaceOrb")) UsesGamepad() ? PressAnywhere(PadButton::South) : Press("ReplaceOrb/Yes");
        // Here With is the slot of the chosen upgrade, and the wait lets the reward screen fade
        // before the next action looks for the deck builder.
        if (action->Type == UpgradeSpell) {
            TakeReward("SpellUpgrade", action->With);
            _driver.Wait(RewardSeconds);
        }
        if (CurrentRun().Inventory == before)
            throw std::runtime_error(fmt::format("Deck action {} changed nothing", int(action->Type)));
        // Leaves without going back; the next round of PlayToEnd answers whatever screen is then
        // on top.
        if (action->Type == UpgradeSkill) return;
    }
    if (CurrentScreen() == "DeckBuilder") GoBack();
}

void RunPlayer::BeginBattle() {
    // Each press moves the dialogue on until the button can be pressed. The limit of 40 keeps a
    // stuck dialogue from looping. A gamepad skips this and confirms the button directly.
    for (int lines = 0; !UsesGamepad() && !_driver.CanPress("Prepare/Begin") && lines < 40; ++lines)
        PressAnywhere(PadButton::RightStick);
    Press("Prepare/Begin");
    _driver.WaitForScene(SceneName::RoguelikeBattle);
}

void RunPlayer::Fight() {
    if (!ShowsBattles) return FightUnseen();
    // Read while the battle is still being prepared, because it decides afterwards between the
    // ending and the way back to the map.
    const bool isFinal = CurrentRun().BattleToPrepare->IsFinalBoss;
    BeginBattle();
    BattlePlayer player(_driver);
    if (player.PlayToEnd() && isFinal) return WatchEnding();
    player.Leave();
    _driver.WaitForScene(SceneName::RoguelikeMap);
}

void RunPlayer::FightUnseen() {
    const BattleDescriptor descriptor = DescribePreparedBattle(CurrentRun());
    const auto context = BattleContext::CreateRoguelikeContext(descriptor, CurrentRun().AchievementCounters);
    const BotBattleReport battle = PlayBotBattle(context);
    const BattleState& state = *battle.State;
    // A battle that the bots did not finish counts as a defeat.
    if (!state.GameFinished || !state.GameWonByPlayer1)
        ConcludeDefeat(*context, state);
    else if (descriptor.IsFinalBoss)
        _won = true;
    else
        ConcludeVictory(*context, state, battle.Rewards,
                        {state.AchievementCounters.data(), state.AchievementCounters.size()});
    // A won final battle ends the run here, so the controller has no next screen to find.
    if (!_won) Controller().ContinueRunBasedOnState();
}

void RunPlayer::WatchEnding() {
    // Each round lasts one second of the driver's time, so the ending gets 400 seconds. A choice
    // on the way is answered with Choice1.
    for (int seconds = 0; !_driver.FindActive("RunSummary"); ++seconds) {
        if (seconds == 400) throw std::runtime_error("The ending never reaches the summary");
        if (_driver.FindActive("Choice1") && _driver.IsVisible("Choice1")) Press("Choice1");
        _driver.Wait(1);
    }
    _won = true;
}

void RunPlayer::ChooseRewards() {
    if (_driver.FindActive("Rewards/Continue"))
        Press("Rewards/Continue");
    else
        for (const int slot : _bot.ChooseRewards(CurrentRun().RewardsQueue.front()))
            TakeReward("Rewards", slot);
    _driver.Wait(RewardSeconds);
}

void RunPlayer::ChooseItems() {
    for (const int item : _bot.ChooseItems(ChooseNextScreen(CurrentRun())))
        Press(fmt::format("SelectItems/Item{}", item));
    Press("SelectItems/Continue");
}

void RunPlayer::ChooseInEvent() {
    const RoguelikeMap& map = CurrentRun().Map;
    // value() throws if the bot finds no option, so an event without a way on fails here.
    Press(fmt::format("Event/Choice{}",
                      _bot.ChooseEventOption(CurrentRun(), map.CurrentChapter.EventAt(map.CurrentNodeIdx)).value()));
    if (_driver.Input == InputDevice::Touch) Press("Event/Confirm");
    Press("Event/Continue");
}

void RunPlayer::ChooseAtRefuge() {
    const RunBot::RefugeChoice choice = _bot.ChooseAtRefuge(CurrentRun());
    if (choice == RunBot::RefugeChoice::Rest) return Press("Refuge/Rest");
    if (choice == RunBot::RefugeChoice::Shop) {
        Press("Refuge/Shape");
        // The offers are generated again from the node's seed and not read from the screen, so the
        // bot's index has to mean the same tile in the shop. Without an offer to buy, the shop is
        // left and the refuge is searched instead.
        if (const auto offer = _bot.ChooseOffer(
                CurrentRun(), Shop::GenerateOffers(CurrentRun(), CurrentRun().Map.CurrentNodeSeed()))) {
            Press(fmt::format("Shop/Offer{}", *offer));
            return Press("Shop/Buy");
        }
        Press("Shop/Leave");
    }
    Press("Refuge/Search");
}

} // namespace veyrun
