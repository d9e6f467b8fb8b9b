/*
 * Joins an orb to an item tile and passes the tile's pointer events on with the orb's index. `Of`
 * finds or adds the presenter, then `Display` stores the callbacks and hands the tile small
 * functions that read them back.
 */
#include "game/ui/items/upgrade_orbs_presenter.h"

#include "game/ui/items/inventory_item_button.h"

namespace veyrun {

UpgradeOrbsPresenter& UpgradeOrbsPresenter::Of(InventoryItemButton& tile) {
    auto* presenter = tile.Get<UpgradeOrbsPresenter>();
    return presenter ? *presenter : tile.AddComponent<UpgradeOrbsPresenter>();
}

InventoryItemButton& UpgradeOrbsPresenter::Tile() const {
    // The cast throws if the owner is not an `InventoryItemButton`.
    return dynamic_cast<InventoryItemButton&>(Owner());
}

void UpgradeOrbsPresenter::Display(const OrbInstance& upgradeOrb, int i, BeginDragCallback onBeginDrag,
                                   OrbCallback onEndDrag, OrbCallback onOrbMouseEnter, OrbCallback onOrbMouseExit,
                                   OrbCallback onClick) {
    _orbIdx = i;
    _onBeginDrag = std::move(onBeginDrag);
    _onEndDrag = std::move(onEndDrag);
    _onMouseEnter = std::move(onOrbMouseEnter);
    _onMouseExit = std::move(onOrbMouseExit);
    _onClick = std::move(onClick);
    // The tile's own name label takes the orb's name, and its hexagon the orb's glowing picture.
    HexButton::Callback click;
    // Tests the member, as the parameter has been moved from. Without a click handler the tile
    // receives an empty callback.
    if (_onClick) click = [this](int) { InvokeCopy(_onClick, _orbIdx); };
    Tile().ShowOrb(upgradeOrb, i, HexStatus::Available,
                   {.OnClick = std::move(click),
                    .OnMouseEnter = [this](int) { InvokeCopy(_onMouseEnter, _orbIdx); },
                    .OnMouseExit = [this](int) { InvokeCopy(_onMouseExit, _orbIdx); },
                    .OnBeginDrag =
                        [this](int) {
                            // Looked up when the drag begins, so `TrailReferencePoint` may be set
                            // after `Display`.
                            Widget& trail = TrailReferencePoint ? *TrailReferencePoint : Tile().Hex;
                            if (_onBeginDrag) _onBeginDrag(_orbIdx, trail);
                        },
                    .OnEndDrag = [this](int) { InvokeCopy(_onEndDrag, _orbIdx); }});
}

} // namespace veyrun
