/*
 * Turns the inner tabs of a grid tab in two ways: by two gamepad buttons, and by invisible edge
 * nodes that the focus reaches when it leaves a grid sideways.
 */
#include "game/menus/profile/profile_tab.h"

#include "game/ui/controls/tab_panel.h"

namespace veyrun {

TabbedGrids::TabbedGrids(UISceneController& controller)
    : ProfileTab(Column(20)), _controller(controller),
      _tabs(Add<TabPanel>("InnerTabs", ButtonType::SecondaryConfirm, ButtonType::Special)),
      _moveLeftNode(AddEdge(true)), _moveRightNode(AddEdge(false)) {}

MirelButton& TabbedGrids::AddEdge(bool left) {
    auto& edge = Add<MirelButton>(left ? "MoveLeft" : "MoveRight", At(left ? Anchor::Left : Anchor::Right).Sized(0));
    return edge.Init(0, {}, [this, left](int) { _tabs.Turn(left); });
}

void TabbedGrids::ConnectGrid(const GamepadNavigation::Nodes& leaves, int columns) {
    GamepadNavigation::ConnectGrid(leaves, columns);
    for (GamepadNavigationNode* leaf : leaves) {
        // Runs after the grid is linked, so a leaf with a neighbour on this side keeps it, and one
        // without leads to the edge.
        if (!leaf->Left) leaf->Left = _moveLeftNode.Leaf();
        if (!leaf->Right) leaf->Right = _moveRightNode.Leaf();
    }
}

void TabbedGrids::UpdateGamepadInput(GamepadInputActions& input) {
    _tabs.UpdateGamepadInput(input.SecondaryConfirm, input.Special);
}

} // namespace veyrun
