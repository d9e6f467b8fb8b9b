/*
 * Shows how a run ended and which items were unlocked, then offers the way to the main menu or to
 * a new run. The constructor builds the fixed widgets once, and Show resets them and takes one of
 * two paths. With a run, ShowResult draws the picture and text at once, and the ShowLater task
 * brings the buttons and then the rewards. Without one, the buttons come at once, with either the
 * rewards or a plain title. Both paths share _unlockedItems, which ShowRewards turns into tiles.
 */
#include "game/run_screens/roguelike_run_summary_screen.h"

#include "core/data/static_data.h"
#include "core/platform/platform_layer.h"
#include "core/run/game_state.h"
#include "core/run/rules/run_flow.h"
#include "engine/animation/tween.h"
#include "engine/canvas/scroll_view.h"
#include "game/app/game.h"
#include "game/menus/shared_menus.h"
#include "game/presentation/pictures.h"
#include "game/presentation/sfx_manager.h"
#include "game/run_screens/run_scene_screen.h"
#include "game/ui/items/card_details_presenter.h"
#include "game/ui/ui_scene_controller.h"

namespace veyrun {
namespace {

constexpr int UnlocksPerRow = 5;
constexpr glm::vec2 UnlockCell{196, 232};

Widget& AddUnlockGrid(Box& panel) {
    AddScreenTitle(panel, UiTerm("UI_summary_unlocked"), {});
    panel.Add<Label>("Note", UiTerm("UI_summary_unlocked_text"), theme::Quiet.Centered());
    return panel
        .Add<ScrollView>("Items", Aligned(Align::Center).AtMost(RunContentWidth, 520),
                         Grid(UnlocksPerRow, UnlockCell).Padded({0, 24, 0, 0}))
        .Content;
}

Image& AddBackground(Widget& screen) {
    Image& background = screen.Add<Image>("Background", Fill());
    background.Fit = Fit::Cover;
    AddVeil(screen, 0.7f);
    return background;
}

} // namespace

// The members are initialised in the order of their declaration, and the steps count on it:
// _displays takes _unlocks to build its grid, and both buttons are children of _buttons.
RoguelikeRunSummaryScreen::RoguelikeRunSummaryScreen()
    : Screen({.Terms = true}), _additionalBackground(AddBackground(*this)),
      _result(Add("Result", At(Anchor::Center, {0, -64}).Width(900), Column(24))),
      _unlocks(AddPanel(*this, "Unlocks", At(Anchor::Center, {0, -64}).AtLeast(720))),
      _displays([&grid = AddUnlockGrid(_unlocks)](size_t index) -> InventoryItemButton& {
          return grid.Add<InventoryItemButton>("Item" + std::to_string(index),
                                               Margins({0, 0, 0, InventoryItemButton::NameHeight}), 150.0f, true);
      }),
      _buttons(Add("Buttons", At(Anchor::Bottom, {0, -72}), Row(32))),
      _mainMenuButton(_buttons.Add<MirelButton>("MainMenu", UiTerm("UI_summary_main_menu"))),
      _newRunButton(_buttons.Add<MirelButton>("NewRun", UiTerm("UI_summary_new_run"), theme::PrimaryButton)),
      _details(Add<CardDetailsPresenter>("Details", At(Anchor::TopRight, {-theme::Margin, 136}))) {
    AddComponent<AutoNavigation>();
    _unlocks.AddComponent<Entrance>();
    _mainMenuButton.Init([] { Game::Instance().ReturnToMainMenu(); });
    _newRunButton.Init([] { Game::Instance().StartNewRoguelikeRun(); }).WithSound(ButtonKind::BeginButton);
}

void RoguelikeRunSummaryScreen::Show(UISceneController& controller, RunVictoryState victory,
                                     bool showAdditionalBackground) {
    _controller = &controller;
    // A cancelled run counts as no run even if NormalRun still holds one, so neither its result
    // nor its backdrop is shown.
    RoguelikeRunState* run = victory == RunVictoryState::Cancelled ? nullptr : GameState::NormalRun.get();
    _unlockedItems = ClaimLevelUnlocks(run);
    // If upgraded spells are all that was unlocked, the list ends up empty and no rewards appear.
    std::erase_if(_unlockedItems, [](ItemId item) { return item.IsSpell() && item.AsSpell()->Get().IsUpgraded; });
    _additionalBackground.SetActive(showAdditionalBackground && run);
    if (run) _additionalBackground.SetSource(WorldBackdrop(run->Map.CurrentChapter.World));
    _unlocks.SetActive(false);
    // An earlier showing may have left children here and faded the column to 0, so both are reset.
    _result.DestroyChildren();
    _result.Opacity = 1.0f;
    _buttons.Opacity = 0.0f;
    for (MirelButton* button : {&_mainMenuButton, &_newRunButton})
        button->SetInteractable(false);
    SetActive(true);
    SFXManager::PostEvent("Play_SummaryPanel");

    if (run) {
        ShowResult(victory == RunVictoryState::Victory);
        Run(ShowLater());
        return;
    }
    ShowButtons();
    if (_unlockedItems.empty())
        AddScreenTitle(_result, UiTerm("UI_summary_over"), {});
    else
        ShowRewards();
}

// Reads NormalRun directly, so it may only be called while that run exists.
void RoguelikeRunSummaryScreen::ShowResult(bool won) {
    const SpriteRefs::PerHeroSprites& sprites =
        StaticData::Load().Sprites.ForHero(GameState::NormalRun->Inventory.Hero);
    Image& picture = AddFramedPicture(_result, Sized(450, 520), BoxShape::Hexagon);
    picture.SetSource(won ? sprites.BattleVictoryScreen : sprites.BattleDefeatScreen);
    picture.Saturation = won ? 1.0f : 0.25f;
    AddScreenTitle(_result, UiTerm(won ? "UI_summary_victory" : "UI_summary_defeat"), {});
    _result.Add<Label>("Line", UiTerm(won ? "UI_summary_victory_text" : "UI_summary_defeat_text"),
                       theme::Text.Sized(28).Centered());
}

// The buttons come after 5 seconds and the rewards at 6.5, when the fade of 1.5 is through. The
// player may thus leave before the rewards appear.
Task RoguelikeRunSummaryScreen::ShowLater() {
    co_await Delay(HideStatusDelay);
    ShowButtons();
    if (_unlockedItems.empty()) co_return;
    TweenTo(*this, _result.Opacity, 0.0f, HideStatusDuration);
    co_await Delay(HideStatusDuration);
    ShowRewards();
}

void RoguelikeRunSummaryScreen::ShowButtons() {
    TweenTo(*this, _buttons.Opacity, 1.0f, 0.25f);
    for (MirelButton* button : {&_mainMenuButton, &_newRunButton})
        button->SetInteractable(true);
    _controller->TryMoveToNode(_newRunButton);
}

// Must not be called with an empty list, since it uses the first and the middle tile; both callers
// check. The callbacks look items up by index, so _unlockedItems has to keep its order while the
// tiles show.
void RoguelikeRunSummaryScreen::ShowRewards() {
    const HexButton::CallbackSet callbacks{
        .OnMouseEnter =
            [this](int idx) {
                _details.DisplayItem({_unlockedItems[size_t(idx)], Inventory::TemporaryCardIdx}, MenuFactions());
            },
        .OnMouseExit =
            [this](int) {
                if (!PlatformLayer::IsMobile()) _details.Hide();
            }};
    const auto& tiles = _displays.PrepareDisplays(_unlockedItems.size());
    for (size_t i = 0; i < tiles.size(); ++i)
        tiles[i]->ShowInventoryItem({_unlockedItems[i], Inventory::TemporaryCardIdx}, int(i), HexStatus::Available,
                                    callbacks);
    // Three items get three columns and twelve get five, so a single short row has no empty
    // columns beside it.
    tiles.front()->ParentWidget()->Flow.Columns = std::min(int(tiles.size()), UnlocksPerRow);
    // Up from the new run button leads to the middle of the list: index 3 of seven tiles.
    _newRunButton.Leaf().Up = tiles[tiles.size() / 2]->Leaf();
    _unlocks.SetActive(true);
}

GamepadNavigationNode* RoguelikeRunSummaryScreen::DefaultNavigationNode() {
    return &_newRunButton.Leaf();
}

} // namespace veyrun
