/*
 * Checks the generation of chapters and the rules for moving through them. The generation tests
 * build chapters from seeds, with the shipped settings or with small broken ones, and examine the
 * graph: node types, edges, steps and positions. The movement tests use the map of the current
 * run, where a node is entered first and has to be completed before its successors open. Some
 * settings are edited in the fixture's data and must be in place before the chapter is generated.
 */
#include "core/run/map/chapter_layout.h"
#include "core/run/map/map_generator.h"
#include "core/run/map/tutorial_run.h"
#include "core/save/player_profile.h"
#include "support/base/log_capture.h"
#include "support/core/shipped_battle.h"
#include "support/core/test_run.h"

#include <gmock/gmock.h>

#include <cmath>

namespace veyrun {
namespace {

using namespace MapGenerator;
using enum MapNodeType;
using MapTest = RunTest;

Chapter ChapterOfSeed(uint32_t seed, UnlockNodes unlocks = {}, int chapterIdx = 0) {
    // The product wraps at 32 bits and spreads small neighbouring seeds far apart, so consecutive
    // chapters do not start from similar generator states.
    Random rng(seed * 2654435761u);
    return GenerateChapter({}, chapterIdx, unlocks, rng);
}

/// As they are drawn, after the layout has been relaxed.
bool Cross(const Chapter& chapter, RoguelikeMap::Edge first, RoguelikeMap::Edge second) {
    const auto& at = chapter.Nodes.Position;
    // The cross products have opposite signs when the two ends lie on different sides of the line.
    // For the line (0,0) to (2,2) and the ends (0,2) and (2,0) they are 4 and -4, so the product
    // is negative. A shared node gives 0, which does not count, so edges that meet in a node and
    // an edge compared with itself are no crossing.
    const auto separates = [&](RoguelikeMap::Edge line, RoguelikeMap::Edge ends) {
        const Vector2 along = at[line.To] - at[line.From], a = at[ends.From] - at[line.From],
                      b = at[ends.To] - at[line.From];
        return (along.x * a.y - along.y * a.x) * (along.x * b.y - along.y * b.x) < 0;
    };
    // One test alone is not enough: a segment can separate the ends of another that lies beyond
    // its own end.
    return separates(first, second) && separates(second, first);
}

void ExpectWellFormed(const Chapter& chapter, const MapGenConfig& config) {
    const auto& types = chapter.Nodes.Type;
    OrderedSet<int> onSomePath;
    for (const auto& path : CreatePathsLookup(chapter)) {
        // The limits hold for each path and not for the chapter, which may contain more of a type
        // on separate branches.
        for (const MapNodeType limited : {BattleElite, Refuge, Event})
            EXPECT_LE(std::ranges::count_if(path, [&](int node) { return types[node] == limited; }),
                      config.NodePerPathLimits.Get(limited));
        for (const int node : path)
            onSomePath.Add(node);
    }
    // The set gathers the nodes of all paths, so the sizes agree only if no node is left off them.
    EXPECT_EQ(Count(onSomePath), chapter.NodeCount());
    EXPECT_EQ(types.back(), Boss);

    for (const auto [from, to] : chapter.Edges) {
        // Types are flags so that they can be combined into masks, but a node has exactly one. The
        // cast is needed because has_single_bit accepts unsigned types only.
        EXPECT_TRUE(std::has_single_bit(unsigned(types[from])));
        EXPECT_FALSE(types[from] == types[to] && HasAny(types[from], BattleElite | Refuge | Event));
        EXPECT_FALSE(chapter.Nodes.StepIdx[from] < config.FirstEliteAndRefugeStep &&
                     HasAny(types[from], BattleElite | Refuge));
        for (const auto other : chapter.Edges)
            EXPECT_FALSE(Cross(chapter, {from, to}, other))
                << from << "-" << to << " and " << other.From << "-" << other.To;
    }
}

TEST(ShippedMaps, EveryChapterIsConnectedUncrossedAndWithinItsLimits) {
    const ScopedStaticData shipped(ShippedData());
    const ScopedProgress progress;
    const MapGenConfig& config = ShippedData().MapGeneration;
    // Stops after the first seed that fails, so the trace names one seed instead of repeating the
    // fault a thousand times.
    for (uint32_t seed = 1; seed <= 1000 && !HasFailure(); ++seed) {
        SCOPED_TRACE(seed);
        for (int chapter = 0; chapter < Count(config.Chapters); ++chapter)
            ExpectWellFormed(ChapterOfSeed(seed, {}, chapter), config);
    }
}

TEST_F(MapTest, DegenerateCurvesNeitherHangNorFloodTheMap) {
    MapGenConfig& config = Db.Data().MapGeneration;
    // A curve with one key has no second point to interpolate towards, and a count of 0 leaves no
    // elite to place. Generation must end all the same.
    config.Chapters[0].NodesPerStep = {{0, 2}};
    config.NodeChances.EliteCount = {{0, 0}};
    const Chapter chapter = ChapterOfSeed(1);
    EXPECT_EQ(chapter.NodeCount(), 17);
    EXPECT_FALSE(Contains(chapter.Nodes.Type, BattleElite));
}

TEST_F(MapTest, ARowHasANodeWhateverItsCurveSays) {
    MapGenConfig::ChapterConfig config{.Steps = 4};
    Random rng(3);
    for (const float count : {0.0f, -2.0f}) {
        config.NodesPerStep = {{0, count}};
        // Four steps give five rows. A count of zero or below is raised to 1, because an empty row
        // would break the way through the chapter.
        EXPECT_EQ(GenerateNodeCounts(config, rng), std::vector(5, 1)) << count;
    }
}

TEST_F(MapTest, NodesOnOneSpotDoNotThrowTheLayoutOut) {
    Random rng(1);
    Chapter chapter = GenerateNodePositions({}, std::array{1, 2, 1}, rng);
    // The rows number the nodes 0, then 1 and 2, then 3. Putting 2 on top of 1 makes their
    // distance zero, and dividing by it would give values that are not finite and spread to other
    // nodes with each step.
    chapter.Nodes.Position[2] = chapter.Nodes.Position[1];
    chapter.Edges = {{0, 1}, {0, 2}, {1, 3}, {2, 3}};
    RelaxEdges(chapter, {.RelaxationSteps = 3, .RelaxationForce = 0.1f, .RelaxationRepellance = 0.2f}, rng);
    for (const Vector2 at : chapter.Nodes.Position)
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
}

TEST_F(MapTest, TheFinalChapterHasAWorldEvenIfNoneCanBeDrawn) {
    // The selector behind those of the regular chapters belongs to the final one. A single weight
    // of 0 makes its draw fail, and the chapter falls back to world 0.
    Db.Data().Worlds.ChapterWorldSelectors.at(Db.Data().MapGeneration.Chapters.size()) = {0.0f};
    Random rng(1);
    const LogCapture log;
    EXPECT_EQ(GenerateFinalChapter(rng).World, WorldId(0));
    EXPECT_TRUE(log.Contains("Error sampling from a weighted distribution"));
}

TEST_F(MapTest, AChapterGetsTheMostUrgentUnlockBattle) {
    // The unlocks compete for one battle: Vuzo comes before the guide, and the pathfinder gets its
    // turn once the guide is unlocked.
    EXPECT_TRUE(Contains(ChapterOfSeed(1, {true, true, true}).Nodes.Type, VuzoUnlock));
    EXPECT_TRUE(Contains(ChapterOfSeed(1, {true, false, true}).Nodes.Type, GuideUnlock));
    PlayerProfile::Current().UnlockGuide({});
    EXPECT_TRUE(Contains(ChapterOfSeed(1, {true, false, true}).Nodes.Type, PathfinderUnlock));
    // With the first flag off the other two have no effect.
    EXPECT_TRUE(ChapterOfSeed(1, {false, true, true}).Battles.LevelData.empty());
}

TEST_F(MapTest, NodeContentsAreDrawnOnceAndAvoidWhatIsTooHard) {
    StandOn(Event);
    GenerateNodeConfig(Run(), 0);
    const Chapter& chapter = Run().Map.CurrentChapter;
    // The extra call must not add a second config. The drawn event has left AllowedEvents, so it
    // cannot be drawn again in this run.
    ASSERT_EQ(chapter.EventConfigs.size(), 1u);
    EXPECT_FALSE(Run().AllowedEvents.Contains(chapter.EventAt(0)));

    const LevelId simple = Db.Data().Levels.Add({.StringId = "simple", .IsInSimpleMode = true});
    Db.Data().Worlds.PlaceLevel(simple, BattleType::Elite, &Db.Edit(WorldId{}), 0.001f, 0.001f);
    StandOn(BattleElite, 1);
    EXPECT_EQ(Run().BattleToPrepare->Level, simple);
}

TEST_F(MapTest, OnlyTheSuccessorsOfAFinishedNodeCanBeEntered) {
    RoguelikeMap& map = Run().Map;
    EXPECT_EQ(map.FindAvailableNodes(), map.CurrentChapter.NodesOfStep(0));
    StandOn(Refuge);
    // An unfinished node blocks the way on but can itself be entered again.
    EXPECT_TRUE(map.FindAvailableNodes().empty());
    EXPECT_TRUE(map.CanEnter(0));
    Run().CompleteCurrentNode();
    // Once node 0 is completed, the nodes that can be entered are exactly those an edge leads to
    // from it.
    for (int node = 0; node < map.CurrentChapter.NodeCount(); ++node)
        EXPECT_EQ(map.CanEnter(node), Contains(map.CurrentChapter.Edges, RoguelikeMap::Edge{0, node}));

    // The command sets the edges aside and opens the whole next step. This lasts for one move, and
    // choosing a world ends it too; otherwise the stored step would carry over into the new
    // chapter.
    Queue("set_next_level_chosen();");
    Run().ProcessCommands();
    ASSERT_EQ(map.FindAvailableNodes(), map.CurrentChapter.NodesOfStep(1));
    Run().MoveToNode(map.FindAvailableNodes().back());
    EXPECT_FALSE(map.AnyNodeAvailableInStep);
    map.AnyNodeAvailableInStep = 2;
    Run().SelectWorld({});
    EXPECT_FALSE(map.AnyNodeAvailableInStep);
}

TEST_F(MapTest, TheTutorialMapIsOneFixedPath) {
    const Chapter chapter = TutorialRun::GenerateMap().CurrentChapter;
    EXPECT_THAT(CreatePathsLookup(chapter), testing::ElementsAre(std::vector{0, 1, 2, 3, 4, 5, 6, 7}));
    // The two maps are generated separately, so equal seeds show that the tutorial does not vary.
    EXPECT_EQ(chapter.Nodes.RngSeed, TutorialRun::GenerateMap().CurrentChapter.Nodes.RngSeed);
    // Whatever the relaxation did, the sixth step sits halfway between its neighbours.
    const auto& at = chapter.Nodes.Position;
    EXPECT_EQ(at[6].y, (at[5].y + at[7].y) / 2);
    // Each node has its content from the start, and nothing is left to draw on entering.
    EXPECT_THAT(chapter.Nodes.ConfigIdx, testing::Each(testing::Ge(0)));
}

} // namespace
} // namespace veyrun
