#pragma once

/// A battle level: its board, the alternative set-ups of units and special hexes on it, and its objectives.

#include "base/vectors.h"
#include "core/ai/ai_params.h"
#include "core/battle/board/hex.h"
#include "core/battle/board/random_area.h"
#include "core/battle/cards/enemy_deck.h"
#include "core/battle/objectives/objective_definition.h"
#include "core/data/dialogue_setup.h"
#include "core/data/ids.h"
#include "core/data/special_hex_chances.h"
#include "core/data/unit_reference.h"
#include "core/run/inventory/random_int_with_weights.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

class BitBoard;
struct DifficultyInfo;

struct InitialUnitPosition {
    UnitReference Pawn;
    RandomArea Position;
    veyrun::Direction Direction = veyrun::Direction::Dir1;
};

struct SpecialHexPlacement {
    SpecialHexChances Chances;
    RandomArea Coords;

    /// From the level editor's form, in which an unfilled choice is an invalid id.
    static SpecialHexPlacement FromEditor(SpecialHexChances chances, const BitBoard& hexes);
};

/// What holds a level's lumi: a special hex or a unit.
struct LumiObjectType {
    SpecialHexId Object{};
    PawnCardId Unit{};
    bool IsUnit = false;
    bool Exists = false;
};

/// A dialogue for one hero, and optionally only with one guide.
template <class DialogueRef>
struct GuidePair {
    HeroId Hero{};
    GuideId Guide{};
    DialogueRef Dialogue{};
    bool RequireGuide = false;
};
using DialogueGuidePair = GuidePair<DialogueSetupPtr>;
/// Names a sequence of the run map's dialogue setup.
using PrepareScreenDialogueGuidePair = GuidePair<std::string>;

struct LevelData {
    using Id = LevelId;
    using UnitReference = veyrun::UnitReference;

    struct CardSlot {
        LeveledCardId Card;
        bool IsActive = false;
    };

    struct Variant {
        HexCoords PlayerHeroPosition{};
        std::vector<InitialUnitPosition> PlayerUnits;
        std::vector<HexCoords> PlayerShapedHexes;
        std::vector<InitialUnitPosition> EnemyUnits;
        std::vector<HexCoords> EnemyShapedHexes;
        std::vector<InitialUnitPosition> NeutralUnits;
        std::vector<SpecialHexPlacement> SpecialHexes;
        RandomArea ShrinePositions;
        InitialUnitPosition EnemyHero;
        std::vector<HexCoords> Spawners;
        std::vector<SpawnerSequencesId> SpawnerSequences;
        /// Parallel to `SpawnerSequences`.
        std::vector<SpawnerSequencesId> SpawnerSequencesExpert;
        RandomIntWithWeights SpawnerSequenceWeights;
        bool HasEnemyHero = false;
    };

    /// Empty in the unused entries that lie between the game's own levels and those of mods.
    std::string StringId;
    std::string NameLocId;
    std::string DescriptionLocId;
    std::vector<HexCoords> Layout;
    Vector2 CenterOffset;
    std::vector<Variant> Variants;
    std::vector<LevelId> Prohibits;
    RandomIntWithWeights VariantWeights;
    SpecialHexChances ShrineType;
    UnitReference MainEnemyPreview;
    std::vector<UnitReference> SideEnemyPreview;
    veyrun::EnemyDeck EnemyDeck;
    veyrun::EnemyDeck EnemyDeckHard;
    bool HasEnemyPortrait = false;
    UnitReference EnemyPortrait;
    std::vector<DialogueGuidePair> Dialogues;
    /// The four slot lists are parallel; an active slot of a harder list replaces the basic one.
    std::vector<CardSlot> UnitSlotsBasic;
    std::vector<CardSlot> UnitSlotsHollow;
    std::vector<CardSlot> UnitSlotsHollowPlus;
    std::vector<CardSlot> UnitSlotsElite;
    std::vector<PrepareScreenDialogueGuidePair> PrepareScreenDialogues;
    std::vector<LevelObjectiveBinding> MainObjectives;
    std::vector<LevelObjectiveBinding> SideObjectives;
    std::vector<LevelObjectiveBinding> MainObjectivesHard;
    std::vector<LevelObjectiveBinding> SideObjectivesHard;
    int ProgressRequired = 0;
    std::vector<AIGoal> AIGoals;
    std::vector<EnviroRuleId> EnvRuleOverride;
    std::vector<EnviroRuleId> EnvRuleOverrideHard;
    veyrun::LumiObjectType LumiObjectType;
    RandomIntWithWeights LumiObjectCount;
    RandomIntWithWeights LumiObjectCountDeadlyEnvironment;
    RandomArea LumiArea;
    bool IsInSimpleMode = false;

    LeveledCardId GetUnitFromReference(const UnitReference& reference, const DifficultyInfo& difficulty) const;
    std::vector<LeveledCardId> GetUnitsFromReferences(std::span<const UnitReference> references,
                                                      const DifficultyInfo& difficulty) const;
    /// The unit of every slot at this difficulty.
    std::vector<LeveledCardId> ResolveSlots(const DifficultyInfo& difficulty) const;

    bool HasEnemyDeckOverride() const;
    const veyrun::EnemyDeck& GetEnemyDeck(const DifficultyInfo& difficulty) const;

    /// The dialogue written for this hero and guide, else the last one written for the hero alone, else null.
    const DialogueSetup* GetDialogue(PawnCardId guideCard, PawnCardId heroCard) const;
    /// Chosen like `GetDialogue`; empty when there is none.
    std::string_view GetPrepareScreenDialogue(PawnCardId guideCard, PawnCardId heroCard) const;
};

} // namespace veyrun
