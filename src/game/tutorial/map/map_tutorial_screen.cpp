/*
 * Shows one spoken line: Show prepares the button and starts the typing, and Update brings the
 * button up, if one was asked for, once the last letter is out, be it by typing or by
 * FastForwardText.
 */
#include "game/tutorial/map/map_tutorial_screen.h"

namespace veyrun {

MapTutorialScreen::MapTutorialScreen(TutorialSpeaker speaker, std::string_view locLine, Placement place)
    : _textWindow(Add<TutorialTextWindow>("Window", place, speaker, locLine)) {
    Place = Fill();
    SetActive(false);
}

MapTutorialScreen& MapTutorialScreen::Pointing(glm::vec2 side, std::function<Widget*()> findTarget) {
    Add<TutorialArrow>("Arrow", side,
                       [findTarget = std::move(findTarget)] { return TutorialArrow::Towards(findTarget())(); });
    return *this;
}

void MapTutorialScreen::Show(bool withContinueButton, std::function<void()> onComplete) {
    _withContinue = withContinueButton;
    _textWindow.ConfirmButton.Init(std::move(onComplete));
    _textWindow.SetControlsMode(CurrentButtonMode());
    SetActive(true);
    // The line is its own source, copied before Type changes it, so a reopened box types from the
    // start.
    _textWindow.UpperLine.Type(std::string(_textWindow.UpperLine.Text()));
}

bool MapTutorialScreen::FastForwardText() {
    if (!IsTyping()) return false;
    _textWindow.UpperLine.Skip();
    return true;
}

void MapTutorialScreen::Update() {
    if (_withContinue && !IsTyping()) _textWindow.ConfirmButton.SetActive(true);
}

} // namespace veyrun
