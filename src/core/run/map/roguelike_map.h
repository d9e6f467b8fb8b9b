#pragma once

#include "base/ordered_set.h"
#include "base/vectors.h"
#include "core/data/battle_type.h"
#include "core/data/ids.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace veyrun {

/// A run's chapters and the player's place in them. Only the current chapter exists; the others are seeds.
struct RoguelikeMap {
    /// From a node of one step to a node of the next.
    struct Edge {
        int From = 0;
        int To = 0;

        bool operator==(const Edge&) const = default;
    };

    /// A layered graph whose nodes are numbered step by step; the last step is the boss alone.
    struct Chapter {
        /// Parallel lists, by node.
        struct NodeData {
            /// One unit between neighbours and between steps; steps run downwards from y = 0.
            std::vector<Vector2> Position;
            std::vector<MapNodeType> Type;
            /// A position in `Battles` or `EventConfigs`; -1 until the node is first entered, and for refuges.
            std::vector<int> ConfigIdx;
            std::vector<int> StepIdx;
            std::vector<uint32_t> RngSeed;
        };

        /// Parallel lists.
        struct BattleData {
            std::vector<BattleType> LevelType;
            std::vector<LevelId> LevelData;
        };

        NodeData Nodes;
        BattleData Battles;
        OrderedSet<int> CompletedNodes;
        std::vector<EventId> EventConfigs;
        std::vector<Edge> Edges;
        WorldId World;
        int TotalSteps = 0;

        int NodeCount() const { return static_cast<int>(Nodes.Position.size()); }
        int FinalNode() const { return NodeCount() - 1; }
        WorldPartId GetWorldPart(int node) const { return {World, Nodes.StepIdx[node] >= TotalSteps / 2}; }
        std::vector<int> NodesOfStep(int step) const;

        /// Of a node that has been entered.
        LevelId LevelAt(int node) const { return Battles.LevelData[Nodes.ConfigIdx[node]]; }
        BattleType BattleTypeAt(int node) const { return Battles.LevelType[Nodes.ConfigIdx[node]]; }
        EventId EventAt(int node) const { return EventConfigs[Nodes.ConfigIdx[node]]; }

        void SetBattle(int node, LevelId level, BattleType type);
    };

    std::vector<uint32_t> ChapterSeeds;
    uint32_t FinalChapterSeed = 0;
    Chapter CurrentChapter;
    bool CurrentChapterAnimationShown = false;
    /// An unlock node was won in this run, so later chapters have none.
    bool GuideUnlockVisited = false;
    /// -1 before the first chapter.
    int CurrentChapterIdx = -1;
    /// -1 before the first node of a chapter.
    int CurrentNodeIdx = -1;
    /// When set, the player may go to any node of this step, whatever the edges.
    std::optional<int> AnyNodeAvailableInStep;

    int ChapterCount() const { return static_cast<int>(ChapterSeeds.size()); }
    bool CurrentChapterIsFinal() const { return CurrentChapterIdx == ChapterCount(); }
    MapNodeType CurrentNodeType() const { return CurrentChapter.Nodes.Type[CurrentNodeIdx]; }
    uint32_t CurrentNodeSeed() const { return CurrentChapter.Nodes.RngSeed[CurrentNodeIdx]; }

    /// Builds the chapter at `CurrentChapterIdx`. The final chapter chooses its own world.
    void GenerateNewChapter(WorldId world);

    /// Whether the player is done with the current node, or has not entered one yet.
    bool CanMoveOn() const { return CurrentNodeIdx < 0 || CurrentChapter.CompletedNodes.Contains(CurrentNodeIdx); }
    /// The nodes that the player may move on to, in ascending order; none while the current one is unfinished.
    std::vector<int> FindAvailableNodes() const;
    /// An available node, or the unfinished current one.
    bool CanEnter(int node) const;
};

} // namespace veyrun
