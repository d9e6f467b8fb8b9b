/*
 * Runs the scene between battles as a loop around the state of the current run.
 * ContinueRunBasedOnState closes what is open, asks ChooseNextScreen what the run calls for and
 * lets Open show it, mostly through Present, which fills a screen and then pushes it. Screens and
 * callbacks change the run and come back to the same method. Nodes, the shop and the deck builder
 * can also be opened directly on top. BeforePush and AfterPop keep the tutorial, the experience
 * panel, the music and event outcomes in step with the screen stack.
 */
#include "game/run_screens/roguelike_map_controller.h"

#include "base/log.h"
#include "base/random.h"
#include "core/commands/setup/battle_context.h"
#include "core/data/static_data.h"
#include "core/platform/achievements.h"
#include "core/run/game_state.h"
#include "core/run/rules/deck_builder.h"
#include "core/run/rules/run_flow.h"
#include "core/save/save_game_system.h"
#include "game/app/game.h"
#include "game/app/scenes.h"
#include "game/menus/experience_panel.h"
#include "game/menus/return_to_menu_panel.h"
#include "game/menus/selection/character_selection_screen.h"
#include "game/menus/shared_menus.h"
#include "game/menus/unlock_panels.h"
#include "game/presentation/sfx_manager.h"
#include "game/presentation/stage/stage.h"
#include "game/run_screens/after_loss_screen.h"
#include "game/run_screens/deck_builder/deck_builder_presenter.h"
#include "game/run_screens/map/roguelike_map_presenter.h"
#include "game/run_screens/map/world_selection_screen.h"
#include "game/run_screens/nodes/event_screen.h"
#include "game/run_screens/nodes/prepare_screen_presenter.h"
#include "game/run_screens/nodes/refuge_screen.h"
#include "game/run_screens/nodes/shop_screen.h"
#include "game/run_screens/rewards/battle_rewards_panel.h"
#include "game/run_screens/rewards/select_item_screen.h"
#include "game/run_screens/roguelike_run_summary_screen.h"
#include "game/run_screens/roguelike_state_panel.h"
#include "game/tutorial/map/roguelike_tutorial.h"
#include "game/ui/items/card_details_presenter.h"
#include "game/ui/terms_button.h"

namespace veyrun {

void LoadRunScene(Node& scene) {
    scene.Add<RoguelikeMapController>("Run");
}

void StartRunScene(Node& scene, RunSceneEntry entry) {
    // LoadRunScene must have added the controller before this, as the result of the search is
    // dereferenced at once.
    RoguelikeMapController& controller = *scene.GetInChildren<RoguelikeMapController>();
    switch (entry) {
    case RunSceneEntry::StartNew: return controller.StartNew();
    case RunSceneEntry::ContinueFromMainMenu: return controller.ContinueFromMainMenu();
    case RunSceneEntry::AfterBattle: return controller.ContinueRunBasedOnState();
    }
}

void ContinueRunScene(Node& scene) {
    scene.GetInChildren<RoguelikeMapController>()->ContinueRunBasedOnState();
}

// Members are initialized in the order of their declaration, not of this list. The landscape and
// the container for the screens are therefore declared first in the class, and Details before
// StatePanel, which is given a reference to it. Moving those fields would use references before
// they are bound.
RoguelikeMapController::RoguelikeMapController()
    : _landscape(Add<ParallaxLandscape>("Landscape", Fill())), _screens(Add("Screens", Fill())),
      Details(Add<CardDetailsPresenter>("Details", At(Anchor::TopRight, {-theme::Margin, 152}))),
      Map(_screens.Add<RoguelikeMapPresenter>("Map", *this)),
      DeckBuilder(_screens.Add<DeckBuilderPresenter>("DeckBuilder", *this)),
      StatePanel(
          _screens.Add<RoguelikeStatePanel>("StatePanel", At(Anchor::TopLeft, {theme::Margin, 152}), Details, true)),
      _worldSelectScreen(_screens.Add<WorldSelectionScreen>("WorldSelection", *this)),
      _prepareScreen(_screens.Add<PrepareScreenPresenter>("Prepare", *this)),
      _eventScreen(_screens.Add<EventScreen>("Event", *this)),
      _refugeScreen(_screens.Add<RefugeScreen>("Refuge", *this)), _shopScreen(_screens.Add<ShopScreen>("Shop", *this)),
      _afterLossScreen(_screens.Add<AfterLossScreen>("AfterLoss", *this)),
      _rewardsPanel(_screens.Add<BattleRewardsPanel>("Rewards", *this)),
      _spellUpgradePanel(_screens.Add<SpellUpgradePanel>("SpellUpgrade", *this)),
      _selectItemsScreen(_screens.Add<SelectItemScreen>("SelectItems", *this)),
      _summaryScreen(Add<RoguelikeRunSummaryScreen>("Summary")),
      _experiencePanel(Add<ExperiencePanel>("Experience", At(Anchor::BottomLeft, {theme::Margin, -theme::Margin}))) {
    _screens.AddComponent<AutoNavigation>();
    // The panel is created before many of the screens beside it, so it has to be raised above
    // them.
    StatePanel.MoveToFront();
    StatePanel.SetActive(false);
    StatePanel.DeckBuilderButton.Init([this] { ShowDeckbuilder(); });
    Details.Layer = theme::ChromeLayer;
    _termsButton.PlaceAt(At(Anchor::TopRight, {-240, theme::Margin + 10}));
    _experiencePanel.HideAfterTimeout = true;
    _experiencePanel.Interactive = false;
    Panels.Details = &Details;
    Panels.State = &StatePanel;
}

void RoguelikeMapController::Init(bool isTutorial) {
    // Each way into the scene calls this, but only the first call does the work. Whether there is
    // a tutorial is settled then: a later call with another value changes nothing.
    if (IsInitialized()) return;
    ReturnToMenuPanel& pauseMenu = AddSharedMenus(*this);
    if (isTutorial) Tutorial = &Add<RoguelikeTutorial>("Tutorial", *this);
    InitInternal();
    using Mode = ReturnToMenuPanel::PauseMenuMode;
    pauseMenu.Init(isTutorial ? Mode::SkipTutorial : Mode::NoTutorial, *this);
}

void RoguelikeMapController::StartNew() {
    // There is no run to ask yet, so the value is given outright. The call in
    // ContinueRunBasedOnState then finds the scene initialized.
    Init(false);
    Present(Add<CharacterSelectionScreen>("CharacterSelection"), *this,
            [this](HeroId hero, GuideId guide, const DifficultyInfo& difficulty) {
                // The remainder keeps the seed between 0 and 2147483646, so it also fits a signed
                // 32-bit integer. A raw value of 2147483650 becomes 3.
                StartNormalRun(hero, guide, difficulty, FreshSeed() % uint32_t(std::numeric_limits<int32_t>::max()));
                // Needs the inventory of the run that the line above has just created.
                Game::Instance().RunResourceManager.BeginNewRun(CurrentRun().Inventory);
                ContinueRunBasedOnState();
            });
}

void RoguelikeMapController::ContinueFromMainMenu() {
    RoguelikeRunState& run = CurrentRun();
    const bool lost = run.CurrentPhase == RoguelikeRunState::RunPhase::LostBattleResult;
    // Only a lost battle of a normal run is treated specially here; any other state takes the
    // common path.
    if (!lost || run.IsTutorial()) return ContinueRunBasedOnState();
    Init(false);
    AchievementSystem::CheckMapAchievements(run.Inventory);
    // A lost run keeps the backdrop that it was lost under; a scene just opened has none yet.
    if (!_landscape.HasLayers()) UpdateBackgroundImages();
    if (CanGoOnAfterLoss(run)) return Present(_afterLossScreen);
    // The loss is recorded while the run still exists, because FinishRun ends it. The local
    // reference must not be used after that.
    run.FinishBattleLose();
    // The player has seen this defeat already.
    FinishRun(RunVictoryState::Cancelled);
}

void RoguelikeMapController::ContinueRunBasedOnState() {
    // Init comes first because it builds the shared menus and the tutorial, which the screens
    // opened below may need.
    Init(CurrentRun().IsTutorial());
    CloseScreens();
    const NextRunScreen next = ChooseNextScreen(CurrentRun());
    Open(next);
    // The final chapter and a lost run keep the backdrop that they were reached under; a scene opened on either
    // still needs one.
    const RoguelikeRunState* run = GameState::CurrentRun.get();
    // The pointer is fetched again after Open, because a defeat or a victory ends the run there.
    // Without a run there is no world to take a backdrop from. Otherwise the backdrop is refreshed
    // if it is missing, or if the chapter is not the final one and the run has not failed.
    if (run && (!_landscape.HasLayers() ||
                (!run->Map.CurrentChapterIsFinal() && run->CurrentPhase != RoguelikeRunState::RunPhase::FinishedFail)))
        UpdateBackgroundImages();
}

void RoguelikeMapController::CloseScreens() {
    ClearScreenStack();
    PlayShopMusic(false);
    // The result is dropped on purpose. The next screen is about to be chosen from the run anyway,
    // and an outcome left waiting would make AfterPop continue the run once more.
    _eventScreen.TakeOutcome();
    // The map is left as it is, since it serves as the base for whatever opens next. The pointer
    // can also be null, as ShowMap clears it.
    if (_currentScreen && _currentScreen != &Map) _currentScreen->Hide();
    // Whatever opens next lies directly above the map.
    _currentScreen = &Map;
}

void RoguelikeMapController::Open(const NextRunScreen& next) {
    // Given to the unlock panels as their way onward: when they are done, the run is looked at
    // again and the next screen chosen.
    const auto goOn = [this] { ContinueRunBasedOnState(); };
    switch (next.Screen) {
    // Nothing is pushed, so the map set by CloseScreens remains the current screen.
    case RunScreen::None: return;
    case RunScreen::SelectItems: return Present(_selectItemsScreen, next.CountMin, next.CountMax, next.Items);
    case RunScreen::GuideUnlock:
        if (!_guideUnlockPanel) _guideUnlockPanel = &Add<GuideUnlockPanel>("GuideUnlock");
        return Present(*_guideUnlockPanel, next.Guide, goOn);
    case RunScreen::Rewards: return ShowRewards();
    case RunScreen::VuzoUnlock:
        if (!_vuzoUnlockPanel)
            _vuzoUnlockPanel = &Add<VuzoUnlockPanel>("VuzoUnlock", SpecificReferences::Load().Heroes.Vuzo);
        return Present(*_vuzoUnlockPanel, goOn, *this);
    case RunScreen::WorldSelect: return Present(_worldSelectScreen);
    case RunScreen::Map: return ShowMap();
    case RunScreen::PrepareBattle: return ShowBattlePreparation();
    case RunScreen::AfterLoss: return Present(_afterLossScreen);
    case RunScreen::Defeat: return FinishRun(RunVictoryState::Defeat);
    case RunScreen::Victory: return FinishRun(RunVictoryState::Victory);
    }
}

void RoguelikeMapController::ShowMap() {
    RoguelikeRunState& run = CurrentRun();
    // CloseScreens has just made the map current. Clearing the pointer makes BeforePush return
    // early when the map is pushed, so it neither hides the experience panel shown below nor tells
    // the tutorial that the map is being covered.
    _currentScreen = nullptr;
    // The panel appears only if claiming changed the level or the experience, so a return to the
    // map with nothing to claim leaves it alone.
    if (const auto [before, after, gained] = ClaimExperience(run); before != after)
        _experiencePanel.Show(before.Level, before.Exp, gained, after.Level, after.Exp);
    Map.DisplayChapter();
    PushScreen(Map);
    // The index check ends the recursion: EnterNode leads back to ContinueRunBasedOnState, which
    // may open the map again, and by then the run stands on node 0.
    if (run.HasFlag(RoguelikeRunFlag::ForceRunFirstNode) && run.Map.CurrentNodeIdx != 0) EnterNode(0);
    if (run.ShowingTutorial != 0 && Tutorial) Tutorial->ContinueTutorialFromState(*this);
}

void RoguelikeMapController::ShowBattlePreparation() {
    const RoguelikeRunState& run = CurrentRun();
    auto battle = BattleContext::CreateRoguelikeContext(DescribePreparedBattle(run), run.AchievementCounters);
    // A level that cannot be played (a mod's, without a playable variant; the error is logged) would leave the
    // preparation screen with no battle to begin: the map stays open instead.
    if (!battle) return ShowMap();
    // The context is handed over to the screen. The second flag is inverted: a run marked
    // NoDeckbuilder passes false.
    Present(_prepareScreen, std::move(battle), run.HasFlag(RoguelikeRunFlag::ForceRunFirstNode),
            !run.HasFlag(RoguelikeRunFlag::NoDeckbuilder));
}

void RoguelikeMapController::FinishRun(RunVictoryState victory) {
    // The summary is filled before EndRun, while there is still a run to report on, and pushed
    // only afterwards.
    _summaryScreen.Show(*this, victory, false);
    GameState::EndRun();
    PushScreen(_summaryScreen);
}

void RoguelikeMapController::EnterNode(int node) {
    RoguelikeRunState& run = CurrentRun();
    // The qualified name is needed because the member function of the same name hides the free
    // one, which moves the run. The node type is read after the move, so it is that of the node
    // just entered.
    veyrun::EnterNode(run, node);
    const MapNodeType type = run.Map.CurrentNodeType();
    if (type == MapNodeType::Refuge) return ShowRefuge(node);
    if (type == MapNodeType::Event) return ShowEvent(node);
    // The tutorial is told first, but the node still goes the ordinary way below. Refuges and
    // events have returned already, as their screens are opened directly.
    if (type == MapNodeType::TutorialEnd && Tutorial) Tutorial->OnEndTutorialNodeClick();
    ContinueRunBasedOnState();
}

uint32_t RoguelikeMapController::GetRngForNode(int node) const {
    // The conversion turns a negative node into a huge index, so at() throws for it just as for a
    // node past the end.
    return CurrentRun().Map.CurrentChapter.Nodes.RngSeed.at(size_t(node));
}

void RoguelikeMapController::ShowEvent(int node) {
    // A choice that started a battle was saved before the battle began: the run goes back to that battle.
    if (CurrentRun().BattleToPrepare) return ContinueRunBasedOnState();
    Present(_eventScreen, CurrentRun().Map.CurrentChapter.EventAt(node));
}

void RoguelikeMapController::ShowRefuge(int node) {
    Present(_refugeScreen, GetRngForNode(node), [this] {
        // Saved before going on, so that the save holds what was done in the refuge.
        SaveGameSystem::SaveGame();
        ContinueRunBasedOnState();
    });
}

void RoguelikeMapController::ShowShop(uint32_t seed) {
    Present(_shopScreen, seed, [this] {
        // The node is completed before saving. In the other order, a reloaded run would still have
        // this node open.
        CurrentRun().CompleteCurrentNode();
        SaveGameSystem::SaveGame();
        ContinueRunBasedOnState();
    });
    // Started after the shop is pushed. It ends when AfterPop finds the refuge on top again, or
    // when CloseScreens clears the stack.
    PlayShopMusic(true);
}

void RoguelikeMapController::ShowRewards() {
    // The queue must not be empty. The entry is only read here and stays in the queue.
    Present(_rewardsPanel, CurrentRun().RewardsQueue.front());
}

void RoguelikeMapController::ShowUpgrades(CardId card, int idxInDeck) {
    if (!card.IsSpell()) return LogError("Tried to spell-upgrade non-spell card {}", card->StringId);
    std::vector<CardId> options = StaticData::Load().CardUpgrades.GetUpgradeOptions(card);
    // A single option that is not a spell rejects the whole set: the error is logged and no panel
    // opens.
    if (const auto stray = std::ranges::find_if_not(options, &CardId::IsSpell); stray != options.end())
        return LogError("Spell upgrade {} is not a spell", stray->Get()->StringId);
    // Display takes the place of Show here, so Present cannot be used and the push follows
    // separately. A choice upgrades the spell at that index of the deck; closing pops back to the
    // screen below instead of choosing anew from the run.
    _spellUpgradePanel.Display(
        *card->AsSpell(), *CurrentRun().Inventory.GetUpgrades(idxInDeck), std::move(options),
        [idxInDeck](CardId chosen) { DeckBuilder::UpgradeSpell(CurrentRun(), idxInDeck, chosen); },
        [this] { PopScreen(); }, RunFactions());
    PushScreen(_spellUpgradePanel);
}

void RoguelikeMapController::ShowDeckbuilder() {
    // The button can be pressed while the deck builder is open, and the check keeps it from being
    // pushed a second time.
    if (!DeckBuilder.IsActive()) Present(DeckBuilder);
}

void RoguelikeMapController::ShowTitleCard() {
    Map.ShowChapterTitle();
}

bool RoguelikeMapController::ShowingTitleCard() const {
    return Map.ShowingChapterTitle();
}

bool RoguelikeMapController::ShowingMap() const {
    return Map.IsActiveInTree();
}

void RoguelikeMapController::ShowLadyUnlock() {
    // A new panel is made for each call, unlike the unlock panels in Open. Its way onward
    // completes the tutorial game instead of continuing the run.
    Present(
        Add<VuzoUnlockPanel>("LadyUnlock", SpecificReferences::Load().Heroes.Lady),
        [] { Game::Instance().CompleteTutorialGame(); }, *this);
}

void RoguelikeMapController::UpdateBackgroundImages() {
    const RoguelikeMap& map = CurrentRun().Map;
    // A run's first choice of world comes before it has a chapter.
    const WorldId world = map.CurrentChapterIdx < 0 ? StaticData::Load().Worlds.WorldsForChapters.at(0).Default
                                                    : map.CurrentChapter.World;
    std::array<std::string_view, 5> layers;
    // Asks the world for images 0 to 4, one for each layer.
    for (size_t i = 0; i < layers.size(); ++i)
        layers[i] = world->Background.GetBg(int(i));
    _landscape.SetLayers(layers);
}

void RoguelikeMapController::Update() {
    UISceneController::Update();
    // The backdrop sways between 0 and 120 around 60. It starts at 60 when the clock is 0, reaches
    // 120 at about 19.6 and completes a cycle in about 78.5.
    _landscape.Scroll = 60.0f + 60.0f * float(std::sin(Time().RealNow * 0.08));
}

// Not the shop's own business: it is also hidden while the deck builder lies over it, and then its tune plays on.
void RoguelikeMapController::PlayShopMusic(bool plays) {
    // An event is posted only when the value changes, so the call in CloseScreens does not restart
    // the map's tune when no shop was open.
    if (std::exchange(_playsShopMusic, plays) != plays) SFXManager::PostEvent(plays ? "Play_Shop" : "Play_Worldmap");
}

void RoguelikeMapController::BeforePush() {
    // At this point the pointer still names the screen about to be covered. It is null when
    // ShowMap pushes the map, and then nothing is hidden.
    if (!_currentScreen) return;
    _experiencePanel.SetActive(false);
    if (Tutorial) Tutorial->HideActiveScreen(*_currentScreen);
}

void RoguelikeMapController::AfterPop() {
    // The pointer now names the screen that has been uncovered. The refuge on top means that the
    // shop above it may have closed; the call does nothing if its tune was not playing.
    if (_currentScreen == &_refugeScreen) PlayShopMusic(false);
    // However the player leaves an event in which a choice was made, the run goes on with that choice's effects.
    if (_currentScreen == &Map && _eventScreen.TakeOutcome()) return ContinueRunBasedOnState();
    if (Tutorial) Tutorial->ReopenActiveScreen(_currentScreen);
}

void RoguelikeMapController::HandleInput(GamepadInputActions& input) {
    // The tutorial comes first and may use up the input of the frame. While it waits for the deck
    // builder, only the status panel's button is served, and neither the screens nor the rewards
    // see any input.
    if (Tutorial && Tutorial->UpdateInput(input)) return;
    if (Tutorial && Tutorial->WaitsForDeckbuilder())
        return StatePanel.UpdateSecondaryConfirmInput(input.SecondaryConfirm);
    UISceneController::HandleInput(input);
    _rewardsPanel.HandleInput(input);
}

} // namespace veyrun
