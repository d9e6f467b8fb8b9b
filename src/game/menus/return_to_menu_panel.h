/// The pause menu of every scene.
#pragma once

#include "game/ui/shared_panels.h"

#include <functional>

namespace veyrun {

class FeedbackWindow;
class MirelButton;
class YesNoPopup;

class ReturnToMenuPanel final : public SharedScreen {
public:
    enum class PauseMenuMode { NoTutorial, ReplayTutorial, SkipTutorial };

    ReturnToMenuPanel();

    using SharedScreen::Init;
    /// Until this is called the menu offers nothing about the tutorial.
    void Init(PauseMenuMode mode, UISceneController& controller, std::function<void()> replayTutorial = {});
    void Show(UISceneController& controller) override;

    FeedbackWindow& Feedback() const { return *_feedback; }

    void OnReturn() override { Show(*_controller); }
    /// Fades out, taking no more input.
    void Hide() override;
    bool HandleEscape() override;
    GamepadNavigationNode* DefaultNavigationNode() override;
    void UpdateGamepadInput(GamepadInputActions& input) override;

private:
    void Update() override;

    UISceneController* _controller = nullptr;
    MirelButton* _optionsButton;
    MirelButton* _replayTutorialButton;
    MirelButton* _skipTutorialButton;
    MirelButton* _runButton;
    YesNoPopup* _confirmSkipTutorialPopup;
    FeedbackWindow* _feedback;
    bool _hiding = false;
};

} // namespace veyrun
