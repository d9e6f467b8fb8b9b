#pragma once

/// The worlds that a run's chapters are set in, and the lists of events and levels that they draw from.

#include "core/data/battle_type.h"
#include "core/data/ids.h"
#include "core/data/special_hex_chances.h"
#include "core/data/table.h"
#include "core/run/inventory/random_int_with_weights.h"

#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

/// The layers of a world's run map, from back to front.
struct MapBackgroundSet {
    std::string Background;
    std::string Clouds;
    std::string FirstPlane;
    std::string AOrbs;
    std::string BOrbs;

    std::string_view GetBg(int idx) const;
};

/// What one half of a world holds. Each distribution's values are positions in the matching list of `WorldData`.
struct WorldPart {
    using Id = WorldPartId;

    struct BattleWeights {
        const RandomIntWithWeights& Weights;
        BattleType Type;
    };

    RandomIntWithWeights EventWeights;
    RandomIntWithWeights EncounterWeights;
    RandomIntWithWeights StandardLevelWeights;
    RandomIntWithWeights EliteLevelWeights;
    RandomIntWithWeights BossLevelWeights;

    BattleWeights GetBattleWeights(MapNodeType node) const;
};

struct WorldDefinition {
    using Id = WorldId;
    using Part = WorldPart;

    std::string StringId;
    MapBackgroundSet Background;
    WorldPart Part0;
    WorldPart Part1;
    std::string Thumbnail;
    GuideId GuideUnlocked;
    LevelId GuideUnlockLevel;
    std::string Music;
    /// The address of the look of this world's battles.
    std::string Skin;
    /// The weights of finding 0, 1, 2... lumi objects in a battle of each type.
    std::vector<float> LumiStandard;
    std::vector<float> LumiEncounter;
    std::vector<float> LumiElite;
    std::vector<float> LumiBoss;
    SpecialHexId LumiType;
    SpecialHexChances ShrineStandardChances;
    SpecialHexChances ShrineEncounterChances;
    SpecialHexChances ShrineEliteChances;
    SpecialHexChances ShrineBossChances;

    const WorldPart& GetPart(int idx) const { return idx == 0 ? Part0 : Part1; }
    WorldPart& GetPart(int idx) { return idx == 0 ? Part0 : Part1; }
};

struct WorldsForChapter {
    WorldId Default;
    WorldId Alternative;
    bool HasAlternativeWorld = false;
};

struct WorldData : Table<WorldDefinition> {
    std::vector<WorldsForChapter> WorldsForChapters;
    /// One per chapter; the values are world indices.
    std::vector<RandomIntWithWeights> ChapterWorldSelectors;
    std::vector<EventId> Events;
    std::vector<LevelId> EncounterLevels;
    std::vector<LevelId> StandardLevels;
    std::vector<LevelId> EliteLevels;
    std::vector<LevelId> BossLevels;
    /// One bit per world that counts towards having visited them all, and the number of those bits.
    int VisitedWorldsMask = 0;
    int VisitedWorldsCount = 0;

    const std::vector<LevelId>& GetBattles(BattleType type) const;

    /// Appends a level to the list of its battle type and, for each weight above 0, to that part of `world`.
    void PlaceLevel(LevelId level, BattleType type, WorldDefinition* world, float part0Weight, float part1Weight);
};

} // namespace veyrun
