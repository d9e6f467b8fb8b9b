/*
 * Builds a modal question from a scrim that fills the canvas and a centred panel holding the text
 * and two buttons. ShowInternal stores both callbacks before it activates the popup, and a button
 * or the Force methods then lead to Answer, which runs one callback and hides the popup.
 */
#include "game/ui/popups/yes_no_popup.h"

namespace veyrun {

YesNoPopup::YesNoPopup(Term question, Term yes, Term no)
    : Box(theme::Scrim), Panel(AddPanel(*this, "Panel", At(Anchor::Center).Width(760), Column(28).Padded({56, 48}))),
      Question(Panel.Add<Label>("Question", std::move(question), theme::Text.Sized(30).Centered())),
      _buttons(Panel.Add("Buttons", Row(40).Centered())),
      NoButton(_buttons.Add<MirelButton>("No", Grow(), std::move(no))),
      YesButton(_buttons.Add<MirelButton>("Yes", Grow(), std::move(yes), theme::PrimaryButton)) {
    Place = Fill();
    Layer = theme::PopupLayer;
    // The divider is added last, after the question (0) and the button row (1), so index 1 moves
    // it between them.
    AddDivider(Panel, true).SetSiblingIndex(1);
    // A click on the dimmed screen must not reach a control that this popup is a part of.
    OnTap([] {});
    AddComponent<Entrance>(glm::vec2(0.0f));
    Panel.AddComponent<Entrance>();
    YesButton.Init([this] { ForceYes(); }).WithSound(ButtonKind::PopupButton).WithPrompt(ButtonType::Confirm);
    NoButton.Init([this] { ForceNo(); }).WithSound(ButtonKind::PopupClose).WithPrompt(ButtonType::Cancel);
    YesButton.ForceUnselectable = NoButton.ForceUnselectable = true;
    NoButton.Place.MinSize = YesButton.Place.MinSize;
    Hide();
}

void YesNoPopup::ShowInternal(std::function<void()> onYes, std::function<void()> onNo, ButtonMode mode) {
    _onYes = std::move(onYes);
    _onNo = std::move(onNo);
    SetActive(true);
    SetControlsMode(mode);
    PlayClickSound(ButtonKind::PopupOpen);
}

void YesNoPopup::SetControlsMode(ButtonMode mode) {
    YesButton.SetControlsMode(mode);
    NoButton.SetControlsMode(mode);
}

// The callback runs while the popup is still active; Hide comes after it.
void YesNoPopup::Answer(const std::function<void()>& action) {
    InvokeCopy(action);
    Hide();
}

} // namespace veyrun
