/*
 * Builds the chapter at CurrentChapterIdx from its stored seed and works out where the player may
 * go in it. Generation replaces CurrentChapter and puts the player before its first node. From
 * then on CurrentNodeIdx, CompletedNodes and the edges decide what FindAvailableNodes offers, and
 * CanEnter builds on that answer.
 */
#include "core/run/map/roguelike_map.h"

#include "core/data/game_constants.h"
#include "core/data/specific_references.h"
#include "core/run/map/map_generator.h"
#include "core/save/player_profile.h"
#include "core/util/arrays.h"

namespace veyrun {

std::vector<int> RoguelikeMap::Chapter::NodesOfStep(int step) const {
    std::vector<int> nodes;
    for (int node = 0; node < NodeCount(); ++node)
        if (Nodes.StepIdx[node] == step) nodes.push_back(node);
    return nodes;
}

void RoguelikeMap::Chapter::SetBattle(int node, LevelId level, BattleType type) {
    // The count before the push is the index that the new entry gets: with two battles stored, the
    // node gets 2.
    Nodes.ConfigIdx[node] = Count(Battles.LevelData);
    Battles.LevelData.push_back(level);
    Battles.LevelType.push_back(type);
}

void RoguelikeMap::GenerateNewChapter(WorldId world) {
    // The final chapter's index is one past the last seed, so it must branch off before
    // ChapterSeeds.at, which would throw.
    if (CurrentChapterIsFinal()) {
        Random rng(FinalChapterSeed);
        CurrentChapter = MapGenerator::GenerateFinalChapter(rng);
    } else {
        const PlayerProfile& profile = PlayerProfile::Current();
        const MapGenerator::UnlockNodes unlocks{
            .Allowed = !GuideUnlockVisited,
            .Vuzo = profile.HighestCompletedChapter > 2 && !profile.VuzoUnlocked,
            .Pathfinder = profile.CalcTalentScore() >= Config::Achievements::PathfinderUnlockRequirement &&
                          !Contains(profile.UnlockedGuides, SpecificReferences::Load().Guides.Pathfinder),
        };
        Random rng(ChapterSeeds.at(CurrentChapterIdx));
        CurrentChapter = MapGenerator::GenerateChapter(world, CurrentChapterIdx, unlocks, rng);
    }
    // Node indices belong to one chapter, so the old one would point into the new graph.
    CurrentNodeIdx = -1;
    CurrentChapterAnimationShown = false;
}

std::vector<int> RoguelikeMap::FindAvailableNodes() const {
    if (!CanMoveOn()) return {};
    // Tested before AnyNodeAvailableInStep, so a new chapter starts at step 0 even when that is
    // set.
    if (CurrentNodeIdx < 0) return CurrentChapter.NodesOfStep(0);
    if (AnyNodeAvailableInStep) return CurrentChapter.NodesOfStep(*AnyNodeAvailableInStep);
    std::vector<int> nodes;
    for (const auto [from, to] : CurrentChapter.Edges)
        if (from == CurrentNodeIdx) nodes.push_back(to);
    std::ranges::sort(nodes);
    return nodes;
}

bool RoguelikeMap::CanEnter(int node) const {
    return CanMoveOn() ? Contains(FindAvailableNodes(), node) : node == CurrentNodeIdx;
}

} // namespace veyrun
