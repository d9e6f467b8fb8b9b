#include "game/battle_screen/hud/cards/deck_preview_button.h"

#include "core/battle/battle_state.h"
#include "game/battle_screen/input/actions_manager.h"
#include "game/ui/popups/tooltips.h"

namespace veyrun {
namespace {

/// How long the button takes to change its face.
constexpr float FaceSeconds = 0.5f;
/// The count's popup, as wide as the room between the count and the end-turn button.
constexpr float PopupWidth = 160.0f;

} // namespace

DeckPreviewButton::DeckPreviewButton()
    : MirelButton("icon:card-draw"), _deckIcon(Glyph()),
      _discardIcon(Add<Image>("DiscardIcon", _deckIcon.Place, "icon:card-discard")),
      _countBadge(Add<Box>("Badge", At({0.5f, 0.02f}).Pivoted(Anchor::Center).Sized(38, 42),
                           theme::Badge(Color::Hex(0x3a5560)))),
      _cardCount(_countBadge.Add<Label>("Count", Fill(), theme::Number.Sized(22))),
      // The button's tooltip says what a click does; resting on the count explains the number. The popup opens up and
      // to the right of the pointer: narrow, it stays clear of the end-turn button, which stands that far to the right
      // at every window shape, and of the hand's costs to the left.
      _countPopup(_countBadge.AddComponent<DrawCardPopupHandler>("UI_draw_pile", PopupWidth)),
      _tooltip(Add<TooltipBox>("Tooltip", At(Anchor::Top, {0, -32}).Pivoted(Anchor::Bottom))) {
    Place.Size = HexSize(100);
    WithPrompt(ButtonType::SecondaryConfirm);
    _discardIcon.Opacity = 0;
    _tooltip.SetActive(false);
    SetActive(false);
}

bool DeckPreviewButton::HasMouseOver() const {
    if (!IsActiveInTree()) return false;
    if (!_mobileInput) return IsHovered();
    // This near the bottom of the screen there is hardly room to aim from below, so the finger itself counts too.
    const glm::vec2 finger = PointerOnCanvas();
    return CanvasRect().Contains(finger) || CanvasRect().Contains(finger + ActionsManager::HoldOffset());
}

void DeckPreviewButton::SetDiscardHighlight(CardDiscardState state, bool canDiscard) {
    _cardDiscardState = state;
    _canDiscard = canDiscard;
}

void DeckPreviewButton::OnGamepadHold(float progress) {
    const bool discarding = _cardDiscardState == CardDiscardState::Discard && _canDiscard;
    _forceTooltip = discarding && progress > 0;
    Prompt().UpdateHold(discarding ? progress : 0);
}

void DeckPreviewButton::Update() {
    const auto& state = BattleState::DisplayedState();
    if (!state) return;
    if (const int count = int(state->HumanPlayer().Deck.DrawOrder.size()); std::exchange(_displayed, count) != count)
        _cardCount.SetText(std::to_string(count));

    const bool holdingCard = _cardDiscardState != CardDiscardState::None;
    FadeTowards(_discardFade, _cardDiscardState == CardDiscardState::Discard || (holdingCard && _canDiscard),
                FaceSeconds);
    FadeTowards(_refusedFade, holdingCard && !_canDiscard, FaceSeconds);
    _discardIcon.Opacity = _discardFade;
    _discardIcon.Color = Lerp(theme::BrightGold, theme::Bad, _refusedFade);
    _deckIcon.Opacity = _countBadge.Opacity = 1 - _discardFade;
    Look.Rest.Glow = theme::BrightGold.WithAlpha(0.6f * _discardFade * (1 - _refusedFade));
    Look.Rest.Frame = Lerp(theme::GoldFrame, Gradient(theme::Mist.WithAlpha(0.5f)), _refusedFade);
    Look.Hover.Frame = Lerp(theme::IconButton.Hover.Frame, Gradient(theme::Bad), _refusedFade);

    Prompt().SetActive(ShowsGamepadPrompts(ControlsMode()) && (_canDiscard || !holdingCard));
    RefreshTooltip();
}

void DeckPreviewButton::RefreshTooltip() {
    std::string_view id;
    // The count's popup opens from the pointer across the tooltip's place, so the tooltip makes way for it.
    if (_cardDiscardState == CardDiscardState::None && HasMouseOver() && !_countPopup.IsShowing())
        id = "UI_deck_hover_over";
    else if (_cardDiscardState == CardDiscardState::Discard && (ControlsMode() != ButtonMode::Gamepad || _forceTooltip))
        id = _canDiscard ? "UI_button_discard" : "UI_button_cant_discard";

    if (std::exchange(_tooltipId, id) != id && !id.empty()) _tooltip.Text.SetTerm(UiTerm(id));
    _tooltip.SetActive(!id.empty());
}

} // namespace veyrun
