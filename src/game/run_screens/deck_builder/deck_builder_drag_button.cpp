/*
 * Shows a tool as a hexagonal button and decides in each late update whether its tooltip is up.
 * The tooltip starts hidden, and its text is fetched and priced at the moment it opens. `Dragging`
 * is only read here, so whoever runs the drag must set and clear it.
 */
#include "game/run_screens/deck_builder/deck_builder_drag_button.h"

#include "base/strings.h"
#include "core/data/game_constants.h"
#include "core/data/localization.h"
#include "core/platform/platform_layer.h"
#include "core/run/rules/deck_builder.h"
#include "engine/engine.h"
#include "game/run_screens/run_scene_screen.h"
#include "game/ui/popups/tooltips.h"

namespace veyrun {
namespace {

constexpr double TooltipDelay = 0.4;

// Healing and repair are priced by the run's difficulty, so the markers can't be filled in once
// and for all.
std::string WithPrices(std::string text) {
    const DifficultyInfo& difficulty = CurrentRun().DifficultySettings;
    const std::pair<std::string_view, int> prices[] = {
        {"$UpgradeUnit", Config::GameRules::Upgrades::UpgradeCost},
        {"$HealFatigue", DeckBuilder::GetHealingFatigueCost(difficulty)},
        {"$RepairExhausted", DeckBuilder::GetRepairCardCost(difficulty)}};
    for (const auto& [marker, price] : prices)
        text = ReplaceAll(text, marker, std::to_string(price));
    return text;
}

} // namespace

DeckBuilderDragButton::DeckBuilderDragButton(std::string_view icon, Color light, const std::string& textId)
    : MirelButton(icon), _tooltip(Add<TooltipBox>("Tooltip", At(Anchor::Top, {0, -16}).Pivoted(Anchor::Bottom))),
      _tooltipTerm(UiTerm(textId + "_tooltip")) {
    Place.Size = HexSize(100);
    Look.Rest.Fill = Gradient::Radial(light, theme::Ink);
    Look.Hover.Fill = Look.Pressed.Fill = Gradient::Radial(light.Scaled(1.3f), theme::Slate);
    WithSound(ButtonKind::DeckBuilderButton);
    Add<Label>("Name", At(Anchor::Bottom, {0, 6}).Pivoted(Anchor::Top).Width(108), UiTerm(textId),
               theme::Text.Sized(20).ShrinkingTo(14).OneLine().Centered());
    _tooltip.AddComponent<KeepOnScreen>();
    _tooltip.SetActive(false);
}

void DeckBuilderDragButton::LateUpdate() {
    MirelButton::LateUpdate();
    Look.Rest.Glow = Dragging ? theme::BrightGold.WithAlpha(0.7f) : Transparent;
    const bool pointedAt = IsHovered() || IsSelected() || (Dragging && PlatformLayer::IsMobile());
    // Keeps moving the start along until the button is pointed at. If that happens at 10.0, the
    // tooltip opens from 10.4 on; on mobile it opens at once.
    if (!pointedAt) _pointerEnterTime = Time().RealNow;
    const bool explains =
        pointedAt && (PlatformLayer::IsMobile() || Time().RealNow - _pointerEnterTime >= TooltipDelay);
    // The text is set only as the tooltip opens, so a price that changes meanwhile shows at the
    // next opening.
    if (explains && !_tooltip.IsActive()) _tooltip.Text.SetText(WithPrices(LocalizationHelper::Get(_tooltipTerm.Key)));
    _tooltip.SetActive(explains);
}

} // namespace veyrun
