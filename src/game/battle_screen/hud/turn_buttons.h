#pragma once

/// The two buttons that move a turn on and back.

#include "game/ui/controls/mirel_button.h"

namespace veyrun {

class EndTurnPresentationLogic;
class UIManager;

/// Ends the turn, and shows what that would bring while it is pointed at.
class TurnEndButton : public MirelButton {
public:
    struct GamepadResult {
        bool PredictionOpened = false;
        bool NextTurn = false;
    };

    explicit TurnEndButton(UIManager& ui);

    void Init(EndTurnPresentationLogic& endTurnLogic);
    void EndTurn();
    void ShowPrediction();
    void HidePrediction();
    /// A press of the special button predicts; holding it ends the turn.
    GamepadResult HandleGamepadInput(GamepadInputActions& input);
    void SetControlsMode(ButtonMode mode) override;

private:
    UIManager& _ui;
    EndTurnPresentationLogic* _endTurnLogic = nullptr;
    bool _prediction = false;
};

class UndoMoveButton : public MirelButton {
public:
    explicit UndoMoveButton(UIManager& ui);

    bool ShouldBeActive() const;

private:
    void Update() override { SetInteractable(ShouldBeActive()); }
    void Undo();

    UIManager& _ui;
};

} // namespace veyrun
