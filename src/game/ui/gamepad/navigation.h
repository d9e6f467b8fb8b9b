#pragma once

#include <functional>
#include <span>
#include <vector>

#include "game/ui/gamepad/gamepad_input.h"
#include "game/ui/theme.h"

/// The graph over which the gamepad moves its focus. Nodes are components of widgets.
namespace veyrun {

class GamepadNavigationGroup;

enum class NavigationDirection { Left, Right, Up, Down };

class GamepadNavigationNode : public Component {
public:
    /// Lends its links to this node where the node's own lead nowhere.
    Handle<GamepadNavigationGroup> Group;
    Handle<GamepadNavigationNode> Left, Right, Up, Down;

    virtual bool Selectable() const = 0;

    /// The next selectable node that way, or null. It may be a group.
    virtual GamepadNavigationNode* GetNeighbor(NavigationDirection direction);
    GamepadNavigationNode* GetLeft() { return GetNeighbor(NavigationDirection::Left); }
    GamepadNavigationNode* GetRight() { return GetNeighbor(NavigationDirection::Right); }
    GamepadNavigationNode* GetUp() { return GetNeighbor(NavigationDirection::Up); }
    GamepadNavigationNode* GetDown() { return GetNeighbor(NavigationDirection::Down); }

    /// The centre of the node's widget on the canvas.
    glm::vec2 Position() const;

protected:
    // Override these to compute a link.
    virtual GamepadNavigationNode* GetLeftInternal() { return Left.Get(); }
    virtual GamepadNavigationNode* GetRightInternal() { return Right.Get(); }
    virtual GamepadNavigationNode* GetUpInternal() { return Up.Get(); }
    virtual GamepadNavigationNode* GetDownInternal() { return Down.Get(); }

private:
    GamepadNavigationNode* Link(NavigationDirection direction);
};

/// A control that can hold the focus.
class INavigable {
public:
    virtual bool NavigationSelectable() const = 0;
    virtual void OnGamepadSelected(bool selected) = 0;
    /// Whether the control acted on the button.
    virtual bool UpdateInput(GamepadButton& /*input*/) { return false; }
    /// True when the control uses the direction itself, so that the focus stays.
    virtual bool OnNavigate(NavigationDirection /*direction*/) { return false; }

protected:
    ~INavigable() = default;
};

/// Where the focus can rest. Buttons have one (`Leaf()`); add one to any other widget.
class GamepadNavigationLeaf : public GamepadNavigationNode {
public:
    explicit GamepadNavigationLeaf(INavigable* control = nullptr) : _control(control) {}

    /// Shown while the leaf has the focus.
    Handle<Node> SelectedHighlight;
    bool AlwaysSelectable = false;

    bool Selectable() const override;
    GamepadNavigationNode* GetNeighbor(NavigationDirection direction) override;
    /// Also scrolls the widget into view.
    void SetSelected(bool selected);
    bool UpdateInput(GamepadButton& action) { return _control && _control->UpdateInput(action); }

private:
    INavigable* _control;
};

/// A region of a screen: focus that arrives here goes on to one of its default options.
class GamepadNavigationGroup : public GamepadNavigationNode {
public:
    std::vector<Handle<GamepadNavigationNode>> DefaultOptions;
    bool SelectClosestWhenNavigating = false;
    /// Its members leave it only by links: where none leads, the focus stays, rather than go to the nearest leaf.
    bool KeepsToLinks = false;

    /// Makes the node a member and a default option.
    void Add(GamepadNavigationNode& node);

    bool Selectable() const override;
    virtual GamepadNavigationNode* GetDefault(glm::vec2 fromCanvasPosition);
};

/// Navigation without wiring: a leaf under this component's widget whose links lead nowhere moves to the nearest
/// selectable leaf in that direction under the same widget. Without default options, the default is the first leaf.
class AutoNavigation : public GamepadNavigationGroup {
public:
    bool Selectable() const override;
    GamepadNavigationNode* GetDefault(glm::vec2 fromCanvasPosition) override;
    GamepadNavigationNode* NearestLeaf(const GamepadNavigationLeaf& from, NavigationDirection direction) const;

private:
    std::vector<GamepadNavigationLeaf*> SelectableLeaves() const;
};

namespace GamepadNavigation {

using Nodes = std::vector<GamepadNavigationNode*>;

/// The leaves of a list of pointers to buttons, such as a `DisplayArray`'s active displays.
template <class Buttons>
Nodes LeavesOf(const Buttons& buttons) {
    Nodes leaves;
    for (const auto& button : buttons)
        leaves.push_back(&button->Leaf());
    return leaves;
}

void ClearConnections(const Nodes& nodes);
/// Links neighbours both ways and leaves the other two directions alone.
void ConnectRow(const Nodes& nodes);
void ConnectColumn(const Nodes& nodes);
/// Nodes with nothing below them link down to the last node.
void ConnectGrid(const Nodes& nodes, int perRow);
/// Links only the selectable nodes of a grid, closing the gaps.
void MargeSelectableLeafs(const Nodes& nodes, int perRow);
/// The entry that is not -1 nearest to `idx`, the lower one at equal distance; -1 when there is none.
int FindClosestSelectableIdx(std::span<const int> table, int idx);

} // namespace GamepadNavigation
} // namespace veyrun
