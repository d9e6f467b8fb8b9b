#pragma once

#include "game/ui/controls/mirel_button.h"

namespace veyrun {

class DrawCardPopupHandler;
class TooltipBox;

/// Counts the draw pile. While a card is held it is the place to discard it.
class DeckPreviewButton : public MirelButton {
public:
    enum class CardDiscardState { None, Discard, Keep };

    DeckPreviewButton();

    /// Whether the pointer, or the point that a dragging finger aims at, is on the button.
    bool HasMouseOver() const;
    bool CanDiscard() const { return _canDiscard; }
    CardDiscardState DiscardState() const { return _cardDiscardState; }
    void SetDiscardHighlight(CardDiscardState state, bool canDiscard);
    void OnGamepadHold(float progress);
    /// A finger is dragging.
    void SetMobileInput(bool dragging) { _mobileInput = dragging; }

private:
    void Update() override;
    void RefreshTooltip();

    Image& _deckIcon;
    Image& _discardIcon;
    Box& _countBadge;
    Label& _cardCount;
    DrawCardPopupHandler& _countPopup;
    TooltipBox& _tooltip;
    CardDiscardState _cardDiscardState = CardDiscardState::None;
    std::string_view _tooltipId;
    int _displayed = -1;
    float _discardFade = 0;
    float _refusedFade = 0;
    bool _canDiscard = false;
    bool _forceTooltip = false;
    bool _mobileInput = false;
};

} // namespace veyrun
