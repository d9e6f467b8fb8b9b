/*
 * Builds the editor's form of a level, either blank or from loaded level data, and works on the
 * placements and shrine chances in it. `ExtractFrom` starts from `Empty`, so whatever it does not
 * copy keeps the blank level's value. Placements live in four maps keyed by tool id, and loading
 * leaves all four empty here. Shrine chances pair a list of hexes with weights by position, so
 * both must grow together.
 */
#include "core/editor/editor_level.h"

#include "core/data/localization.h"
#include "core/data/static_data.h"

namespace veyrun::LevelEditor {
namespace {

// Turns, spawner sequences and `EnemyHeroToolId` also keep their defaults. Of eight spawners, the
// first six are kept, as the sequence table has no more rows.
LevelStruct::Variant ExtractVariant(const LevelData::Variant& source) {
    LevelStruct::Variant variant;
    variant.PlayerHeroPosition = source.PlayerHeroPosition;
    variant.PlayerShapedHexes = BitBoard(source.PlayerShapedHexes);
    variant.EnemyShapedHexes = BitBoard(source.EnemyShapedHexes);
    variant.ShrinePositions = BitBoard(source.ShrinePositions.Fields);
    variant.Spawners.assign(source.Spawners.begin(),
                            source.Spawners.begin() + std::min(Count(source.Spawners), SpawnersLimit));
    if (source.HasEnemyHero) variant.EnemyHero = source.EnemyHero;
    return variant;
}

} // namespace

Placements& LevelStruct::Variant::UnitsOf(PlayerId owner) {
    return owner == PlayerId::One ? PlayerUnits : owner == PlayerId::Two ? EnemyUnits : NeutralUnits;
}

// The pointer leads into one of the maps, so it is valid until that tool's entry is erased or the
// variant goes away.
BitBoard* LevelStruct::Variant::FindPlacement(int toolId) {
    for (Placements* placements : {&EnemyUnits, &PlayerUnits, &NeutralUnits, &SpecialHexes})
        if (const auto found = placements->find(toolId); found != placements->end()) return &found->second;
    return nullptr;
}

void LevelStruct::Variant::RemovePlacement(int toolId) {
    for (Placements* placements : {&EnemyUnits, &PlayerUnits, &NeutralUnits, &SpecialHexes})
        placements->erase(toolId);
}

LevelStruct LevelStruct::Empty(CardId heroId, int heroToolId) {
    LevelStruct level;
    level.HeroId = heroId;
    level.HeroToolId = heroToolId;
    level.LumiObjectType.Object = StaticData::Load().SpecialHexes.TryFindById(DefaultLumiId).value_or(SpecialHexId());
    level.ShrineObjectType = TotemHexChances(DefaultPlacementName, BattleType::Standard);
    return level;
}

LevelStruct LevelStruct::ExtractFrom(const LevelData& source) {
    LevelStruct level = Empty();
    // Drops all up to the first underscore: "ed_my_cave" becomes "my_cave". Without an underscore
    // `find` gives `npos`, which wraps to 0 when 1 is added, so the whole id is kept.
    level.Name = source.StringId.substr(source.StringId.find('_') + 1);
    level.DisplayName = LocalizationHelper::GetLevelName(source.NameLocId);
    level.Description = LocalizationHelper::GetLevelDescription(source.DescriptionLocId);
    // The editor offers one objective, which every level that it saves has as its main one.
    const auto defeatAll = [](const std::vector<LevelObjectiveBinding>& objectives) {
        return !objectives.empty() && objectives.front().Obj == LevelObjectiveDefinition::Id();
    };
    level.SideObjective = defeatAll(source.SideObjectives) ? 0 : -1;
    level.Board = BitBoard(source.Layout);
    level.CenterOffset = source.CenterOffset;
    // A source without variants still yields one, left at its defaults by the loop below; seven
    // are cut to five.
    level.Variants.resize(size_t(std::clamp(Count(source.Variants), 1, MaxVariants)));
    for (size_t v = 0; v < std::min(level.Variants.size(), source.Variants.size()); ++v)
        level.Variants[v] = ExtractVariant(source.Variants[v]);
    level.LumiArea = BitBoard(source.LumiArea.Fields);
    // Worked out from the hexes: a lumi area that equals the board is taken to follow it.
    level.IsLumiAuto = level.LumiArea == level.Board;
    for (int crystals = 0; crystals < Count(level.LumiWeights); ++crystals)
        level.LumiWeights[crystals] = source.LumiObjectCount.WeightOf(crystals);
    // A level without crystals names no kind of them: its field is merely the first of the table, which the crystals
    // that the designer paints later must not become.
    if (source.LumiObjectType.Exists) level.LumiObjectType = source.LumiObjectType;
    level.ShrineObjectType = Fill(source.ShrineType);
    level.EnviroRuleIds = source.EnvRuleOverride;
    return level;
}

SpecialHexChances LevelStruct::TotemHexChances(std::string_view worldId, BattleType type) {
    // An unknown world name falls back to the default world id instead of failing.
    const WorldDefinition& world = StaticData::Load().Worlds.TryFindById(worldId).value_or(WorldId()).Get();
    switch (type) {
    case BattleType::Encounter: return world.ShrineEncounterChances;
    case BattleType::Standard: return world.ShrineStandardChances;
    case BattleType::Elite: return world.ShrineEliteChances;
    case BattleType::Boss: return world.ShrineBossChances;
    default: return {};
    }
}

// Position 0 is carried over by position, the rest by hex. If the standard list is X, A, B and the
// chances list X, B, C with weights 5, 3, 2, the result is X, A, B, C with weights 5, 0, 3, 2.
SpecialHexChances LevelStruct::Fill(const SpecialHexChances& chances) {
    const WorldId world = WorldId(1).Exists() ? WorldId(1) : WorldId(0);
    SpecialHexChances filled{world->ShrineStandardChances.Object, {}};
    // The weights below start with an entry for position 0, so the list needs one too.
    if (filled.Object.empty()) filled.Object.emplace_back();
    const auto weightAt = [&](int position) { return chances.Weights.WeightOf(position); };
    std::vector<float> weights{IsValidIndex(chances.Object, 0) ? weightAt(0) : 0.0f};
    for (int i = 1; i < Count(filled.Object); ++i)
        weights.push_back(WeightOf(chances, filled.Object[i]));
    // The list may lack a shrine that a loaded level has; dropping it would lose that shrine when the level is saved
    // again without a look at its chances.
    for (int i = 1; i < Count(chances.Object); ++i)
        if (!Contains(filled.Object, chances.Object[i])) {
            // Once appended, the hex is found by `Contains`, so one that the chances list twice is
            // added once, with the sum that `WeightOf` returns.
            filled.Object.push_back(chances.Object[i]);
            weights.push_back(WeightOf(chances, chances.Object[i]));
        }
    filled.Weights = RandomIntWithWeights(weights);
    return filled;
}

// Starts at 1 because position 0 is not matched by hex; `Fill` copies its weight directly.
float WeightOf(const SpecialHexChances& chances, SpecialHexId hex) {
    float weight = 0;
    for (int i = 1; i < Count(chances.Object); ++i)
        if (chances.Object[i] == hex) weight += chances.Weights.WeightOf(i);
    return weight;
}

} // namespace veyrun::LevelEditor
