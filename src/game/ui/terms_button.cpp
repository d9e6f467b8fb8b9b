/*
 * Shows the hint only while it is requested, the terms panel does not open by itself, and the mode
 * uses gamepad prompts. Show, Hide and SetControlsMode each re-evaluate this, so a changed setting
 * takes effect at the next such call.
 */
#include "game/ui/terms_button.h"

#include "core/save/player_profile.h"

namespace veyrun {

TermsButton::TermsButton()
    : Box(theme::RaisedPanel, Row(12).Padded({16, 10})), _image(Add<Image>("Icon", Sized(38), "icon:open-book")) {
    Add<GamepadButtonPrompt>("Prompt", ButtonType::TriggerLeft).SetSiblingIndex(0);
    Refresh(false);
    UpdateVisual();
}

void TermsButton::Show() {
    _showing = true;
    UpdateVisual();
}

void TermsButton::Hide() {
    _showing = false;
    UpdateVisual();
}

void TermsButton::Refresh(bool highlight) {
    _image.Color = highlight ? theme::BrightGold : theme::Mist;
}

void TermsButton::SetControlsMode(ButtonMode mode) {
    _mode = mode;
    UpdateVisual();
}

void TermsButton::UpdateVisual() {
    SetActive(_showing && !PlayerProfile::Current().Settings.AutoShowTermsPanel && ShowsGamepadPrompts(_mode));
}

} // namespace veyrun
