/*
 * Ends the turn or takes a move back, and previews the end of the turn by playing it out on a copy
 * of the battle. Pointer and gamepad share the same methods: hovering and a short press both open
 * the prediction, and a completed hold is passed on as a click. A flag remembers whether this
 * button's prediction is open, so that closing it can be asked for from several places.
 */
#include "game/battle_screen/hud/turn_buttons.h"

#include "core/battle/battle_state.h"
#include "core/commands/flow/game_manager.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/battle_screen/input/actions_manager.h"

namespace veyrun {
namespace {

ButtonLook EndTurnLook() {
    // A copy of the theme's look, so the changes below stay with this button.
    ButtonLook look = theme::IconButton;
    look.Rest.Fill = Gradient::Radial(Color::Hex(0xa8742a), Color::Hex(0x1c1a16));
    look.Hover.Fill = Gradient::Radial(Color::Hex(0xd69a3c), Color::Hex(0x33291a));
    look.Pressed.Fill = Gradient::Radial(Color::Hex(0x7a531e), theme::Ink);
    look.Disabled.Fill = Gradient::Radial(theme::RaisedSlate, theme::Ink);
    for (BoxStyle* style : {&look.Rest, &look.Hover, &look.Pressed, &look.Disabled})
        style->FrameWidth = 5;
    look.Caption = look.Caption.Sized(38).Bolded();
    look.Size = HexSize(196);
    return look;
}

} // namespace

TurnEndButton::TurnEndButton(UIManager& ui) : MirelButton(UiTerm("UI_end_turn"), EndTurnLook()), _ui(ui) {
    Place.Size = Look.Size;
    WithSound(ButtonKind::EndTurn).WithPrompt(ButtonType::Special);
    // Stays disabled until UIManager::SetButtonsInteractable enables it.
    SetInteractable(false);
}

void TurnEndButton::Init(EndTurnPresentationLogic& endTurnLogic) {
    // Only the address is kept, so the logic has to outlive the button, and EndTurn needs it to be
    // set first.
    _endTurnLogic = &endTurnLogic;
    MirelButton::Init(
        0, [this](int) { EndTurn(); }, [this](int) { ShowPrediction(); }, [this](int) { HidePrediction(); });
}

void TurnEndButton::EndTurn() {
    if (GameManager::Instance.ExecutingUndo || BattleState::DisplayedState()->GameFinished) return;
    // The prediction and any drag are cleared while the turn is still the player's, so that
    // neither outlasts it.
    HidePrediction();
    _ui.Actions().CancelDrag();
    _endTurnLogic->EndTurn();
    _ui.EndTurn();
}

void TurnEndButton::ShowPrediction() {
    const auto& state = BattleState::DisplayedState();
    if (!Interactable() || GameManager::Instance.ExecutingUndo || !state || state->GameFinished) return;
    _prediction = true;
    // The turn ends on the copy, which leaves the displayed state as it is.
    const std::shared_ptr<BattleState> copy = state->CopyForPrediction();
    copy->Actions().EndTurn();
    _ui.Actions().ShowPrediction(*copy, true);
}

void TurnEndButton::HidePrediction() {
    // The exchange clears the flag and tells whether it was set, so a repeated call does nothing,
    // and a prediction that this button did not open is left alone.
    if (std::exchange(_prediction, false)) _ui.Actions().ClearPrediction();
}

TurnEndButton::GamepadResult TurnEndButton::HandleGamepadInput(GamepadInputActions& input) {
    GamepadButton& button = input.Special;
    if (!Interactable()) {
        // Uses up a hold made while the button is disabled instead of keeping it for when it is
        // enabled.
        button.ConsumeHold();
        return {};
    }

    GamepadResult result{.PredictionOpened = button.GetPress()};
    if (result.PredictionOpened) ShowPrediction();
    if (const std::optional<float> progress = button.TryGetHoldProgress()) {
        Prompt().UpdateHold(*progress);
        result.NextTurn = button.ConsumeHold();
        if (result.NextTurn) OnClick();
    } else {
        Prompt().StopHold();
        // The press that opened the prediction counts as a button press too; without the first
        // test it would close it again at once.
        if (!result.PredictionOpened && input.GetAnyButtonPressed()) HidePrediction();
    }
    return result;
}

void TurnEndButton::SetControlsMode(ButtonMode mode) {
    MirelButton::SetControlsMode(mode);
    HidePrediction();
}

UndoMoveButton::UndoMoveButton(UIManager& ui) : MirelButton("icon:anticlockwise-rotation"), _ui(ui) {
    Init([this] { Undo(); }).WithSound(ButtonKind::Back).WithPrompt(ButtonType::Cancel);
    SetInteractable(false);
}

bool UndoMoveButton::ShouldBeActive() const {
    const GameManager& game = GameManager::Instance;
    return game.CanUndoMove() && !game.ExecutingUndo && GameManager::CurrentPlayerIsHuman() &&
           _ui.Actions().AllowActions();
}

void UndoMoveButton::Undo() {
    // Asked again because the button's state dates from its last update.
    if (!ShouldBeActive()) return;
    if (!UIManager::InGamepadMode()) _ui.Actions().CancelDrag();
    GameManager::Instance.RequestUndo(_ui.Scene().Dispatcher());
}

} // namespace veyrun
