/// The end of a won run: a film, a last choice, one of two endings, and then the run's summary.
#pragma once

#include "engine/tasks/task.h"
#include "game/ui/screen.h"

#include <optional>
#include <span>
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
    /// A line over a film, in seconds of that film.
    struct LineTiming {
        std::string_view Line;
        float AppearAt, StayFor;
    };

    EndingCinematicScreen();

    /// `isPathfinder` shows the second choice, and `trueEnding` lets it be taken.
    void Begin(UISceneController& controller, bool isVuzo, bool trueEnding, bool isPathfinder);
    bool IsPlaying() const { return _playing; }

    void OnReturn() override {}
    void Hide() override {}
    GamepadNavigationNode* DefaultNavigationNode() override;
    void UpdateGamepadInput(GamepadInputActions& input) override;

private:
    void Update() override;

    Task Play();
    Task AskForChoice();
    Task PlayOrdinaryEnding();
    Task PlayTrueEnding();
    Task StartFilm(std::string_view clip, bool skippable);
    Task Subtitle(std::span<const LineTiming> lines);
    void CutToBlack();
    Task Fade(Widget* widget, float opacity, float seconds);
    void Finish();
    /// The first press shows the prompt; the same button again, while it shows, skips.
    void PressToSkip(ButtonType button);

    UISceneController* _controller = nullptr;
    VideoPlayer& _player;
    Image& _image;
    Box& _frontFadeToBlack;
    Label& _line;
    Widget& _choices;
    MirelButton& _choice1;
    MirelButton& _choice2;
    Label& _prompt;

    std::optional<int> _choice;
    ButtonType _promptButton = ButtonType::Undefined;
    float _promptTimeLeft = 0;
    bool _isVuzo = false;
    bool _playing = false;
    bool _skippable = false;
};

} // namespace veyrun
