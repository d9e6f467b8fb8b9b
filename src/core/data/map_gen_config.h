/*
 * Groups the settings of a run into plain nested records, which `Load` hands out as one constant
 * object. Node chances, path limits, layout and experience are held once for the whole run, while
 * steps, connectivity and battle loot belong to each chapter. Code that needs a battle's loot goes
 * from `GetChapterConfig` to that chapter's `GetLootFor`; both return references, so nothing is
 * copied.
 */
#pragma once

#include "base/curve.h"
#include "base/vectors.h"
#include "core/ai/ai_params.h"
#include "core/data/battle_type.h"
#include "core/data/deck_data.h"

#include <string>
#include <vector>

namespace veyrun {

/// The shape of a run: how each chapter's map is generated and what its battles pay.
struct MapGenConfig {
    // Encounters and battles have one fixed number each, whereas the other three are curves and so
    // can vary along their input.
    struct NodeChancesData {
        float Encounter = 0.0f;
        float Battle = 0.0f;
        Curve Event;
        Curve EliteCount;
        Curve RefugeCount;
    };

    struct NodeLimitPerPathData {
        int Encounter = 0;
        int Event = 0;
        int Refuge = 0;
        int Elite = 0;

        /// The most nodes of this type on one path through a chapter.
        int Get(MapNodeType type) const;
    };

    struct LayoutParams {
        Vector2 RandomDisplacement;
        float RowRandomHorizontalDisplacement = 0.0f;
        float LastNodeYOffset = 0.0f;
        float RelaxationSteps = 0.0f;
        float RelaxationForce = 0.0f;
        float RelaxationTurbulence = 0.0f;
        float RelaxationRepellance = 0.0f;
    };

    // The commands name their tables by text, so a name must match the `StringId` of a table
    // before it can be turned into a loot id.
    struct BattleLootDefinition {
        struct Command {
            /// A loot table's string id.
            std::string LootId;
            int ToSelect = 0;
            int NumOptions = 0;
        };

        std::vector<Command> Commands;
        int LumiRewardMin = 0;
        int LumiRewardMax = 0;
    };

    struct ChapterConfig {
        std::string DebugName;
        int Steps = 0;
        Curve NodesPerStep;
        float Connectivity = 0.0f;
        BattleLootDefinition EncounterBattle;
        BattleLootDefinition StandardBattle;
        BattleLootDefinition EliteBattle;
        BattleLootDefinition Boss;

        const BattleLootDefinition& GetLootFor(BattleType type) const;
    };

    struct ExpRewardsData {
        int VictoryStandard = 0;
        int VictoryEncounter = 0;
        int VictoryElite = 0;
        int VictoryBoss = 0;
        int VictoryFinalBoss = 0;
        int Event = 0;
        int Refuge = 0;

        int GetVictoryPoints(BattleType type) const;
    };

    NodeChancesData NodeChances;
    NodeLimitPerPathData NodePerPathLimits;
    LayoutParams Layout;
    // One setting covers both elites and refuges, so neither can be moved without the other.
    int FirstEliteAndRefugeStep = 2;
    std::vector<ChapterConfig> Chapters;
    // Kept outside `Chapters`, so a loop over that list does not reach it.
    ChapterConfig FinalChapter;
    ExpRewardsData ExpRewards;
    DeckData TutorialDeck;
    DeckData EmptyDeck;
    DeckData EmptyNeutralDeck;
    DeckData DebugPlayerDeck;
    AIConfig AIParameters;
    /// Parallel to `SpecificReferences::TutorialLevels`.
    std::vector<TutorialSetup> Tutorials;

    /// The settings of the installed database.
    static const MapGenConfig& Load();

    const ChapterConfig& GetChapterConfig(int chapter) const;
};

} // namespace veyrun
