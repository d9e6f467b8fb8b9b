/// Every item of the game by kind: those that the profile has unlocked, then a placeholder for each of the others.
#pragma once

#include "core/data/ids.h"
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
    void OnMouseEnter(int idx);
    void OnMouseExit(int idx);

    ScrollView& _scrollView;
    DisplayArray<InventoryItemButton> _displays;
    Label& _clickForDetailsText;
    Widget& _detailsAnchor;
    /// Holds the focus when no tile can.
    GamepadNavigationLeaf& _middleNode;
    /// Of the unlocked items' tiles.
    GamepadNavigation::Nodes _leaves;
    /// The unlocked items, in tile order.
    std::vector<ItemId> _displayedItems;
    /// Tiles in use, placeholders included.
    int _displaysCount = 0;
    /// The tile last scrolled to.
    int _prevIdx = 0;
};

} // namespace veyrun
