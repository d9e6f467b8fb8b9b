/*
 * Maps battle types, map nodes and chapters to the level lists, weights, loot and limits that go
 * with them. `PlaceLevel` fills the lists: it appends a level and gives each half of the world a
 * weight for the position where the level landed. The weights thus name levels by position, so a
 * list must not be reordered or shortened afterwards. Final bosses share the list and weights of
 * ordinary bosses. The lookups differ on a bad value: some log and return a fallback, others
 * throw.
 */
#include "core/data/world_data.h"

#include "base/log.h"
#include "core/data/map_gen_config.h"
#include "core/util/arrays.h"

#include <stdexcept>

namespace veyrun {

namespace {

/// Where the levels of one battle type are listed and weighted.
struct BattleLists {
    std::vector<LevelId> WorldData::*Levels;
    RandomIntWithWeights WorldPart::*Weights;
};

/// In the order of `BattleType`.
constexpr BattleLists ListsByType[] = {
    {&WorldData::EncounterLevels, &WorldPart::EncounterWeights},
    {&WorldData::StandardLevels, &WorldPart::StandardLevelWeights},
    {&WorldData::EliteLevels, &WorldPart::EliteLevelWeights},
    {&WorldData::BossLevels, &WorldPart::BossLevelWeights},
    {&WorldData::BossLevels, &WorldPart::BossLevelWeights},
};

} // namespace

// The view points into this set's own strings, so it must not outlive them. Index 0 is the
// background and 4 is `BOrbs`.
std::string_view MapBackgroundSet::GetBg(int idx) const {
    const std::string_view layers[] = {Background, Clouds, FirstPlane, AOrbs, BOrbs};
    if (IsValidIndex(layers, idx)) return layers[idx];
    LogError("Invalid background set index {}", idx);
    return {};
}

WorldPart::BattleWeights WorldPart::GetBattleWeights(MapNodeType node) const {
    switch (node) {
    case MapNodeType::BattleStandard: return {StandardLevelWeights, BattleType::Standard};
    case MapNodeType::BattleElite: return {EliteLevelWeights, BattleType::Elite};
    case MapNodeType::Boss: return {BossLevelWeights, BattleType::Boss};
    case MapNodeType::Encounter: return {EncounterWeights, BattleType::Encounter};
    case MapNodeType::FinalBoss: return {BossLevelWeights, BattleType::FinalBoss};
    default:
        // Static because the result holds a reference to the weights, which must stay valid after
        // the return.
        static const RandomIntWithWeights none;
        LogError("Invalid battle node type {}", ToBits(node));
        return {none, BattleType::Encounter};
    }
}

const std::vector<LevelId>& WorldData::GetBattles(BattleType type) const {
    if (IsValidIndex(ListsByType, ToBits(type))) return this->*ListsByType[ToBits(type)].Levels;
    static const std::vector<LevelId> none;
    LogError("Invalid battle type {}", ToBits(type));
    return none;
}

// `type` indexes the table unchecked here, unlike in `GetBattles`, so it must have a row there.
void WorldData::PlaceLevel(LevelId level, BattleType type, WorldDefinition* world, float part0Weight,
                           float part1Weight) {
    const BattleLists& lists = ListsByType[ToBits(type)];
    // Taken before the append, so it is the new level's own index: with three levels listed, the
    // fourth gets position 3.
    const int position = veyrun::Count(this->*lists.Levels);
    (this->*lists.Levels).push_back(level);
    if (!world) return;
    (world->Part0.*lists.Weights).Add(position, part0Weight);
    (world->Part1.*lists.Weights).Add(position, part1Weight);
}

int MapGenConfig::NodeLimitPerPathData::Get(MapNodeType type) const {
    constexpr int Unlimited = 9999;
    switch (type) {
    case MapNodeType::BattleStandard: return Unlimited;
    case MapNodeType::BattleElite: return Elite;
    case MapNodeType::Event: return Event;
    case MapNodeType::Refuge: return Refuge;
    case MapNodeType::Encounter: return Encounter;
    case MapNodeType::Boss:
    case MapNodeType::GuideUnlock:
    case MapNodeType::FinalBoss:
    case MapNodeType::VuzoUnlock:
    case MapNodeType::PathfinderUnlock: return 1;
    default: throw std::out_of_range(fmt::format("map node type {} has no path limit", ToBits(type)));
    }
}

const MapGenConfig::BattleLootDefinition& MapGenConfig::ChapterConfig::GetLootFor(BattleType type) const {
    switch (type) {
    case BattleType::Encounter: return EncounterBattle;
    case BattleType::Standard: return StandardBattle;
    case BattleType::Elite: return EliteBattle;
    case BattleType::Boss:
    case BattleType::FinalBoss: return Boss;
    }
    LogError("Invalid battle type: {}", ToBits(type));
    return StandardBattle;
}

// The array must follow the order of `BattleType`; `at` throws for a type beyond its five entries.
int MapGenConfig::ExpRewardsData::GetVictoryPoints(BattleType type) const {
    return std::array{VictoryEncounter, VictoryStandard, VictoryElite, VictoryBoss, VictoryFinalBoss}.at(ToBits(type));
}

// With three entries in `Chapters`, chapters 0 to 2 have their own settings and chapter 3 onwards
// uses `FinalChapter`.
const MapGenConfig::ChapterConfig& MapGenConfig::GetChapterConfig(int chapter) const {
    return chapter < Count(Chapters) ? Chapters.at(chapter) : FinalChapter;
}

} // namespace veyrun
