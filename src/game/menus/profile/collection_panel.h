/// Every item of the game by kind: those that the profile has unlocked, then a placeholder for each of the others.
#pragma once

#include "game/menus/profile/profile_tab.h"
#include "game/ui/display_array.h"

namespace veyrun {

namespace engine {
class ScrollView;
}
class InventoryItemButton;

class CollectionPanel final : public TabbedGrids {
public:
    enum class Tab { Orbs, Enhancements, Units, Spells };

    explicit CollectionPanel(UISceneController& controller);

    void Show() override { FillGrid(); }
    GamepadNavigationNode* DefaultNavigationNode() override { return EntryNode(false); }

private:
    void FillGrid();
    GamepadNavigationNode* EntryNode(bool left);

    ScrollView& _scrollView;
    DisplayArray<InventoryItemButton> _displays;
    Label& _clickForDetailsText;
    Widget& _detailsAnchor;
    /// Holds the focus when no tile can.
    GamepadNavigationLeaf& _middleNode;
    /// Of the unlocked items' tiles.
    GamepadNavigation::Nodes _leaves;
};

} // namespace veyrun
