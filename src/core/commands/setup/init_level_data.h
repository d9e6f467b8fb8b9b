#pragma once

/// A level made ready for one battle: its variant chosen, the difficulty applied, the chances drawn.

#include "core/ai/ai_params.h"
#include "core/battle/board/hex.h"
#include "core/battle/board/random_area.h"
#include "core/battle/board/spawners.h"
#include "core/battle/cards/enemy_deck.h"
#include "core/battle/objectives/objective_set.h"
#include "core/battle/sides.h"
#include "core/data/level_data.h"
#include "core/run/inventory/inventory.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace veyrun {

struct BattleDescriptor;
struct TutorialSetup;

/// What one side brings to the battle.
struct PlayerData {
    PlayerId Id = PlayerId::One;
    Inventory Deck;
    std::vector<InitialUnitPosition> StartingUnits;
    std::optional<InitialUnitPosition> Hero;
    int InitialMana = 0;
    int MaxManaSlots = 0;
    bool IncrementMana = false;
};

struct LeveledUnit {
    PawnCardId Unit;
    int Level = 0;
};

/// Made once per battle and shared, read-only, by the battle's state and all its copies.
struct InitLevelData {
    static constexpr Faction PlayerFaction = Faction::Forest;
    static constexpr Faction EnemyFaction = Faction::Wilds;

    /// Replace what was drawn; the draw is made all the same.
    struct Overrides {
        std::optional<int> Variant;
        std::optional<int> SpawnerSequence;
    };

    /// The descriptor's seed fixes every choice. Logs an error and yields null for a level that cannot be played.
    static std::shared_ptr<InitLevelData> Generate(const BattleDescriptor& descriptor,
                                                   std::vector<int> achievementCounters, Overrides overrides,
                                                   bool levelEditor);

    /// A reference to a missing slot or to a spell is logged and yields the database's first unit.
    LeveledUnit GetUnitFromReference(const UnitReference& reference) const;
    /// The same unit, or nothing where `GetUnitFromReference` would log an error.
    std::optional<LeveledUnit> TryGetUnitFromReference(const UnitReference& reference) const;

    std::string Id;
    std::string NameLocId;
    std::string DescriptionLocId;

    std::vector<HexCoords> AllFields;
    std::vector<HexCoords> PlayerShapedHexes;
    std::vector<HexCoords> EnemyShapedHexes;
    std::vector<HexCoords> SpawnerCoords;
    SpawnerSequencesInstance SpawnerSequences;

    /// In the order `One`, `Two`, `Neutral`.
    std::vector<PlayerData> PlayersData;
    /// The level's unit slots, resolved for the difficulty.
    std::vector<LeveledCardId> CardSlots;
    /// The rotation that the enemy starts with; the state has the one in force.
    veyrun::EnemyDeck EnemyDeck;
    std::vector<AIGoal> AIGoals;
    std::vector<EnviroRuleId> EnvironmentalRules;
    ObjectiveSet Objectives;
    /// For each counter of `Objectives`, the unit that it watches, which objective updates and hits read far more often
    /// than the level changes (never); `PawnCardId::Invalid()` where the reference does not resolve.
    std::vector<PawnCardId> WatchedUnits;
    int ProgressRequired = 0;

    std::vector<SpecialHexPlacement> SpecialHexes;
    SpecialHexChances Shrine;
    RandomArea ShrinePlacement;
    bool NoShrines = false;
    bool DoubleShrines = false;
    veyrun::LumiObjectType LumiObjectType;
    RandomArea LumiCrystalsArea;
    int LumiCrystalCount = 0;

    const TutorialSetup* Tutorial = nullptr;
    const DialogueSetup* Dialogue = nullptr;
    /// The text key of the preparation screen's line; empty for none.
    std::string PrepareScreenDialogue;
    LeveledCardId MainEnemyPreview;
    std::vector<LeveledCardId> SideEnemyPreview;
    std::optional<UnitReference> EnemyPortrait;
    Vector2 BoardCenterOffset;

    /// The values that the battle's counters start from.
    std::vector<int> AchievementCounters;
    bool IsLevelEditor = false;
};

} // namespace veyrun
