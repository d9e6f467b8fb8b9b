#pragma once

#include "core/data/map_gen_config.h"
#include "core/run/map/map_generator.h"

#include <span>

/// The stages that build a chapter, in the order in which they are taken.
namespace veyrun::MapGenerator {

using Chapter = RoguelikeMap::Chapter;

/// The number of nodes in each step; the last step has one.
std::vector<int> GenerateNodeCounts(const MapGenConfig::ChapterConfig& config, Random& rng);

/// A chapter of unconnected, untyped nodes in jittered rows.
Chapter GenerateNodePositions(const MapGenConfig::LayoutParams& layout, std::span<const int> counts, Random& rng);

/// Links every node to its nearest neighbours above and below, and adds further edges that cross none.
void GenerateEdges(Chapter& chapter, float connectivity, Random& rng);

/// Lets edges pull and nodes repel, so that the map looks grown rather than ruled.
void RelaxEdges(Chapter& chapter, const MapGenConfig::LayoutParams& layout, Random& rng);

/// Every way from the first step to the last node.
std::vector<std::vector<int>> CreatePathsLookup(const Chapter& chapter);

void PickNodeTypes(Chapter& chapter, const MapGenConfig& config, UnlockNodes unlocks, Random& rng);

/// One seed for each node, in node order, each the next draw.
void DrawNodeSeeds(Chapter& chapter, Random& rng);

} // namespace veyrun::MapGenerator
