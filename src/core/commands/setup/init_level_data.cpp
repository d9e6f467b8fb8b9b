/*
 * Settles what a battle needs to know before it starts, from the level record, the difficulty and
 * the seed. `Generate` picks a variant, then lets the helpers fill one `InitLevelData` in a fixed
 * order. A single `Random` passes through the steps that draw, so one draw more or less can change
 * the later choices for the same seed. The sides are built last, from the variant and the
 * descriptor. The two lookup methods then resolve unit references against the stored `CardSlots`.
 */
#include "core/commands/setup/init_level_data.h"

#include "base/log.h"
#include "core/battle/battle_descriptor.h"
#include "core/data/deck_data.h"
#include "core/data/game_constants.h"
#include "core/data/map_gen_config.h"
#include "core/data/specific_references.h"
#include "core/util/arrays.h"

#include <algorithm>
#include <utility>

namespace veyrun {
namespace {

constexpr int HumanInitialMana = 3;

void ApplyLevel(InitLevelData& data, const LevelData& level, const LevelData::Variant& variant) {
    data.Id = level.StringId;
    data.NameLocId = level.NameLocId;
    data.DescriptionLocId = level.DescriptionLocId;
    data.AllFields = level.Layout;
    data.AIGoals = level.AIGoals;
    data.ProgressRequired = level.ProgressRequired;
    data.Shrine = level.ShrineType;
    data.LumiObjectType = level.LumiObjectType;
    data.LumiCrystalsArea = level.LumiArea;
    data.BoardCenterOffset = level.CenterOffset;
    if (level.HasEnemyPortrait) {
        data.EnemyPortrait = level.EnemyPortrait;
    }
    data.PlayerShapedHexes = variant.PlayerShapedHexes;
    data.EnemyShapedHexes = variant.EnemyShapedHexes;
    data.SpecialHexes = variant.SpecialHexes;
    data.ShrinePlacement = variant.ShrinePositions;
    data.SpawnerCoords = variant.Spawners;
}

// Only a unit has its level adjusted for the difficulty; any other card keeps the level that the
// reference gave.
LeveledCardId ResolvePreview(const LevelData& level, const UnitReference& reference, const DifficultyInfo& difficulty) {
    LeveledCardId preview = level.GetUnitFromReference(reference, difficulty);
    if (const std::optional<PawnCardId> unit = preview.Card.AsUnit()) {
        preview.Level = difficulty.AdjustEnemyLevel(*unit, preview.Level);
    }
    return preview;
}

void ApplyDifficulty(InitLevelData& data, const LevelData& level, const DifficultyInfo& difficulty) {
    const bool deadly = difficulty.HasDifficultyMod(DifficultyMod::DeadlyEnvironment);
    data.EnvironmentalRules = deadly ? level.EnvRuleOverrideHard : level.EnvRuleOverride;
    // Appended after the choice above, so it is in force with the normal list and with the deadly
    // one.
    data.EnvironmentalRules.push_back(SpecificReferences::Load().AchievementsEnviroRules);
    data.Objectives = difficulty.HasDifficultyMod(DifficultyMod::MoreStandardEnemiesAppear)
                          ? ObjectiveSet::Create(level.MainObjectivesHard, level.SideObjectivesHard)
                          : ObjectiveSet::Create(level.MainObjectives, level.SideObjectives);
    data.CardSlots = level.ResolveSlots(difficulty);
    // The slots and the objectives must be filled in by now: the watched units are looked up
    // through `data`, where a reference to a slot needs `CardSlots`.
    data.WatchedUnits = data.Objectives.WatchedUnits(data);
    data.EnemyDeck = level.GetEnemyDeck(difficulty);
    data.MainEnemyPreview = ResolvePreview(level, level.MainEnemyPreview, difficulty);
    for (const UnitReference& reference : level.SideEnemyPreview) {
        const LeveledCardId preview = ResolvePreview(level, reference, difficulty);
        // Compares the card alone, so the main enemy at another level is still left out. Side
        // enemies are not compared with each other.
        if (preview.Card != data.MainEnemyPreview.Card) {
            data.SideEnemyPreview.push_back(preview);
        }
    }
}

void DrawLumiAndShrines(InitLevelData& data, const LevelData& level, const DifficultyInfo& difficulty, Random& random) {
    const bool deadly = difficulty.HasDifficultyMod(DifficultyMod::DeadlyEnvironment);
    if (data.LumiObjectType.Exists) {
        // A level that names no area for its lumi objects offers all its hexes.
        if (!data.LumiCrystalsArea.IsValid()) {
            data.LumiCrystalsArea.Fields = data.AllFields;
        }
        data.LumiCrystalCount =
            (deadly ? level.LumiObjectCountDeadlyEnvironment : level.LumiObjectCount).Sample(random);
        // The talent is tested first, so without it no draw is used up. With it, a sampled count
        // of 2 becomes 3 when `NextBool` gives true.
        if (difficulty.HasTalent(Talent::MoreLumiCrystals) && random.NextBool()) {
            ++data.LumiCrystalCount;
        }
    }
    // Both flags can come out true; `CreateShrines` checks `NoShrines` first, so the battle then
    // has no shrine at all.
    data.NoShrines = deadly && random.NextFloat() < Config::Masteries::DeadlyEnvironementChanceForNoShrine;
    data.DoubleShrines =
        difficulty.HasTalent(Talent::MoreShrines) && random.NextFloat() < Config::Talents::DoubleShrineChance;
}

SpawnerSequencesInstance DrawSpawnerSchedule(const LevelData& level, const LevelData::Variant& variant,
                                             const DifficultyInfo& difficulty, std::optional<int> chosen,
                                             Random& random) {
    const auto& options = difficulty.HasDifficultyMod(DifficultyMod::MoreStandardEnemiesAppear)
                              ? variant.SpawnerSequencesExpert
                              : variant.SpawnerSequences;
    if (options.empty()) {
        return {};
    }
    // The same weights serve the normal and the expert list. An index that the list in use does
    // not have, such as 2 for a list of two, gives an empty schedule, whether it was drawn or
    // chosen.
    const int index = chosen.value_or(variant.SpawnerSequenceWeights.Sample(random));
    return IsValidIndex(options, index) ? options[index]->ToInstance(level, difficulty) : SpawnerSequencesInstance{};
}

// A lesson may replace the deck, but the hero's card and level still come from the descriptor's
// inventory. The hero's area is a single hex, so sampling it gives that hex.
PlayerData HumanSide(const BattleDescriptor& descriptor, const LevelData::Variant& variant) {
    const Inventory& inventory = descriptor.Inventory;
    const bool hasLessonDeck = descriptor.Tutorial && descriptor.Tutorial->PlayerBattleDeck;
    const UnitReference hero(inventory.HeroCard, inventory.HeroModifiers.Evaluate().Level);
    return {
        .Id = PlayerId::One,
        .Deck = hasLessonDeck ? descriptor.Tutorial->PlayerBattleDeck->ToInventory() : inventory,
        .StartingUnits = variant.PlayerUnits,
        .Hero = InitialUnitPosition{hero, RandomArea{{variant.PlayerHeroPosition}}, Direction::Dir1},
        .InitialMana = HumanInitialMana,
        .MaxManaSlots = Config::DefaultManaSlotCap,
        .IncrementMana = true,
    };
}

PlayerData EnemySide(const LevelData::Variant& variant) {
    PlayerData enemy{
        .Id = PlayerId::Two, .Deck = MapGenConfig::Load().EmptyDeck.ToInventory(), .StartingUnits = variant.EnemyUnits};
    if (variant.HasEnemyHero) {
        enemy.Hero = InitialUnitPosition{variant.EnemyHero.Pawn, variant.EnemyHero.Position, Direction::Dir1};
        // `CreateStartingUnits` takes a hero's upgrades from the deck's `HeroModifiers` and not
        // from the unit reference, so the level has to be copied there.
        enemy.Deck.HeroModifiers.Level = variant.EnemyHero.Pawn.LeveledCardId.Level;
    }
    return enemy;
}

PlayerData NeutralSide(const LevelData::Variant& variant) {
    return {.Id = PlayerId::Neutral,
            .Deck = MapGenConfig::Load().EmptyNeutralDeck.ToInventory(),
            .StartingUnits = variant.NeutralUnits};
}

} // namespace

std::shared_ptr<InitLevelData> InitLevelData::Generate(const BattleDescriptor& descriptor,
                                                       std::vector<int> achievementCounters, Overrides overrides,
                                                       bool levelEditor) {
    const LevelData& level = descriptor.LevelData.Get();
    const DifficultyInfo& difficulty = descriptor.DifficultySettings;
    Random random(descriptor.Seed);
    // `value_or` evaluates its argument even when an override is set. The draw is therefore used
    // up either way, and forcing a variant does not shift the draws that follow.
    const int variantIndex = overrides.Variant.value_or(level.VariantWeights.Sample(random));
    if (!IsValidIndex(level.Variants, variantIndex)) {
        LogError("Level {} has no variant that can be played", level.StringId);
        return nullptr;
    }
    const LevelData::Variant& variant = level.Variants[variantIndex];

    auto data = std::make_shared<InitLevelData>();
    ApplyLevel(*data, level, variant);
    ApplyDifficulty(*data, level, difficulty);
    DrawLumiAndShrines(*data, level, difficulty, random);
    data->SpawnerSequences = DrawSpawnerSchedule(level, variant, difficulty, overrides.SpawnerSequence, random);
    // The order is relied on elsewhere: `CreatePlayers` and `CreateStartingUnits` take the front
    // entry for the human side.
    data->PlayersData = {HumanSide(descriptor, variant), EnemySide(variant), NeutralSide(variant)};

    // An inventory without a commander card looks up its dialogue with the invalid id.
    const PawnCardId guide = descriptor.Inventory.CommanderCard.value_or(PawnCardId::Invalid());
    data->Dialogue = level.GetDialogue(guide, descriptor.Inventory.HeroCard);
    data->PrepareScreenDialogue = level.GetPrepareScreenDialogue(guide, descriptor.Inventory.HeroCard);
    data->Tutorial = descriptor.Tutorial;
    data->AchievementCounters = std::move(achievementCounters);
    data->IsLevelEditor = levelEditor;
    return data;
}

LeveledUnit InitLevelData::GetUnitFromReference(const UnitReference& reference) const {
    if (reference.IsSlot && !IsValidIndex(CardSlots, reference.SlotIdx)) {
        // The message counts slots from 1, so `SlotIdx` 0 is reported as slot #1.
        LogError("Tried to reference unit slot #{} but only {} are defined", reference.SlotIdx + 1, CardSlots.size());
        return {};
    }
    const LeveledCardId card = reference.IsSlot ? CardSlots[reference.SlotIdx] : reference.LeveledCardId;
    const std::optional<PawnCardId> unit = card.Card.AsUnit();
    if (!unit) {
        LogError("Tried to reference unit slot #{} but it's a spell", reference.SlotIdx + 1);
        return {};
    }
    return {*unit, card.Level};
}

// Makes the same two checks as `GetUnitFromReference`, without logging. A change to how references
// resolve has to be made in both methods.
std::optional<LeveledUnit> InitLevelData::TryGetUnitFromReference(const UnitReference& reference) const {
    if (reference.IsSlot && !IsValidIndex(CardSlots, reference.SlotIdx)) return std::nullopt;
    const LeveledCardId card = reference.IsSlot ? CardSlots[reference.SlotIdx] : reference.LeveledCardId;
    const std::optional<PawnCardId> unit = card.Card.AsUnit();
    if (!unit) return std::nullopt;
    return LeveledUnit{*unit, card.Level};
}

} // namespace veyrun
