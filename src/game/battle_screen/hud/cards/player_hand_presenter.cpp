/*
 * Lays out the hand's slots, fills them from the player's cards, and runs the mulligan and the
 * gamepad's selection over them. StartMulligan hands the slots to the panel, whose clicks mark
 * cards until Confirm passes the selection to the callback; EndMulligan then takes the slots out
 * of that mode and shows the swapped cards. The slots persist while cards come and go, so the
 * other methods ask whether a slot is displaying a card before they use it. LateUpdate moves and
 * scales the slots towards their places every frame.
 */
#include "game/battle_screen/hud/cards/player_hand_presenter.h"

#include "core/battle/player.h"
#include "engine/clock.h"
#include "game/battle_screen/hud/cards/deck_preview_button.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/presentation/sfx_manager.h"
#include "game/ui/popups/error_prompt.h"

#include <algorithm>

namespace veyrun {
namespace {

constexpr float SlotPitch = 168;
/// What the panels in the two bottom corners take of the canvas's width.
constexpr float CornersWidth = 1060;
/// The slots that each turn refills keep their places while they are empty.
constexpr int RefilledSlots = 4;

bool IsUnstable(const BattleDeck& deck, const Card& card) {
    // A card with a negative index has no entry in the deck's states, so it counts as stable and
    // the lookup is skipped.
    return card.IdxInDeck >= 0 && deck.CardStates[size_t(card.IdxInDeck)] == CardState::InHandUnstable;
}

MirelButton& BuildMulliganPanel(Widget& root) {
    Box& panel = AddPanel(root, "Panel", Width(300), Column(6).Padded({20, 12, 20, 16}));
    panel.Add<Label>("Title", UiTerm("UI_mulligan_title"), theme::Heading.Sized(30).Centered());
    panel.Add<Label>("Hint", UiTerm("UI_mulligan_hint"), theme::Quiet.Centered());
    auto& button = panel.Add<MirelButton>("Confirm", UiTerm("UI_mulligan_keep"), theme::PrimaryButton);
    button.Place.MinSize.x = 0;
    return button.WithSound(ButtonKind::RedrawButton).WithPrompt(ButtonType::Special);
}

} // namespace

MulliganPanel::MulliganPanel(UIManager& ui) : _ui(ui), _button(BuildMulliganPanel(*this)) {
    AddComponent<Entrance>();
    Hide();
}

void MulliganPanel::Show(std::span<PlayerHandSlot* const> slots, std::function<void(MulliganSelection)> onConfirm,
                         int maxMulligan) {
    _maxMulligan = maxMulligan;
    _onConfirm = std::move(onConfirm);
    _button.Init([this] { Confirm(_selected); });
    for (PlayerHandSlot* slot : slots)
        slot->StartMulligan([this, slot](int) { OnCardClick(*slot); });
    SetActive(true);
}

// Gives false once the panel is hidden, so a choice is confirmed only once. The selection comes by
// value, so nothing that Hide or the callback does to the panel's own can change it.
bool MulliganPanel::Confirm(MulliganSelection selected) {
    if (!IsActive()) return false;
    Hide();
    _onConfirm(selected);
    return true;
}

int MulliganPanel::NumSelected() const {
    return int(std::ranges::count(_selected, true));
}

void MulliganPanel::OnCardClick(PlayerHandSlot& slot) {
    // A negative id turns into a huge number when cast to size_t, so this one comparison turns
    // away ids below the range as well as above it.
    if (!IsActive() || !slot.IsDisplayingCard || size_t(slot.Id()) >= _selected.size()) return;
    bool& selected = _selected[size_t(slot.Id())];
    // The limit holds back new picks only. With a limit of two and two cards picked, a third click
    // shows the error, but a click on a picked card still frees its place.
    if (!selected && NumSelected() >= _maxMulligan)
        return _ui.ErrorPrompt.Show(ErrorPromptKind::NotEnoughCardsForMulligan);

    selected = !selected;
    slot.SetMulliganState(selected);
    SFXManager::PostEvent("Play_Battle_cardclick");
    _button.Caption().SetTerm(UiTerm(NumSelected() > 0 ? "UI_mulligan_swap" : "UI_mulligan_keep"));
}

PlayerHandPresenter::PlayerHandPresenter(UIManager& ui)
    : _ui(ui), _mulliganPanel(Add<MulliganPanel>("Mulligan", At(Anchor::BottomRight, glm::vec2(-theme::Margin)), ui)) {
    _mulliganPanel.Follows = CanvasSize;
    Place.Size = {0, PlayerHandSlot::TileHeight};
    for (int idx = PlayerHandSlot::GuideIndex; idx < BattleDeck::MaxCardsOnHand; ++idx) {
        const std::string name = idx == PlayerHandSlot::GuideIndex ? "GuideSlot" : "Slot" + std::to_string(idx);
        // The position is the slot's index plus one, which leaves the front entry to the guide
        // slot. StartMulligan skips that entry, so the guide card is never offered for a swap.
        _slots[size_t(idx + 1)] = &Add<PlayerHandSlot>(name, At(Anchor::Bottom), ui, idx);
    }
    GetSlot(PlayerHandSlot::GuideIndex).SetActive(false);
    _gamepadPrompts = {&Add<GamepadButtonPrompt>("Previous", At(Anchor::TopLeft, {-24, -16}), ButtonType::BumperLeft),
                       &Add<GamepadButtonPrompt>("Next", At(Anchor::TopRight, {24, -16}), ButtonType::BumperRight)};
    SetControlsMode(ButtonMode::None);
}

void PlayerHandPresenter::Show(const Player& player) {
    // An empty entry empties its slot too: an undo goes back past a card that came into an empty slot after its point
    // (the console's addcard, an enemy's script that gives a card), and a slot left as it was would go on offering a
    // card that the restored hand does not hold.
    for (int idx = 0; idx < BattleDeck::MaxCardsOnHand; ++idx) {
        if (const CardPtr& card = player.Hand()[size_t(idx)])
            GetSlot(idx).Show(card, IsUnstable(player.Deck, *card));
        else
            GetSlot(idx).FadeOut();
    }
    PlayerHandSlot& guideSlot = GetSlot(PlayerHandSlot::GuideIndex);
    const CardPtr guide = player.CommanderCard();
    guideSlot.SetActive(guide != nullptr);
    guide ? guideSlot.Show(guide, false) : guideSlot.FadeOut();
}

void PlayerHandPresenter::ShowCard(int handSlot, const CardPtr& card, bool unstable) {
    GetSlot(handSlot).Show(card, unstable, _ui.DeckPreviewButton.CanvasCenter());
}

// Compares addresses, so two equal cards in the hand are told apart. Gives null when no slot is
// displaying this very card.
PlayerHandSlot* PlayerHandPresenter::FindSlot(const Card& card) const {
    const auto found = std::ranges::find_if(_slots, [&](const PlayerHandSlot* slot) {
        return slot->IsDisplayingCard && slot->DisplayedCard.get() == &card;
    });
    return found == _slots.end() ? nullptr : *found;
}

void PlayerHandPresenter::OnCardPlayed(const CardPtr& card) {
    if (PlayerHandSlot* slot = FindSlot(*card)) slot->FadeOut();
}

void PlayerHandPresenter::RefreshUnstableStates(const BattleDeck& deck) {
    // This only clears the mark; a card that has become unstable gets it through Show or ShowCard.
    for (PlayerHandSlot* slot : _slots)
        if (slot->IsDisplayingCard && !IsUnstable(deck, *slot->DisplayedCard)) slot->ShowingUnstable = false;
}

void PlayerHandPresenter::StartMulligan(std::function<void(MulliganSelection)> onConfirm, int maxMulligan) {
    _mulliganPanel.Show(std::span(_slots).subspan(1), std::move(onConfirm), maxMulligan);
    // The selection starts afresh at the first card of the hand, since the slot selected before
    // may be the guide's, which takes no part.
    if (UIManager::InGamepadMode()) OnGamepadSelect(false);
}

void PlayerHandPresenter::EndMulligan(const BattleDeck& deck, MulliganSelection selected) {
    for (PlayerHandSlot* slot : _slots)
        slot->EndMulligan();
    // Only the picked slots are shown anew: a selection of the first and third refreshes slots 0
    // and 2 and leaves slot 1 as it is. A picked slot whose entry in the hand is empty is passed
    // over.
    for (size_t idx = 0; idx < selected.size(); ++idx)
        if (selected[idx] && deck.Hand[idx]) ShowCard(int(idx), deck.Hand[idx], false);
    // Confirm has already hidden the panel when the choice came through it; this covers an end
    // reached any other way.
    _mulliganPanel.Hide();
}

bool PlayerHandPresenter::IsOutsideHand(glm::vec2 point) const {
    const Rect area = CanvasRect();
    // Three sides count as outside. A point beyond the remaining edge, at a larger y, still
    // belongs to the hand if its x fits.
    return point.y < DiscardCutoffY() || point.x < area.Min.x || point.x > area.Max.x;
}

void PlayerHandPresenter::LateUpdate() {
    const int first = GetSlot(PlayerHandSlot::GuideIndex).IsActive() ? PlayerHandSlot::GuideIndex : 0;
    int end = BattleDeck::MaxCardsOnHand;
    // Only empty slots at the end are dropped, and never the first four. A card in slot 5 keeps an
    // empty slot 4 in the row.
    while (end > RefilledSlots && !GetSlot(end - 1).IsDisplayingCard)
        --end;

    // A full hand shrinks to stay between the corners.
    const auto count = float(end - first);
    // With the guide and four slots on a canvas 1800 wide, 740 / 5 gives a pitch of 148 and a
    // scale of about 0.88. At 1920 the share would be 172, so the full 168 applies.
    const float pitch = std::min(SlotPitch, (CanvasSize().x - CornersWidth) / count);
    // The share of the remaining way covered in this frame, about 0.23 at 60 frames a second. The
    // cap keeps a long frame from overshooting.
    const float catchUp = std::min(1.0f, Time().RealDelta * 14);
    Place.Size.x = pitch * count;
    for (PlayerHandSlot* slot : _slots) {
        // Centres the row on the hand's middle: four slots at full pitch stand at -252, -84, 84
        // and 252.
        const float x = (float(slot->Id() - first) - (count - 1) / 2) * pitch;
        slot->Place.Offset.x = std::lerp(slot->Place.Offset.x, x, catchUp);
        slot->Scale = std::lerp(slot->Scale, pitch / SlotPitch, catchUp);
    }
}

bool PlayerHandPresenter::CanGamepadSelect() const {
    return std::ranges::any_of(_slots, &PlayerHandSlot::IsDisplayingCard);
}

void PlayerHandPresenter::Select(int idx) {
    // The old slot is released before the index changes, as SelectedSlot follows the index.
    // Selecting the same slot again therefore turns it off and on.
    SelectedSlot().OnGamepadSelected(false);
    _gamepadSelectedSlot = idx;
    SelectedSlot().OnGamepadSelected(true);
}

// Without a usable previous slot the hand's first card is taken, and the guide only when the hand
// shows none. With nothing displayed the selection stays unchanged.
void PlayerHandPresenter::OnGamepadSelect(bool onPreviousSelected) {
    if (onPreviousSelected && SelectedSlot().IsDisplayingCard) return Select(_gamepadSelectedSlot);
    for (int idx = 0; idx < BattleDeck::MaxCardsOnHand; ++idx)
        if (GetSlot(idx).IsDisplayingCard) return Select(idx);
    if (GetSlot(PlayerHandSlot::GuideIndex).IsDisplayingCard) Select(PlayerHandSlot::GuideIndex);
}

void PlayerHandPresenter::OnGamepadDeselect() {
    SelectedSlot().OnGamepadSelected(false);
    _ui.DeckPreviewButton.SetDiscardHighlight(DeckPreviewButton::CardDiscardState::None, false);
}

void PlayerHandPresenter::MoveSelection(int step) {
    // Steps over empty slots without wrapping round, so at either end the selection stays where it
    // was.
    for (int idx = _gamepadSelectedSlot + step; idx >= PlayerHandSlot::GuideIndex && idx < BattleDeck::MaxCardsOnHand;
         idx += step) {
        GetSlot(idx).ClearHighlightActive();
        if (GetSlot(idx).IsDisplayingCard) return Select(idx);
    }
}

// True only when the special button confirmed the mulligan in this call; toggling a card with the
// confirm button still gives false.
bool PlayerHandPresenter::UpdateMulliganInput(GamepadInputActions& input) {
    if (!_mulliganPanel.IsActive()) return false;
    if (SelectedSlot().IsSelected() && !SelectedSlot().IsGuide()) SelectedSlot().UpdateInput(input.Confirm);
    if (!_mulliganPanel.UpdateInput(input.Special)) return false;
    // The same button, held a little longer, would end the turn that has only just begun.
    input.Special.CancelHold();
    return true;
}

void PlayerHandPresenter::SetControlsMode(ButtonMode mode) {
    for (GamepadButtonPrompt* prompt : _gamepadPrompts)
        prompt->SetActive(mode == ButtonMode::Gamepad);
}

} // namespace veyrun
