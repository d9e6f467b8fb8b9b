#pragma once

#include "core/battle/board/board_manager.h"
#include "core/battle/board/hex_list.h"
#include "engine/render/world/drawables.h"
#include "game/ui/theme.h"

#include <vector>

namespace veyrun {

/// The tiles over a spawner that tell what it brings next.
class SpawnerPredictionPresenter final : public Widget {
public:
    SpawnerPredictionPresenter();

    void Show(std::string_view picture, int count);
    /// The tiles swell and vanish as their units arrive.
    void TriggerSpawnAnimations();
};

/// A spawner in the world, with a marker on each hex that its next units will take.
class SpawnerPresenter final : public Node {
public:
    SpawnerPresenter(SpawnerHandle spawner, HexCoords coords, std::string_view model,
                     SpawnerPredictionPresenter& prediction);

    const SpawnerHandle Spawner;
    const HexCoords Coords;
    SpawnerPredictionPresenter& Prediction;

    /// Puts the markers on the hexes, slot by slot in their order; none when the spawn of this round brings no unit.
    void UpdateDisplay(const HexList& hexes);
    /// Turns it to stone over `SpawnerStonificationTime`, and its heart shrinks away. The markers stay.
    void Stonificate();
    /// The heart shrinks away, over `_sphereDestroyTime`.
    void BeginDestroy();

    static constexpr float SpawnerStonificationTime = 1.2f;
    int MarkerCount() const { return int(_active.size()); }
    const Node* MarkerAt(size_t slot) const { return _active.at(slot).View; }

private:
    struct Marker {
        HexCoords Coords;
        Node* View;
    };

    void Update() override;
    Node& AddMarker(HexCoords hex);

    ModelNode& _model;
    /// What shrinks away at the end: the model's glowing heart.
    std::vector<Handle<Node>> _objectToHideOnDestroy;
    bool _destroying = false;
    double _destroyStart = 0;
    float _sphereDestroyTime = 0.8f;
    std::vector<Marker> _active;
};

} // namespace veyrun
