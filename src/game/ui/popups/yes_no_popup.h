/*
 * Declares a reusable yes/no dialog that is built once and then shown with new callbacks for each
 * question. Its owner calls ShowInternal, feeds gamepad buttons through UpdateYes and UpdateNo,
 * and may answer from code with ForceYes or ForceNo.
 */
#pragma once

#include "game/ui/controls/mirel_button.h"

namespace veyrun {

/// A question over a dimmed screen. Hidden until `UISceneController::ShowYesNoPopup` shows it.
class YesNoPopup : public Box, public IControlsModeListener {
public:
    explicit YesNoPopup(Term question, Term yes = UiTerm("UI_popup_yes"), Term no = UiTerm("UI_popup_no"));

    /// A column: the question, then the buttons.
    Box& Panel;
    Label& Question;

private:
    // Must stay declared after Panel and before both buttons, because members are initialised in
    // declaration order and each is built inside the previous one.
    Widget& _buttons;

public:
    MirelButton& NoButton;
    MirelButton& YesButton;

    void ShowInternal(std::function<void()> onYes, std::function<void()> onNo, ButtonMode mode);
    void ForceYes() { Answer(_onYes); }
    void ForceNo() { Answer(_onNo); }
    void Hide() { SetActive(false); }
    bool IsShown() const { return IsActiveInTree(); }
    bool UpdateYes(GamepadButton& input) { return YesButton.UpdateInput(input); }
    bool UpdateNo(GamepadButton& input) { return NoButton.UpdateInput(input); }
    void SetControlsMode(ButtonMode mode) override;

private:
    void Answer(const std::function<void()>& action);

    std::function<void()> _onYes, _onNo;
};

} // namespace veyrun
