#pragma once

#include "game/ui/gamepad/gamepad_button_prompt.h"

namespace veyrun {

/// Tells a gamepad player to hold the left trigger for the terms panel, unless that opens by itself.
class TermsButton : public Box {
public:
    TermsButton();

    void Show();
    void Hide();
    void Refresh(bool highlight);
    void SetControlsMode(ButtonMode mode);

private:
    void UpdateVisual();

    Image& _image;
    ButtonMode _mode = ButtonMode::None;
    bool _showing = false;
};

} // namespace veyrun
