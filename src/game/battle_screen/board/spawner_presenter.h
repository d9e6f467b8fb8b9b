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

    void UpdateDisplay(const HexList& hexes);
    /// Its light goes out and it turns to stone.
    void BeginDestroy();

private:
    struct Marker {
        HexCoords Coords;
        Node* View;
    };

    ModelNode& _model;
    std::vector<Marker> _active;
};

} // namespace veyrun
