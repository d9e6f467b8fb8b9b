#pragma once

/// The human player's hand, and the exchange of cards with which a battle opens.

#include "core/battle/cards/battle_deck.h"
#include "core/commands/display/presenters.h"
#include "game/battle_screen/hud/cards/player_hand_slot.h"

#include <array>

namespace veyrun {

class MulliganPanel : public Widget {
public:
    explicit MulliganPanel(UIManager& ui);

    void Show(std::span<PlayerHandSlot* const> slots, std::function<void(MulliganSelection)> onConfirm,
              int maxMulligan);
    void Hide() { SetActive(false); }
    /// False when the panel is not open.
    bool Confirm(MulliganSelection selected);
    bool UpdateInput(GamepadButton& input) { return _button.UpdateInput(input); }
    /// The frame around the title, the hint and the button, which views that open during the mulligan keep clear of.
    Widget& Frame() const { return *_button.ParentWidget(); }

private:
    void OnCardClick(PlayerHandSlot& slot);
    int NumSelected() const;

    UIManager& _ui;
    MirelButton& _button;
    std::function<void(MulliganSelection)> _onConfirm;
    MulliganSelection _selected{};
    int _maxMulligan = 0;
};

class PlayerHandPresenter : public Widget, public IHandPresenter, public IControlsModeListener {
public:
    explicit PlayerHandPresenter(UIManager& ui);

    void Show(const Player& player) override;
    void ShowCard(int handSlot, const CardPtr& card, bool unstable) override;
    void OnCardPlayed(const CardPtr& card) override;
    void RefreshUnstableStates(const BattleDeck& deck) override;
    void StartMulligan(std::function<void(MulliganSelection)> onConfirm, int maxMulligan) override;
    void EndMulligan(const BattleDeck& deck, MulliganSelection selected) override;
    /// False when no mulligan is open.
    bool ConfirmMulligan(MulliganSelection selected) { return _mulliganPanel.Confirm(selected); }
    MulliganPanel& Mulligan() const { return _mulliganPanel; }
    void DiscardCard(int idx) { GetSlot(idx).FadeOut(); }

    /// `PlayerHandSlot::GuideIndex` gives the guide's slot.
    PlayerHandSlot& GetSlot(int idx) const { return *_slots.at(size_t(idx + 1)); }
    /// The slot that shows the card, or null.
    PlayerHandSlot* FindSlot(const Card& card) const;
    /// A card that is dragged above this height of the canvas is on its way to the board.
    float DiscardCutoffY() const { return CanvasRect().Min.y - 40; }
    bool IsOutsideHand(glm::vec2 point) const;

    PlayerHandSlot& SelectedSlot() const { return GetSlot(_gamepadSelectedSlot); }
    bool CanGamepadSelect() const;
    void OnGamepadSelect(bool onPreviousSelected);
    void OnGamepadDeselect();
    void HandleNavigationLeft() { MoveSelection(-1); }
    void HandleNavigationRight() { MoveSelection(1); }
    /// Whether the mulligan was confirmed.
    bool UpdateMulliganInput(GamepadInputActions& input);
    void SetControlsMode(ButtonMode mode) override;

private:
    void LateUpdate() override;
    void Select(int idx);
    void MoveSelection(int step);

    UIManager& _ui;
    /// The guide's, then the hand's.
    std::array<PlayerHandSlot*, BattleDeck::MaxCardsOnHand + 1> _slots{};
    std::array<GamepadButtonPrompt*, 2> _gamepadPrompts{};
    MulliganPanel& _mulliganPanel;
    int _gamepadSelectedSlot = 0;
};

} // namespace veyrun
