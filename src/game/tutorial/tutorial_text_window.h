#pragma once

#include "engine/text/typewriter.h"
#include "game/ui/controls/mirel_button.h"

namespace veyrun {

enum class TutorialSpeaker { Pathfinder, Lady, Aya };

/// The tutorial text of that key. With a gamepad, the wording of `key + "_gamepad"` is used if there is one.
std::string GetTutorialText(std::string_view key, ButtonMode mode);

/// Where a lesson speaks: a portrait, one or two lines and a continue button. It has the size of its whole text from
/// the start, and the lines stay unseen until they are typed.
class TutorialTextWindow : public Box {
public:
    /// `line2` may be empty.
    TutorialTextWindow(TutorialSpeaker speaker, std::string_view line1, std::string_view line2 = {});

    Typewriter& UpperLine;
    Typewriter& LowerLine;
    /// Hidden at first.
    MirelButton& ConfirmButton;

    void SetControlsMode(ButtonMode mode);
    /// Whether the continue button used the press.
    bool HandleInput(GamepadButton& confirm) {
        return ConfirmButton.IsActiveInTree() && ConfirmButton.UpdateInput(confirm);
    }

protected:
    void Update() override;

private:
    void RebuildTexts();

    const std::string _line1, _line2;
    ButtonMode _buttonMode = CurrentButtonMode();
    int _languageRevision = 0;
};

} // namespace veyrun
