/*
 * Runs the stages that make a chapter and later fills in its nodes one at a time. Generate only
 * draws seeds; GenerateChapter and GenerateFinalChapter lay out nodes, edges and types and give
 * every node a seed of its own. GenerateNodeConfig uses that seed to choose an event or battle,
 * and takes into account what the run has already met. Within a chapter the stages share one
 * Random, so adding, dropping or moving a draw changes everything after it.
 */
#include "core/run/map/map_generator.h"

#include "base/log.h"
#include "core/data/static_data.h"
#include "core/run/map/chapter_layout.h"
#include "core/run/run_state.h"
#include "core/save/player_profile.h"

namespace veyrun::MapGenerator {
namespace {

using enum MapNodeType;

// Applies only in the chapter that the settings name. An override that matches no world is logged
// and gives a default WorldId, not the world passed in.
WorldId ApplyWorldOverride(WorldId world, int chapterIdx) {
    const StaticData& data = StaticData::Load();
    const LocalSettings& settings = data.LocalSettings;
    if (settings.WorldOverride.empty() || chapterIdx != settings.WorldOverrideInChapter) return world;
    const auto found = data.Worlds.TryFindById(settings.WorldOverride);
    if (!found) LogError("Override World {} not defined", settings.WorldOverride);
    return found.value_or(WorldId{});
}

// These types have one fixed level each, so no draw is needed; only the guide's depends on the
// world.
std::optional<LevelId> UnlockLevel(MapNodeType type, WorldId world) {
    switch (type) {
    case GuideUnlock: return world->GuideUnlockLevel;
    case VuzoUnlock: return SpecificReferences::Load().VuzoUnlockLevel;
    case PathfinderUnlock: return SpecificReferences::Load().PathfinderUnlockLevel;
    default: return std::nullopt;
    }
}

} // namespace

// Seeds are appended and later read by node index, so this must run once for a chapter, on an
// empty list. The constant is part of what a seed means: another value would change the contents
// of every node.
void DrawNodeSeeds(Chapter& chapter, Random& rng) {
    for (int node = 0; node < chapter.NodeCount(); ++node)
        chapter.Nodes.RngSeed.push_back(rng.NextUInt() ^ 0xF51E2038);
}

RoguelikeMap Generate(const MapGenConfig& config, Random& rng) {
    RoguelikeMap map;
    // One draw for each configured chapter, then one for the final chapter: three chapters take
    // four draws. Configuring another chapter therefore changes the final chapter's seed too.
    while (map.ChapterSeeds.size() < config.Chapters.size())
        map.ChapterSeeds.push_back(rng.NextUInt());
    map.FinalChapterSeed = rng.NextUInt();
    return map;
}

Chapter GenerateChapter(WorldId world, int chapterIdx, UnlockNodes unlocks, Random& rng) {
    const MapGenConfig& config = MapGenConfig::Load();
    const MapGenConfig::ChapterConfig& settings = config.Chapters.at(chapterIdx);
    const std::vector<int> counts = GenerateNodeCounts(settings, rng);
    Chapter chapter = GenerateNodePositions(config.Layout, counts, rng);
    // The world has to be set before the types are picked, because the choice of an unlock node
    // and its level both read it.
    chapter.World = ApplyWorldOverride(world, chapterIdx);
    GenerateEdges(chapter, settings.Connectivity, rng);
    RelaxEdges(chapter, config.Layout, rng);
    PickNodeTypes(chapter, config, unlocks, rng);
    for (int node = 0; node < chapter.NodeCount(); ++node)
        if (const auto level = UnlockLevel(chapter.Nodes.Type[node], chapter.World))
            chapter.SetBattle(node, *level, BattleType::Standard);
    DrawNodeSeeds(chapter, rng);
    return chapter;
}

Chapter GenerateFinalChapter(Random& rng) {
    const MapGenConfig& config = MapGenConfig::Load();
    // The final chapter's selector stands just after those of the ordinary chapters: with three of
    // them, at index 3.
    const int world = StaticData::Load().Worlds.ChapterWorldSelectors.at(config.Chapters.size()).Sample(rng);
    Chapter chapter = GenerateNodePositions(config.Layout, std::array{1, 1, 1}, rng);
    // A failed draw gives no world, and the chapter needs one to be played in.
    chapter.World = WorldId(std::max(world, 0));
    // Three rows of one node leave a single path, so the edges are written out. Relaxing then
    // moves only the middle node.
    chapter.Edges = {{0, 1}, {1, 2}};
    RelaxEdges(chapter, config.Layout, rng);
    chapter.Nodes.Type = {Event, Refuge, FinalBoss};
    DrawNodeSeeds(chapter, rng);
    return chapter;
}

void GenerateNodeConfig(RoguelikeRunState& run, int node) {
    Chapter& chapter = run.Map.CurrentChapter;
    // A second call changes nothing; without this test it would take another event out of the
    // run's pool.
    if (chapter.Nodes.ConfigIdx[node] != -1) return;
    const WorldData& worlds = StaticData::Load().Worlds;
    const WorldPart& part = chapter.GetWorldPart(node).Get();
    const MapNodeType type = chapter.Nodes.Type[node];
    // A generator of its own makes the node's draws independent of how many nodes were visited
    // before it. The result can still differ with the events and levels that the run has used up.
    Random rng(chapter.Nodes.RngSeed[node]);

    if (type == Event) {
        const EventId event = part.EventWeights.SampleFiltered(rng, run.AllowedEvents, worlds.Events);
        run.AllowedEvents.Remove(event);
        // The index is taken before the event is appended, so the first event gets 0. Types that
        // are neither events nor battles leave here with no config.
        chapter.Nodes.ConfigIdx[node] = Count(chapter.EventConfigs);
        chapter.EventConfigs.push_back(event);
    } else if (IsBattle(type)) {
        // A chapter that the player has never completed offers only its simpler levels.
        const bool simpleOnly = run.Map.CurrentChapterIdx >= PlayerProfile::Current().HighestCompletedChapter;
        const auto tooHard = [&](LevelId level) { return simpleOnly && !level->IsInSimpleMode; };
        const auto [weights, battleType] = part.GetBattleWeights(type);
        chapter.SetBattle(node, weights.SampleExcept(rng, run.LevelHistory, tooHard, worlds.GetBattles(battleType)),
                          battleType);
    }
}

} // namespace veyrun::MapGenerator
