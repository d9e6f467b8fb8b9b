#pragma once

#include <string>
#include <vector>

#include "core/battle/board/bit_board.h"
#include "engine/render/world/drawables.h"

namespace veyrun {

/// The look of a world ("world:<name>"): its landscape and light, and what its boards are made of.
struct BattleSkin {
    static constexpr std::string_view Kind = "world";
    static BattleSkin Read(const engine::AssetBlock& block);

    /// A texture's address.
    std::string Backdrop;
    engine::Lighting Lighting;
    /// Their tops lie at y = 0. The first is the plain one.
    std::vector<engine::AssetHandle<engine::Model>> Stones;
    /// The rock that hangs under a stone at the board's edge.
    engine::AssetHandle<engine::Model> Keel;
    // Addresses of two models and an effect.
    std::string Obstacle;
    /// The obstacle's looks, of which each obstacle on a board takes one by chance; the first is `Obstacle`.
    std::vector<std::string> ObstacleMeshes;
    std::string Spawner;
    std::string EnviroParticles;
    /// A picture's address, laid over the whole view in front of the board; empty for none.
    std::string Foreground;
};

/// The centre of a hex in the world.
glm::vec3 HexPosition(HexCoords coords);

/// Adds a stone at the parent's origin; `variant` picks among the skin's stones and `sixths` turns it.
engine::ModelNode& AddStone(engine::Node& parent, const BattleSkin& skin, uint32_t variant, uint32_t sixths,
                            bool atEdge);
/// Whether one of the hex's neighbours is missing.
bool IsAtEdge(BitBoard hexes, HexCoords coords);
/// Adds a floating piece of board, for scenery.
engine::Node& AddIsland(engine::Node& parent, const BattleSkin& skin, BitBoard hexes);

} // namespace veyrun
