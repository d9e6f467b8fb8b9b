#include "game/menus/profile/collection_panel.h"

#include "base/log.h"
#include "core/data/static_data.h"
#include "core/run/inventory/inventory_item.h"
#include "core/save/player_profile.h"
#include "engine/canvas/scroll_view.h"
#include "game/menus/menu_widgets.h"
#include "game/menus/shared_menus.h"
#include "game/ui/controls/tab_panel.h"
#include "game/ui/ui_scene_controller.h"
#include "game/ui/ui_utility.h"

namespace veyrun {
namespace {

constexpr int ItemsPerRow = 6;
/// Kept free on the right, so that an item's details cover no other.
constexpr float DetailsRoom = 420;
constexpr float TileHeight = 156;
/// The grid pages by this many rows as the focus or the pointer moves over it.
constexpr int VisibleRows = 3;
/// A position in no run's deck, so that a tile looks up no upgrades.
constexpr int NotInDeck = -3;

using Tab = CollectionPanel::Tab;

bool BelongsTo(Tab tab, ItemId item) {
    switch (tab) {
    case Tab::Orbs: return item.IsOrb() && !(*item.AsOrb())->IsLumiGlobe();
    case Tab::Enhancements: return item.IsEnhancement();
    case Tab::Units: return item.IsUnit() && (*item.AsUnit())->Tier == UnitTier::Basic;
    case Tab::Spells: return item.IsSpell() && !(*item.AsSpell())->IsUpgraded;
    }
    return false;
}

struct Holdings {
    /// Each card is followed by its upgrades.
    std::vector<ItemId> Unlocked;
    /// Locked items that must be found, and those that a level brings.
    size_t Unknown = 0, Unlockable = 0;
};

Holdings HoldingsOf(Tab tab) {
    const StaticData& data = StaticData::Load();
    Holdings holdings;
    for (const ItemId item : data.Loot.AllItems) {
        if (!BelongsTo(tab, item)) continue;
        if (!PlayerProfile::Current().IsUnlocked(item)) {
            ++(data.Items.IsUnlockable(item) ? holdings.Unlockable : holdings.Unknown);
            continue;
        }
        holdings.Unlocked.push_back(item);
        if (const auto card = item.AsCard(); card && data.CardUpgrades.CanBeUpgraded(*card))
            std::ranges::copy(data.CardUpgrades.GetUpgradeOptions(*card), std::back_inserter(holdings.Unlocked));
    }
    return holdings;
}

} // namespace

CollectionPanel::CollectionPanel(UISceneController& controller)
    : TabbedGrids(controller),
      _scrollView(Add<ScrollView>("Items", Grow().Margins({0, 0, DetailsRoom, 0}),
                                  Grid(ItemsPerRow, {Auto, TileHeight}, {16, 24}).Padded({12, 16, 28, 24}))),
      _displays(_scrollView.Content, "Item", TileHeight),
      _clickForDetailsText(Add<Label>("Hint", Margins({0, 0, DetailsRoom, 0}), UiTerm("UI_collection_hint"),
                                      theme::Quiet.Italicized().Centered())),
      _detailsAnchor(Add("DetailsAnchor", At(Anchor::TopRight, {24, 200}).Sized(0))),
      _middleNode(_scrollView.AddComponent<GamepadNavigationLeaf>()) {
    _scrollView.AddComponent<ScrollsByRows>();
    _middleNode.AlwaysSelectable = true;
    ConnectGrid({&_middleNode}, 1);
    for (const char* caption :
         {"UI_collection_orbs", "UI_collection_enhancements", "UI_collection_units", "UI_collection_spells"})
        _tabs.AddTab(UiTerm(caption));
    _tabs.Init([this](int, bool left) {
        // The tile that has the focus may be about to show something else.
        _controller.TryMoveToNode(&_middleNode);
        MenuDetails::Beside(_detailsAnchor).Hide();
        FillGrid();
        _controller.TryMoveToNode(EntryNode(left));
    });
}

void CollectionPanel::FillGrid() {
    const auto tab = Tab(_tabs.CurrentTab());
    Holdings holdings = HoldingsOf(tab);
    _clickForDetailsText.SetActive(tab == Tab::Units || tab == Tab::Spells);

    _displayedItems = std::move(holdings.Unlocked);
    _displaysCount = int(_displayedItems.size() + holdings.Unknown + holdings.Unlockable);
    auto next = _displays.PrepareDisplays(size_t(_displaysCount)).begin();
    _leaves.clear();
    for (size_t idx = 0; idx < _displayedItems.size(); ++idx) {
        InventoryItemButton& tile = **next++;
        tile.ShowInventoryItem(
            ItemInstance(_displayedItems[idx], NotInDeck), int(idx), HexStatus::Available,
            {.OnMouseEnter = [this](int i) { OnMouseEnter(i); }, .OnMouseExit = [this](int i) { OnMouseExit(i); }});
        _leaves.push_back(&tile.Leaf());
    }
    for (size_t i = 0; i < holdings.Unknown; ++i)
        (*next++)->ShowUnknown();
    for (size_t i = 0; i < holdings.Unlockable; ++i)
        (*next++)->ShowUnlockable();

    ConnectGrid(_leaves, ItemsPerRow);
    LayOutNow();
    _scrollView.JumpTo(0);
}

void CollectionPanel::OnMouseEnter(int idx) {
    const ItemId item = _displayedItems.at(size_t(idx));
    if (!item.IsCard() && !item.IsOrb() && !item.IsEnhancement()) return LogError("Invalid item type to show");
    MenuDetails::Beside(_detailsAnchor).DisplayItem(ItemInstance(item, NotInDeck), MenuFactions());
    // Only the gamepad's focus turns the pages. The view shows more than three rows, so a page turned for the pointer
    // would bring another tile under it, which would turn the next page, until the grid ran to its end.
    if (UISceneController::InGamepadMode())
        UiUtility::EnsureElementVisibility(_scrollView, idx, _prevIdx, VisibleRows, _displaysCount);
    _prevIdx = idx;
}

void CollectionPanel::OnMouseExit(int) {
    MenuDetails::Leave(_detailsAnchor);
}

// A turn to the previous tab comes in from the right: at the end of the first row, wherever the grid ends it.
GamepadNavigationNode* CollectionPanel::EntryNode(bool left) {
    if (_leaves.empty()) return &_middleNode;
    return _leaves[left ? std::min(size_t(ItemsPerRow), _leaves.size()) - 1 : 0];
}

} // namespace veyrun
