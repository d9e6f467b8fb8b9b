/// What the game is made with, rolling upwards in real time until the player goes back.
#pragma once

#include "game/ui/screen.h"

namespace veyrun {

class UISceneController;

class CreditsCanvas final : public Screen {
public:
    explicit CreditsCanvas(UISceneController& controller);

    /// Starts from the top.
    void Show();

private:
    void Update() override;

    Widget* _window;
    Widget* _roll;
};

} // namespace veyrun
