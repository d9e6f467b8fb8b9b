#pragma once

#include "core/battle/cards/card.h"
#include "game/battle_screen/input/drag_action.h"
#include "game/ui/controls/mirel_button.h"

namespace veyrun {

class InventoryItemButton;
class UIManager;

/// One place in the hand. It keeps its card until the play is shown, which may be well after the card has left the
/// hand of the displayed state.
class PlayerHandSlot : public MirelButton {
public:
    static constexpr int GuideIndex = -1;
    static constexpr float TileHeight = 172;

    PlayerHandSlot(UIManager& ui, int idx);

    /// Kept after it has faded out.
    CardPtr DisplayedCard;
    bool IsDisplayingCard = false;
    bool ShowingUnstable = false;

    bool IsGuide() const { return Id() == GuideIndex; }
    /// A card that is still there fades out first. With `from`, a point of the canvas, the new one flies in.
    void Show(CardPtr card, bool unstable, std::optional<glm::vec2> from = {});
    void FadeOut() { IsDisplayingCard = false; }

    /// Whether it shows a card that the player still holds.
    bool HoldsCard() const;
    bool CardAvailable() const;
    bool CanBeDrgged() const;
    /// The play of the card, which the slot must hold.
    DragAction GetDragAction();
    void HighlightActive() { _active = true; }
    void ClearHighlightActive() { _active = false; }
    HexButton::Status TileStatus() const;

    /// Until `EndMulligan`, a click calls back in place of playing the card.
    void StartMulligan(HexButton::Callback onClick);
    void EndMulligan();
    void SetMulliganState(bool selected) { _mulliganMark.SetActive(selected); }

private:
    void Update() override;
    void Draw(Painter& painter) override;
    void ShowTile();
    void Animate();
    void OnMouseEnter();
    void OnMouseExit();
    void BeginDragInternal();

    UIManager& _ui;
    Widget& _displayContainer;
    InventoryItemButton& _display;
    Widget& _mulliganMark;
    HexButton::Callback _onMulliganClick;
    /// The tile still shows the previous card.
    bool _tileIsStale = false;
    HexButton::Status _shownStatus = HexButton::Status::None;
    std::optional<glm::vec2> _flightStart;
    float _flight = 0;
    float _visibility = 0;
    float _lift = 0;
    bool _mouseIn = false;
    bool _active = false;
    bool _startedDrag = false;
};

} // namespace veyrun
