/*
 * Carries one hand slot through showing, swapping, hovering, dragging and exchanging a card. Show
 * merely records the new card and marks the tile stale; Update then lets the old tile fade to
 * nothing, redraws it and fades the new one in. Clicks and drags lead to BeginDragInternal, which
 * hands the play, or a discard-only drag, to the actions manager. While a mulligan callback is
 * set, clicks go to it and no play can begin. Playability is read from the displayed battle state,
 * which may be null.
 */
#include "game/battle_screen/hud/cards/player_hand_slot.h"

#include "core/battle/battle_state.h"
#include "core/battle/player_checks.h"
#include "core/commands/flow/game_manager.h"
#include "core/platform/platform_layer.h"
#include "engine/animation/ease.h"
#include "engine/canvas/painter.h"
#include "engine/clock.h"
#include "game/battle_screen/hud/cards/player_hand_presenter.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/battle_screen/input/actions_manager.h"
#include "game/presentation/sfx_manager.h"
#include "game/ui/items/inventory_item_button.h"
#include "game/ui/popups/error_prompt.h"

#include <numbers>

namespace veyrun {
namespace {

constexpr float FadeSeconds = 0.2f;
constexpr float FlightSeconds = 0.5f;
constexpr float FlightArc = 90;
constexpr float LiftHeight = 26;

void DrawSwapMark(Painter& painter, const Rect& area) {
    painter.DrawIcon("icon:cycle", Rect::Around(area.Center(), glm::vec2(76)), theme::BrightGold);
}

} // namespace

PlayerHandSlot::PlayerHandSlot(UIManager& ui, int idx)
    : _ui(ui), _displayContainer(Add("Display", Fill())),
      _display(_displayContainer.Add<InventoryItemButton>("Tile", At(Anchor::Center), TileHeight)),
      _mulliganMark(_displayContainer.Add<Drawing>("SwapMark", Fill(), DrawSwapMark)) {
    Place.Size = HexSize(TileHeight);
    Look.Rest.Shape = BoxShape::Hexagon;
    // The slot takes the pointer and stays put, so that a lifted tile does not slip from under it.
    _displayContainer.Interactive = false;
    _displayContainer.Opacity = 0;
    _mulliganMark.SetActive(false);
    Interactive = false;
    Sound.SetEnabled(false);

    // The exchange stands left of the platform test so that the flag is cleared on desktop too.
    const auto click = [this](int id) {
        // A finger aims above itself, so it may be lifted from the very card that it is playing.
        const bool endsDrag = std::exchange(_startedDrag, false) && PlatformLayer::IsMobile();
        // The mulligan comes first, so a tap that ends a drag still counts as a choice there.
        if (_onMulliganClick)
            InvokeCopy(_onMulliganClick, id);
        else if (!endsDrag && !UIManager::InGamepadMode())
            BeginDragInternal();
    };
    Init(
        idx, click, [this](int) { OnMouseEnter(); }, [this](int) { OnMouseExit(); });
    // The flag is raised during a mulligan as well, although CanBeDrgged then stops the play;
    // Update needs it to tell the player why.
    On(PointerEvent::BeginDrag, [this] {
        _startedDrag = true;
        BeginDragInternal();
    });
    On(PointerEvent::EndDrag, [this] { _startedDrag = false; });
}

void PlayerHandSlot::Show(CardPtr card, bool unstable, std::optional<glm::vec2> from) {
    // Compared before the move below empties the parameter. A card that is fading out does not
    // count as unchanged, so showing it again runs the whole swap. An unchanged card returns early
    // with its new unstable flag, and Update redraws the tile without a fade.
    const bool unchanged = IsDisplayingCard && card == DisplayedCard && !from;
    DisplayedCard = std::move(card);
    ShowingUnstable = unstable;
    IsDisplayingCard = true;
    if (unchanged) return;
    _tileIsStale = true;
    _flightStart = from;
    _flight = 0;
}

bool PlayerHandSlot::HoldsCard() const {
    const auto& state = BattleState::DisplayedState();
    return IsDisplayingCard && state && state->HumanPlayer().FindCardInHand(*DisplayedCard) != BattleDeck::NoSlot;
}

// Does not ask whether the card is still in the hand; HoldsCard does that.
bool PlayerHandSlot::CardAvailable() const {
    const auto& state = BattleState::DisplayedState();
    return DisplayedCard && state && GameManager::CurrentPlayerIsHuman() && DisplayedCard->CanBeUsed(*state);
}

bool PlayerHandSlot::CanBeDrgged() const {
    return HoldsCard() && !_onMulliganClick && _ui.Actions().AllowActions();
}

HexButton::Status PlayerHandSlot::TileStatus() const {
    using enum HexButton::Status;
    if (CardAvailable()) return ShowingUnstable ? Unstable : Available;
    return ShowingUnstable ? UnstableUnavailableHand : UnavailableHand;
}

DragAction PlayerHandSlot::GetDragAction() {
    SFXManager::PostEvent("Play_Battle_cardhover");
    if (DisplayedCard->IsUnit()) SFXManager::PostEvent("Play_Battle_cardclick");
    DragAction action = DragAction::PlayCard(DisplayedCard);
    // While an action is under way, OnMouseExit stops after clearing _mouseIn and leaves the
    // details and reach up. A cancelled drag therefore runs it again if the pointer is no longer
    // on the slot.
    action.OnCancel = [this] {
        SFXManager::PostEvent("Stop_Battle_cardhover");
        if (!IsHovered()) OnMouseExit();
    };
    return action;
}

void PlayerHandSlot::BeginDragInternal() {
    // HoldsCard, behind this test, has found both the displayed state and the card, which the
    // dereferences below rely on.
    if (!CanBeDrgged()) return;
    const Refusal refusal = PlayerChecks::CheckCard(*BattleState::DisplayedState(), *DisplayedCard);
    if (!refusal) {
        _ui.Actions().BeginDrag(GetDragAction(), *this, true);
        // A quick pointer has left the slot, and closed these, before its drag is noticed.
        return _ui.ShowCardDetails(*DisplayedCard, ShowingUnstable);
    }
    // The guide's card has no discard to fall back on, so its refusal is shown at once.
    if (IsGuide()) return _ui.ErrorPrompt.Show(*refusal);

    // A card that cannot be played may still be taken to the deck.
    DragAction action;
    action.DraggedCard = DisplayedCard;
    action.CanDiscard = action.DiscardOnly = true;
    if (*refusal == ErrorPromptKind::HeroCantMove) action.ErrorOnFieldOutOfHighlight = refusal;
    _ui.Actions().BeginDrag(std::move(action), *this, false);
}

void PlayerHandSlot::StartMulligan(HexButton::Callback onClick) {
    // The callback doubles as the sign that a mulligan is open: CanBeDrgged, the click handler and
    // the hover lift all test it.
    _onMulliganClick = std::move(onClick);
}

void PlayerHandSlot::EndMulligan() {
    _onMulliganClick = nullptr;
    SetMulliganState(false);
}

void PlayerHandSlot::OnMouseEnter() {
    if (!IsDisplayingCard || !BattleState::DisplayedState()) return;
    _ui.ShowCardDetails(*DisplayedCard, ShowingUnstable);
    // Details appear even during another action, but _mouseIn stays false then, so a card passed
    // over in mid-drag does not rise.
    if (!_ui.Actions().InDefaultState()) return;
    _mouseIn = true;
    if (DisplayedCard->IsSpell() && (CardAvailable() || _onMulliganClick))
        _ui.ShowSpellPreview(DisplayedCard->GetFieldsForHighlight(*BattleState::DisplayedState()));
}

void PlayerHandSlot::OnMouseExit() {
    _mouseIn = false;
    // Leaving the card also takes its details and its reach away: the pointer may go on to a panel that shows nothing
    // of its own, and the reach would stay lit on the board, and the details up, for a card no longer pointed at.
    if (PlatformLayer::IsMobile() || !_ui.Actions().InDefaultState()) return;
    _ui.StopSpellPreview();
    _ui.HideDetails();
}

void PlayerHandSlot::Update() {
    Interactive = IsDisplayingCard;
    // The tile changes at zero visibility, hidden from the player. An empty slot is there already,
    // so its first card is drawn and starts fading in within the same update.
    if (_tileIsStale && _visibility == 0) ShowTile();
    Animate();

    const auto& state = BattleState::DisplayedState();
    // While the tile is stale, DisplayedCard is already the new card. A status redraw here would
    // swap the picture in the middle of the fade-out.
    if (!IsDisplayingCard || _tileIsStale || !state || state->GameFinished) return;
    if (TileStatus() != _shownStatus) ShowTile();
    // Clearing the flag shows the prompt once for a drag, not on each update spent outside the
    // hand.
    if (_onMulliganClick && _startedDrag && _ui.PlayerHand.IsOutsideHand(PointerOnCanvas())) {
        _startedDrag = false;
        _ui.ErrorPrompt.Show(ErrorPromptKind::FinishMulliganBeforePlayingCards);
    }
}

void PlayerHandSlot::ShowTile() {
    _tileIsStale = false;
    _shownStatus = TileStatus();
    const Card& card = *DisplayedCard;
    _display.ShowCard(*card.Data, card.Upgrades, card.Upgrades.HasOrb, card.IdxInDeck, _shownStatus);
    _display.HideMaxHp();
}

void PlayerHandSlot::Animate() {
    // A stale tile heads for 0 even though a card is displayed. The fade has to land on exactly 0,
    // since Update waits for that value before it draws the new card.
    FadeTowards(_visibility, IsDisplayingCard && !_tileIsStale, FadeSeconds);
    _displayContainer.SetActive(_visibility > 0);
    if (_visibility == 0) return;

    const DragAction* action = _ui.Actions().ActiveAction();
    const bool held = _active || (action && action->DraggedCard == DisplayedCard);
    const bool marked = _mulliganMark.IsActive();
    // A card that is leaving rises as it fades. Hovering lifts a card that can be played, or any
    // card during the mulligan.
    FadeTowards(_lift, held || marked || !IsDisplayingCard || (_mouseIn && (CardAvailable() || _onMulliganClick)));
    const float lift = Eased(Ease::OutQuad, _lift);
    _display.Tint = Color().Scaled(marked ? 0.4f : 1.0f);
    _displayContainer.Opacity = _visibility;
    _displayContainer.Scale = 1 + 0.08f * lift;
    // Negative y is up. At full lift the tile stands 26 higher and is 1.08 times its size.
    _displayContainer.Shift = {0, -LiftHeight * lift};

    // The flight waits for the swap, so the old card fades out in place and the new one starts
    // from the given point.
    if (!_flightStart || _tileIsStale) return;
    _flight = MoveTowards(_flight, 1, Time().Delta / FlightSeconds);
    const float way = Eased(Ease::OutCubic, _flight);
    // The offset runs from the slot's centre and is added to the lift. At way 0.5 half of it
    // remains, the arc is at its full 90 and the scale factor is 0.725; at way 1 all three have no
    // effect.
    _displayContainer.Shift += (FromCanvas(*_flightStart) - Size() * 0.5f) * (1 - way);
    _displayContainer.Shift.y -= FlightArc * std::sin(way * std::numbers::pi_v<float>);
    _displayContainer.Scale *= std::lerp(0.45f, 1.0f, way);
    if (_flight == 1) _flightStart.reset();
}

void PlayerHandSlot::Draw(Painter& painter) {
    if (_visibility == 0) return;
    // The glow and focus ring are painted by the slot, which does not move, so the tile's shift
    // and scale are applied again here.
    const Rect tile = Rect::Around(Size() * 0.5f + _displayContainer.Shift, Size() * _displayContainer.Scale);
    if (_lift > 0) {
        painter.DrawBox(tile, {.Shape = BoxShape::Hexagon,
                               .Glow = theme::BrightGold.WithAlpha(0.6f * _lift * _visibility),
                               .GlowSize = 26});
    }
    if (IsSelected()) theme::DrawFocusRing(painter, tile, Look.Rest, _visibility);
}

} // namespace veyrun
