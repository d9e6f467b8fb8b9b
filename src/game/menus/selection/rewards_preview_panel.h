/// What the talent score has earned so far, and what it will.
#pragma once

#include "game/ui/screen.h"

namespace veyrun {

class UISceneController;

/// It lies over the screen that opens it; a click anywhere closes it.
class RewardsPreviewPanel final : public Screen {
public:
    explicit RewardsPreviewPanel(UISceneController& controller);

    /// Shows the panel and pushes it.
    void Open();
    /// Takes the panel off the controller, as a click on it does.
    void Close();
    GamepadNavigationNode* DefaultNavigationNode() override;

private:
    void AddRow(int requiredScore, Term reward, bool earned);

    UISceneController& _controller;
    Label* _score;
    Widget* _rows;
};

} // namespace veyrun
