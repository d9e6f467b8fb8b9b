#pragma once

#include "game/run_screens/run_scene_screen.h"

namespace veyrun {

/// After a lost battle that need not end the run: fight it again, start the chapter over, or give up.
class AfterLossScreen final : public RunSceneScreen {
public:
    explicit AfterLossScreen(RoguelikeMapController& controller);

    void Show();
    GamepadNavigationNode* DefaultNavigationNode() override;

private:
    Image* _picture;
    Label* _continueDescription;
    MirelButton* _continueButton;
    MirelButton* _restartChapterButton;
};

} // namespace veyrun
