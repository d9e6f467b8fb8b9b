/// The end of a won run: a film, a last choice, one of two endings, and then the run's summary.
#pragma once

#include "engine/tasks/task.h"
#include "game/ui/screen.h"

#include <array>
#include <functional>
#include <string_view>

namespace veyrun {

namespace engine {
class VideoPlayer;
}
class MirelButton;
class UISceneController;

/// Add it to the controller, call `Begin`, then push it. It makes and pushes the summary screen itself.
class EndingCinematicScreen final : public Screen {
public:
    /// A line that fades in and out over a film, in seconds from the film's start.
    struct LineTiming {
        Widget* Line = nullptr;
        float AppearAt = 0, StayFor = 0, FadeTime = 0;
    };

    EndingCinematicScreen();

    /// For a developer: the screen begins by itself when it is switched on, with the first hero, the true ending earned
    /// and the second choice shown, under the nearest screen controller above it.
    bool DEBUG_PlayOnEnable = false;

    /// `isPathfinder` shows the second choice, and `trueEnding` lets it be taken.
    void Begin(UISceneController& controller, bool isVuzo, bool trueEnding, bool isPathfinder);
    bool IsPlaying() const { return _isPlaying; }

    void OnReturn() override {}
    void Hide() override {}
    GamepadNavigationNode* DefaultNavigationNode() override;
    void UpdateGamepadInput(GamepadInputActions& input) override;

private:
    void OnEnable() override;
    void Update() override;

    void OnFinishedV1();
    void OnStartV2();
    void OnChoice(int idx);
    void OnStartV3BadEnd();
    void OnFinishedV3BadEnd();
    Task PlayTrueEnding();
    Task PlayLine(LineTiming timing, double playStart);
    /// Eases the line from one opacity to another over `seconds` of real time.
    Task FadeLine(Widget* line, float from, float to, float seconds);
    /// Shows what `player` plays in place of the film before.
    void Attach(VideoPlayer& player);
    void EndVideo();
    void Finish();

    void ShowPrompt();
    void HidePrompt();
    void Skip();

    UISceneController* _controller = nullptr;
    VideoPlayer& _playerV1;
    VideoPlayer& _playerV2;
    VideoPlayer& _playerV3;
    Box& _backImage;
    Image& _image;
    Label& _badEndingLine1;
    Label& _badEndingLine2;
    std::array<Label*, 4> _trueEndingLines;
    Widget& _buttonsRoot;
    MirelButton& _choice1;
    MirelButton& _choice2;
    Box& _frontFadeToBlack;
    Label& _promptText;
    std::array<TaskHandle, 4> _lineRoutines;

    bool _isVuzo = false;
    bool _trueEnding = false;
    bool _isPlaying = false;
    bool _promptVisible = false;
    ButtonType _promptButton = ButtonType::Undefined;
    float _currentVisibilityTime = 0;
    /// 0 while nothing was skipped, 1 once the intro was, 2 once the outro was.
    int _skipIdx = 0;
    double _line1StartTime = 0;
    bool _line1Shown = false;
    double _line2StartTime = 0;
    bool _line2Shown = false;
    /// -1 until the choice is made.
    int _choice = -1;
    bool _stopSkipping = false;
};

} // namespace veyrun
