/*
 * Keeps a side panel in step with the current run by polling it: while there is a run, LateUpdate
 * reads the inventory each frame and passes it to the portrait, the counters and the enhancement
 * icons. The counters are written each time, while ShowHero and ShowEnhancements redraw only when
 * something differs from what was last displayed. The icons report hovering to the details view,
 * and a navigation group leads the gamepad from them back to the screen beside the panel.
 */
#include "game/run_screens/roguelike_state_panel.h"

#include "base/strings.h"
#include "core/data/localization.h"
#include "core/data/static_data.h"
#include "core/platform/platform_layer.h"
#include "core/run/game_state.h"
#include "core/run/run_state.h"
#include "game/run_screens/run_scene_screen.h"
#include "game/ui/items/card_details_presenter.h"
#include "game/ui/popups/tooltips.h"
#include "game/ui/rule_icons.h"
#include "game/ui/ui_scene_controller.h"

namespace veyrun {
namespace {

constexpr float PanelWidth = 288.0f;
constexpr int IconsPerRow = 4;

// Returns the number's label, which gets its text only when LateUpdate first finds a run.
Label& AddCounter(Widget& row, std::string name, std::string_view icon, Color color, std::string tooltip) {
    Widget& counter = row.Add(std::move(name), Grow(), Column(2).Aligned(Align::Center));
    counter.AddComponent<TooltipHandler>(std::move(tooltip));
    counter.Add<Image>("Icon", Sized(36), icon, color);
    return counter.Add<Label>("Count", theme::Number);
}

} // namespace

// Without the hero, the portrait and the button are still built and merely switched off, so
// LateUpdate can write to them without asking. The grid is initialised before _passivePresenters,
// which puts its icons in it.
RoguelikeStatePanel::RoguelikeStatePanel(CardDetailsPresenter& details, bool withHero)
    : Box(theme::Panel, Column(16).Padded({16, 20})), Portrait(Add<InventoryItemButton>("Hero", 168.0f)),
      Counters(Add("Counters", Row())),
      DeckBuilderButton(Add<MirelButton>("DeckBuilderButton", UiTerm("UI_deckbuilder"))), _details(details),
      _lumiCounter(
          AddCounter(Counters, "Lumi", StaticData::Load().Sprites.InventoryItems.Lumi, theme::Lumi, "UI_status_lumi")),
      _cardsInDeckCounter(AddCounter(Counters, "Cards", "icon:card-pick", theme::Gold, "UI_status_cards")),
      _orbCounter(AddCounter(Counters, "Orbs", "icon:sparkles", theme::Good, "UI_status_orbs")),
      _enhancementGrid(Add("Enhancements", Grid(IconsPerRow, {Auto, 70}, {2, 2}))),
      _passivePresenters(_enhancementGrid, "Enhancement"), _fatigueDisplay(Portrait.Add<TooltipBox>("Fatigue")),
      _navigation(AddComponent<StatePanelGamepadNavigation>()) {
    Place.Size.x = PanelWidth;
    BlocksPointer = true;
    AddComponent<Entrance>(glm::vec2(-24.0f, 0.0f));
    Portrait.SetActive(withHero);
    Portrait.ForceUnselectable = true;
    Portrait.HealthDisplay.BlocksPointer = true;
    DeckBuilderButton.SetActive(withHero);
    DeckBuilderButton.WithSound(ButtonKind::DeckBuilderButton)
        .WithPrompt(ButtonType::SecondaryConfirm)
        .ForceUnselectable = true;
    // Hidden from the start, because a run without enhancements equals the empty list held at
    // first and so does not reach ShowEnhancements.
    _enhancementGrid.SetActive(false);
    _fatigueDisplay.PlaceAt(At(Anchor::Right, {80, 0}).Pivoted(Anchor::Left));
}

void RoguelikeStatePanel::LateUpdate() {
    if (!GameState::CurrentRun) return;
    const Inventory& inventory = CurrentRun().Inventory;
    ShowHero(inventory);
    _lumiCounter.SetText(std::to_string(inventory.Lumi));
    _cardsInDeckCounter.SetText(std::to_string(inventory.CardCount()));
    _orbCounter.SetText(std::to_string(inventory.OrbCount()));
    if (inventory.Enhancements != _displayedEnhancements) ShowEnhancements(inventory.Enhancements);
    // Passed on each frame and after the rebuild, so new icons get the flag as well as old ones.
    for (PassiveAbilityPresenter* icon : _passivePresenters.ActiveDisplays)
        icon->ForceUnselectable = ForceTrinketUnselectable;
}

void RoguelikeStatePanel::ShowHero(const Inventory& inventory) {
    const CardUpgrades upgrades = inventory.HeroModifiers.Evaluate();
    const PawnCardData& card = inventory.HeroCard.Get();
    // Ahead of the early return, since the pointer comes and goes while the hero's numbers stay
    // the same.
    _fatigueDisplay.SetActive(upgrades.Fatigue > 0 && Portrait.HealthDisplay.IsHovered());
    const std::array hero{inventory.HeroCard.Idx, card.GetAttack(upgrades), card.GetHealth(upgrades), upgrades.Fatigue};
    // The exchange stores the new numbers and compares the old ones. On the first call there are
    // none, which differs from any hero, so the portrait is drawn.
    if (std::exchange(_displayedHero, hero) == hero) return;
    Portrait.ShowCard(card, upgrades, false, 0, HexStatus::Available, {.HighlightMask = HexStatus::None});
    Portrait.HideLevels();
    _fatigueDisplay.Text.SetTerm({"Terms/Fatigued_out_of_battle"},
                                 [fatigue = upgrades.Fatigue](const std::string& text) {
                                     return ReplaceAll(text, "<fatigue>", std::to_string(fatigue));
                                 });
}

void RoguelikeStatePanel::ShowEnhancements(const std::vector<EnhancementId>& enhancements) {
    // Without this copy the lists would differ on every frame and the icons would be rebuilt each
    // time.
    _displayedEnhancements = enhancements;
    _enhancementGrid.SetActive(!enhancements.empty());
    const auto& icons = _passivePresenters.PrepareDisplays(enhancements.size());
    _navigation.DefaultOptions.clear();
    for (PassiveAbilityPresenter* icon : icons)
        _navigation.Add(icon->Leaf());
    // Linked row by row as they are laid out: the panel is four icons wide, so links of six to a row would cross rows.
    GamepadNavigation::ConnectGrid(GamepadNavigation::LeavesOf(icons), IconsPerRow);
    for (size_t i = 0; i < icons.size(); ++i) {
        icons[i]->Place.Size = HexSize(70);
        icons[i]->Display(
            enhancements[i], [this](EnhancementId shown) { _details.DisplayEnhancement(shown, RunFactions()); },
            [this] {
                if (!PlatformLayer::IsMobile()) _details.Hide();
            });
    }
}

// Null until Init has supplied the controller, in which case there is nowhere to go.
GamepadNavigationNode* StatePanelGamepadNavigation::GetRightInternal() {
    return Controller ? Controller->ReturnFromStatePanelNode() : nullptr;
}

} // namespace veyrun
