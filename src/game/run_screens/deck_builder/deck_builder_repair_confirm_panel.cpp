/*
 * Asks over the dimmed deck screen whether an orb should be replaced, and passes the answer to
 * callbacks. Show wires the buttons on its first call and stores new callbacks on each one; Close
 * runs the chosen callback, hides the panel and drops both.
 */
#include "game/run_screens/deck_builder/deck_builder_repair_confirm_panel.h"

#include "game/run_screens/roguelike_map_controller.h"
#include "game/ui/gamepad/gamepad_input.h"
#include "game/ui/gamepad/navigation.h"

namespace veyrun {

// Members are initialized in the order the class declares them, not in the order listed here, so
// _panel has to be declared before the members built from it.
DeckBuilderRepairConfirmPanel::DeckBuilderRepairConfirmPanel()
    : Box(theme::Scrim), _panel(AddPanel(*this, "Panel", At(Anchor::Center).Width(760), Column(28).Padded({56, 48}))),
      _question(_panel.Add<Label>("Question", UiTerm("UI_deckbuilder_replace_orb"), theme::Text.Sized(30).Centered())),
      _buttons(_panel.Add("Buttons", Row(40).Centered())),
      _cancelButton(_buttons.Add<MirelButton>("No", Grow(), UiTerm("UI_popup_no"))),
      _confirmButton(_buttons.Add<MirelButton>("Yes", Grow(), UiTerm("UI_popup_yes"), theme::PrimaryButton)),
      _leaf(AddComponent<GamepadNavigationLeaf>()) {
    Place = Fill();
    Layer = theme::PopupLayer;
    // Index 1 puts the divider between the question and the buttons.
    AddDivider(_panel, true).SetSiblingIndex(1);
    // A click on the dimmed screen must not reach the deck underneath.
    OnTap([] {});
    AddComponent<Entrance>(glm::vec2(0.0f));
    _panel.AddComponent<Entrance>();
    // The buttons answer to their prompts; the focus rests on the panel itself, so it cannot wander into the deck.
    _confirmButton.ForceUnselectable = _cancelButton.ForceUnselectable = true;
    _cancelButton.Place.MinSize = _confirmButton.Place.MinSize;
    SetActive(false);
}

void DeckBuilderRepairConfirmPanel::Show(RoguelikeMapController& controller, std::function<void()> onConfirm,
                                         std::function<void()> onDiscard) {
    // Wiring happens once, so the first controller is kept. A controls mode set earlier is applied
    // again here.
    if (!_initialized) {
        _initialized = true;
        _controller = &controller;
        _confirmButton.Init([this] { OnConfirm(); }).WithSound(ButtonKind::PopupButton).WithPrompt(ButtonType::Confirm);
        _cancelButton.Init([this] { OnDiscard(); }).WithSound(ButtonKind::PopupClose).WithPrompt(ButtonType::Cancel);
        _confirmButton.SetControlsMode(_controlsMode);
        _cancelButton.SetControlsMode(_controlsMode);
    }
    _onConfirm = std::move(onConfirm);
    _onDiscard = std::move(onDiscard);
    SetActive(true);
    PlayClickSound(ButtonKind::PopupOpen);
    if (UISceneController::InGamepadMode()) MoveFocusHere();
}

void DeckBuilderRepairConfirmPanel::SetControlsMode(ButtonMode mode) {
    // None keeps the last real mode.
    if (mode == ButtonMode::None) return;
    _controlsMode = mode;
    _confirmButton.SetControlsMode(mode);
    _cancelButton.SetControlsMode(mode);
    if (mode == ButtonMode::Gamepad && IsOpen()) MoveFocusHere();
}

void DeckBuilderRepairConfirmPanel::UpdateGamepadInput(GamepadInputActions& input) {
    // Cancel is asked first: if both buttons are pressed together, the answer is no.
    if (!_cancelButton.UpdateInput(input.Cancel)) _confirmButton.UpdateInput(input.Confirm);
}

void DeckBuilderRepairConfirmPanel::Close(const std::function<void()>& action) {
    // Runs before the callbacks are cleared, since the action may refer to one of them.
    InvokeCopy(action);
    SetActive(false);
    _onConfirm = nullptr;
    _onDiscard = nullptr;
}

void DeckBuilderRepairConfirmPanel::MoveFocusHere() {
    // There is no controller before the first Show.
    if (_controller) _controller->TryMoveToNode(&_leaf);
}

} // namespace veyrun
