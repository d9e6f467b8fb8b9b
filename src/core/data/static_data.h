#pragma once

/// The game database. Code that needs one record reaches it through its id (`id.Get()`, `id->Field`) and includes only
/// that record's header; this header is for code that needs whole tables.

#include "core/battle/board/spawners.h"
#include "core/battle/objectives/objective_definition.h"
#include "core/data/achievement_data.h"
#include "core/data/card_data.h"
#include "core/data/deck_data.h"
#include "core/data/dialogue_setup.h"
#include "core/data/event_data.h"
#include "core/data/hero_data.h"
#include "core/data/level_data.h"
#include "core/data/loot_table.h"
#include "core/data/map_gen_config.h"
#include "core/data/presentation_refs.h"
#include "core/data/progression_data.h"
#include "core/data/rule_data.h"
#include "core/data/specific_references.h"
#include "core/data/table.h"
#include "core/data/upgrade_orb.h"
#include "core/data/world_data.h"
#include "core/scripts/delayed_effect.h"
#include "core/scripts/spell_effect.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

using DelayedEffectsData = Table<DelayedEffect>;
using EnhancementData = Table<Enhancement>;
using EventsData = Table<EventData>;
using HeroSkillsData = Table<SkillData>;
using KeywordsData = Table<KeywordData>;
using LevelsData = Table<LevelData>;
using ObjectivesData = Table<LevelObjectiveDefinition>;
using SpecialHexesData = Table<SpecialHexData>;
using SpellCardsData = Table<SpellCardData>;
using SpellEffectsData = Table<SpellEffect>;
using UnitsData = Table<PawnCardData>;

struct EnviroRulesData : Table<EnviroRule> {
    EnviroRuleId SpawnerFogRule;
};

struct SpawnersData {
    std::vector<SpawnerSequences> Data;
    /// Parallel to `Data`.
    std::vector<std::string> Ids;

    SpawnerSequencesId Add(std::string stringId, SpawnerSequences sequences);
    std::optional<SpawnerSequencesId> TryFindSpawnerSequenceById(std::string_view stringId) const;
};

struct CardsData {
    UnitsData Units;
    SpellCardsData Spells;

    /// Searches the units first.
    std::optional<CardId> TryFindById(std::string_view stringId) const;
};

/// Everything that a player can own. Global item order is: units, spells, skills, orbs, enhancements.
struct ItemsStaticData {
    CardsData Cards;
    HeroSkillsData HeroSkills;
    UpgradeOrbData UpgradeOrbs;
    EnhancementData Enhancements;
    /// In global item order: whether some profile level unlocks the item.
    std::vector<bool> Unlockable;

    int TotalItemCount() const;
    int GetGlobalIndex(ItemId item) const;
    bool IsUnlockable(ItemId item) const;
};

/// Developer overrides; the defaults override nothing.
struct LocalSettings {
    std::uint32_t PredefinedSeed = 0;
    int StartingChapterOverride = 0;
    std::string OverrideEvent;
    std::string OverrideBattle;
    std::string WorldOverride;
    int WorldOverrideInChapter = 0;
    bool OverrideBoss = false;
    BattleType OverrideBattleType = BattleType::Encounter;
    std::optional<InventoryConfig> InventoryOverride;
    int AdditionalTalentScore = 0;
};

/// The members of each named set, in table order.
template <class Id>
using NamedSets = std::map<std::string, std::vector<Id>, std::less<>>;

/// Every table of the game, as one value: a copy shares nothing that can change.
struct StaticData {
    ItemsStaticData Items;
    UpgradesData CardUpgrades;
    LootData Loot;
    LevelsData Levels;
    EventsData Events;
    HeroesData Heroes;
    GuideData Guides;
    MapGenConfig MapGeneration;
    veyrun::LocalSettings LocalSettings;
    UnlockData Unlocks;
    SpellEffectsData SpellEffects;
    KeywordsData Keywords;
    ShopData Shop;
    WorldData Worlds;
    SpecialHexesData SpecialHexes;
    EnviroRulesData EnviroRules;
    DelayedEffectsData DelayedEffects;
    AchievementsData Achievements;
    SpecificReferences References;
    SpawnersData Spawners;
    DifficultiesData Difficulty;
    TalentsData Talents;
    GlossaryData Glossary;
    VFXData VFX;
    SpriteRefs Sprites;
    ObjectivesData Objectives;
    DialoguesData Dialogues;
    std::vector<DeckData> Decks;
    std::vector<InventoryConfig> InventoryPresets;

    NamedSets<EventId> EventSets;
    NamedSets<EnhancementId> EnhancementSets;
    NamedSets<SpellCardId> SpellSets;
    NamedSets<PawnCardId> UnitSets;
    NamedSets<UpgradeOrbId> UpgradeOrbSets;

    // Defined out of line so that no includer compiles them.
    StaticData();
    StaticData(const StaticData&);
    StaticData(StaticData&&) noexcept;
    StaticData& operator=(const StaticData&);
    StaticData& operator=(StaticData&&) noexcept;
    ~StaticData();

    const UnitsData& Units() const { return Items.Cards.Units; }
    const CardsData& Cards() const { return Items.Cards; }
    const HeroSkillsData& Skills() const { return Items.HeroSkills; }
    const SpellCardsData& SpellCards() const { return Items.Cards.Spells; }
    const UpgradeOrbData& UpgradeOrbs() const { return Items.UpgradeOrbs; }
    const EnhancementData& Enhancements() const { return Items.Enhancements; }

    const DeckData* TryFindDeck(std::string_view name) const;
    const InventoryConfig* TryFindInventoryPreset(std::string_view name) const;

    /// Rebuilds what is derived from the tables: the sets, the upgrade lookups and the unlockable flags.
    void Init();

    /// The installed database; there must be one.
    static const StaticData& Load();

    /// Makes `data` the installed database for good. Those installed before stay alive, since a battle or the AI
    /// thread may still point into them.
    static const StaticData& Install(StaticData data);
};

/// Installs a database for its own lifetime, and then the previous one again.
class ScopedStaticData {
public:
    explicit ScopedStaticData(StaticData data = {});
    ~ScopedStaticData();
    ScopedStaticData(const ScopedStaticData&) = delete;
    ScopedStaticData& operator=(const ScopedStaticData&) = delete;

    /// The database can still be edited. Adding to a table moves its records; call `Init` after changing sets,
    /// upgrades or unlocks.
    StaticData& operator*() const { return *_data; }
    StaticData* operator->() const { return _data.get(); }

private:
    std::unique_ptr<StaticData> _data;
    const StaticData* _previous;
};

} // namespace veyrun
