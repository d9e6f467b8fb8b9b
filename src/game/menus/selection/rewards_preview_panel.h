/// What the talent score has earned so far, and what it will.
#pragma once

#include "game/ui/screen.h"

#include <vector>

namespace veyrun {

class UISceneController;

/// One reward of the preview, lit once it is earned.
class RewardsPreviewPanelRow final : public Box {
public:
    RewardsPreviewPanelRow(int requiredScore, Term reward);

    void Show(bool active);
    bool IsEarned() const { return _active; }

private:
    Image& _icon;
    Label& _required;
    Label& _reward;
    Image& _mark;
    bool _active = false;
};

/// It lies over the screen that opens it; a click anywhere closes it. The opener calls `Init` once, then shows it and
/// pushes it.
class RewardsPreviewPanel final : public Screen {
public:
    RewardsPreviewPanel();

    /// The controller whose top screen a click takes off. Later calls change nothing.
    void Init(UISceneController& controller);
    void Show();
    /// Takes the panel off the controller, as a click on it does.
    void Close();
    /// Nothing is pushed over it, as it offers neither the settings nor the profile.
    void OnReturn() override {}
    GamepadNavigationNode* DefaultNavigationNode() override;

private:
    UISceneController* _controller = nullptr;
    Label* _score;
    /// One for each talent point, then the pathfinder's.
    std::vector<RewardsPreviewPanelRow*> _rows;
    RewardsPreviewPanelRow* _pathfinderRow;
};

} // namespace veyrun
