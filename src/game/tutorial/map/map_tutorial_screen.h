#pragma once

#include "game/tutorial/tutorial_arrow.h"
#include "game/tutorial/tutorial_text_window.h"

namespace veyrun {

/// One text box of a lesson between battles, with its arrow. It starts hidden.
class MapTutorialScreen : public Widget {
public:
    MapTutorialScreen(TutorialSpeaker speaker, std::string_view locLine, Placement place);

    /// The target is asked for each frame, since screens rebuild their tiles; it may answer null.
    MapTutorialScreen& Pointing(glm::vec2 side, std::function<Widget*()> findTarget);

    /// Types the text, and then offers the continue button if there is to be one.
    void Show(bool withContinueButton, std::function<void()> onComplete);
    void Hide() { SetActive(false); }
    bool IsTyping() const { return IsActiveInTree() && !_textWindow.UpperLine.AllLettersShown(); }
    /// False when there was nothing left to type.
    bool FastForwardText();
    bool ShowingContinueButton() const { return _textWindow.ConfirmButton.IsActiveInTree(); }

private:
    void Update() override;

    TutorialTextWindow& _textWindow;
    bool _withContinue = false;
};

} // namespace veyrun
