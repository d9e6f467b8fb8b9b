#pragma once

#include "base/random.h"
#include "core/run/map/roguelike_map.h"

namespace veyrun {

struct MapGenConfig;
struct RoguelikeRunState;

/// Turns seeds into chapters. The order of the draws is part of what a seed means.
namespace MapGenerator {

/// Which unlock battles a chapter may hold; it gets one at most.
struct UnlockNodes {
    bool Allowed = false;
    bool Vuzo = false;
    bool Pathfinder = false;
};

/// A map with its chapters' seeds and no chapter yet.
RoguelikeMap Generate(const MapGenConfig& config, Random& rng);

RoguelikeMap::Chapter GenerateChapter(WorldId world, int chapterIdx, UnlockNodes unlocks, Random& rng);
RoguelikeMap::Chapter GenerateFinalChapter(Random& rng);

/// Chooses the level or event of a node of the current chapter, unless it has one, avoiding those already met.
void GenerateNodeConfig(RoguelikeRunState& run, int node);

} // namespace MapGenerator
} // namespace veyrun
