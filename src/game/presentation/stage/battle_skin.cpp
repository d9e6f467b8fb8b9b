/*
 * Reads a world's description into a skin and builds pieces of board from it. Reading goes through
 * the block's lines in order, with later lines replacing what earlier ones set, and ends with a
 * check of what a world must have. An island takes each hex in turn, asks whether it lies at the
 * edge, and places a stone with a look drawn from a fixed random sequence.
 */
#include "game/presentation/stage/battle_skin.h"

#include "base/random.h"
#include "core/battle/board/terrain_data.h"
#include "engine/render/space.h"
#include "engine/render/staging/backdrop.h"
#include "engine/render/world/effect.h"

namespace veyrun {

using namespace engine;

BattleSkin BattleSkin::Read(const AssetBlock& block) {
    BattleSkin skin;
    for (const AssetLine* each : block.InheritedLines()) {
        const AssetLine& line = *each;
        if (line.Is("backdrop")) {
            skin.Lighting = RequireAsset<engine::Backdrop>(line[1])->Lighting;
            skin.Backdrop = fmt::format("backdrop:{}", line[1].Text);
        } else if (line.Is("stones")) {
            // A further line of stones replaces the list and does not add to it, so inherited
            // stones do not mix with a world's own.
            skin.Stones.clear();
            for (size_t i = 1; i < line.Count(); ++i)
                skin.Stones.push_back(RequireAsset<Model>(line[i]));
        } else if (line.Is("keel")) {
            skin.Keel = RequireAsset<Model>(line[1]);
        } else if (line.Is("obstacle")) {
            skin.Obstacle = AssetCatalog::Require(Model::Kind, line[1]).Name();
            // The list starts over with the obstacle itself: a line naming a, b and c makes a the
            // obstacle and a, b, c its looks.
            skin.ObstacleMeshes = {skin.Obstacle};
            for (size_t i = 2; i < line.Count(); ++i)
                skin.ObstacleMeshes.emplace_back(AssetCatalog::Require(Model::Kind, line[i]).Name());
        } else if (line.Is("spawner")) {
            skin.Spawner = AssetCatalog::Require(Model::Kind, line[1]).Name();
        } else if (line.Is("foreground")) {
            skin.Foreground = std::string(line[1].Text);
        } else if (line.Is("particles")) {
            skin.EnviroParticles = AssetCatalog::Require(Effect::Kind, line[1]).Name();
        } else {
            line.Fail(fmt::format("unknown word '{}'", line[0].Text));
        }
    }
    // Checked after the last line, so that inherited lines may supply either one.
    if (skin.Stones.empty() || skin.Backdrop.empty()) block.Header.Fail("a world needs a backdrop and stones");
    return skin;
}

glm::vec3 HexPosition(HexCoords coords) {
    return ToVec3(TerrainData::GetFieldPosition(coords));
}

ModelNode& AddStone(Node& parent, const BattleSkin& skin, uint32_t variant, uint32_t sixths, bool atEdge) {
    // The remainder makes any `variant` valid: 7 with three stones picks index 1. A skin without
    // stones gets a node with an empty model name.
    auto& stone = skin.Stones.empty() ? parent.Add<ModelNode>("Stone", "")
                                      : parent.Add<ModelNode>("Stone", skin.Stones[variant % skin.Stones.size()]);
    // Whole sixths of a turn keep the hexagonal outline in line with its neighbours.
    stone.Transform.Rotation = Yaw(float(sixths % 6) * 60);
    // The keel's height also follows `variant`, in five steps from 0.9 to 1.3: 7 gives 1.1.
    if (atEdge && skin.Keel)
        stone.Add<ModelNode>("Keel", skin.Keel).Transform.Scale.y = 0.9f + float(variant % 5) * 0.1f;
    return stone;
}

bool IsAtEdge(BitBoard hexes, HexCoords coords) {
    return std::ranges::any_of(AllDirections, [&](Direction way) { return !hexes[GetFieldInDirection(coords, way)]; });
}

Node& AddIsland(Node& parent, const BattleSkin& skin, BitBoard hexes) {
    Node& island = parent.Add("Island");
    // The fixed seed gives the same hexes the same island every time. Each stone takes three
    // draws, so adding or reordering one changes the stones that follow.
    Random random(0x51A7D3u);
    for (const HexCoords coords : hexes) {
        const auto variant = uint32_t(random.NextInt(1000));
        const auto sixths = uint32_t(random.NextInt(6));
        ModelNode& stone = AddStone(island, skin, variant, sixths, IsAtEdge(hexes, coords));
        stone.Transform.Position = HexPosition(coords);
        stone.Look.Tint = Color().Scaled(random.NextFloat(0.9f, 1));
    }
    return island;
}

} // namespace veyrun
