/// A draggable tile for one upgrade orb: it shows the orb with its name and tells the screen which orb is handled.
#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "game/ui/theme.h"

namespace veyrun {

class HexButton;
class InventoryItemButton;
struct OrbInstance;

/// Lives on an orb's `InventoryItemButton`.
class UpgradeOrbsPresenter : public Component {
public:
    /// Receives the orb's index and where the drag's trail starts.
    using BeginDragCallback = std::function<void(int orbIdx, Widget& trailStart)>;
    using OrbCallback = std::function<void(int orbIdx)>;

    /// The presenter of the tile, added on first use.
    static UpgradeOrbsPresenter& Of(InventoryItemButton& tile);

    /// Where a drag's trail starts; the tile's hexagon when unset.
    Handle<Widget> TrailReferencePoint;

    /// `onClick` is for screens that also begin a drag by a click or the gamepad's confirm.
    void Display(const OrbInstance& upgradeOrb, int i, BeginDragCallback onBeginDrag, OrbCallback onEndDrag,
                 OrbCallback onOrbMouseEnter, OrbCallback onOrbMouseExit, OrbCallback onClick = {});
    int OrbIdx() const { return _orbIdx; }

private:
    InventoryItemButton& Tile() const;

    int _orbIdx = 0;
    BeginDragCallback _onBeginDrag;
    OrbCallback _onEndDrag, _onMouseEnter, _onMouseExit, _onClick;
};

} // namespace veyrun
