/// What the profile screen asks of its tabs, and the shape that two of them share.
#pragma once

#include "game/ui/gamepad/gamepad_input.h"
#include "game/ui/gamepad/navigation.h"
#include "game/ui/theme.h"

namespace veyrun {

class MirelButton;
class TabPanel;
class UISceneController;

class ProfileTab : public Widget {
public:
    using Widget::Widget;

    /// The tab has become current.
    virtual void Show() {}
    virtual bool HandleEscape() { return false; }
    virtual GamepadNavigationNode* DefaultNavigationNode() = 0;
    virtual void UpdateGamepadInput(GamepadInputActions& input) = 0;
};

/// A tab with tabs of its own, each a grid. Moving the focus off the side of a grid turns to the next.
class TabbedGrids : public ProfileTab {
public:
    void UpdateGamepadInput(GamepadInputActions& input) override;

protected:
    explicit TabbedGrids(UISceneController& controller);
    /// Links a grid's leaves to each other and to the sides.
    void ConnectGrid(const GamepadNavigation::Nodes& leaves, int columns);

    UISceneController& _controller;
    TabPanel& _tabs;

private:
    MirelButton& AddEdge(bool left);

    MirelButton& _moveLeftNode;
    MirelButton& _moveRightNode;
};

} // namespace veyrun
