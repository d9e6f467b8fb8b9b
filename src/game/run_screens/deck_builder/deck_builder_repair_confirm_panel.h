#pragma once

#include "game/ui/controls/mirel_button.h"

namespace veyrun {

struct GamepadInputActions;
class GamepadNavigationLeaf;
class RoguelikeMapController;

/// The deck builder's question before an orb takes the place of the orb already in a card. While it is open it
/// holds the gamepad's focus on its own leaf and reads the deck builder's gamepad input alone.
class DeckBuilderRepairConfirmPanel : public Box, public IControlsModeListener {
public:
    DeckBuilderRepairConfirmPanel();

    void Show(RoguelikeMapController& controller, std::function<void()> onConfirm, std::function<void()> onDiscard);
    void OnConfirm() { Close(_onConfirm); }
    void OnDiscard() { Close(_onDiscard); }
    /// Closing the question unanswered keeps the old orb.
    void Hide() {
        if (IsOpen()) OnDiscard();
    }
    bool IsOpen() const { return IsActiveInTree(); }
    GamepadNavigationLeaf& Node() const { return _leaf; }
    /// Kept, and given to the buttons when they are first bound; being told of no mode changes nothing.
    void SetControlsMode(ButtonMode mode) override;
    ButtonMode ControlsMode() const { return _controlsMode; }
    /// Cancel is read first, so a frame that presses both keeps the old orb.
    void UpdateGamepadInput(GamepadInputActions& input);

private:
    void Close(const std::function<void()>& action);
    void MoveFocusHere();

    Box& _panel;
    Label& _question;
    Widget& _buttons;
    MirelButton& _cancelButton;
    MirelButton& _confirmButton;
    GamepadNavigationLeaf& _leaf;
    RoguelikeMapController* _controller = nullptr;
    ButtonMode _controlsMode = CurrentButtonMode();
    bool _initialized = false;
    std::function<void()> _onConfirm, _onDiscard;
};

} // namespace veyrun
