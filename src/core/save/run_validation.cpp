/*
 * Checks a run record and throws `DamagedData` at the first value that breaks a rule; nothing is
 * changed or repaired. `ValidateRun` covers the map first, then the inventory, the log, the lists
 * of ids and rewards, and the queued commands. The `Check` overloads descend through nested
 * records, and each of them ends in `Require`. Sizes of parallel lists are compared before
 * anything indexes into them, so the order of the checks matters.
 */
#include "core/data/map_gen_config.h"
#include "core/data/world_data.h"
#include "core/run/run_state.h"
#include "core/save/layouts.h"
#include "core/save/player_profile.h"
#include "core/util/arrays.h"

#include <algorithm>
#include <bit>

namespace veyrun {
namespace {

/// Mods' levels start here. A run may name one while the mod is not loaded.
constexpr int FirstModLevel = 4096;
/// Far above anything that play reaches, and low enough that sums of stats and loops over counts stay harmless.
constexpr int LargestAmount = 1'000'000;
/// The console hands out lumi and globes by the hundred thousand.
constexpr int LargestPurse = 1'000'000'000;

void Require(bool condition) {
    if (!condition) throw DamagedData("An id or an index is out of range");
}

// Both limits are inclusive: 1,000,000 passes and 1,000,001 throws. Comparing with each end avoids
// negating the lowest int, which would overflow.
void CheckAmounts(std::initializer_list<int> amounts) {
    for (const int amount : amounts)
        Require(amount >= -LargestAmount && amount <= LargestAmount);
}

void Check(IDataId auto id) {
    Require(id.Exists());
}
// As a non-template, this overload wins over the one for ids in general. Level 5000 passes without
// a lookup, while 4095 must exist.
void Check(LevelId level) {
    Require(level.Idx >= FirstModLevel || level.Exists());
}

void Check(const OrbInstance& orb) {
    Check(orb.Id);
    CheckAmounts({orb.AttackUpgrade, orb.HealthUpgrade});
}

// These must be declared before `CheckEach`: ordinary lookup sees only the overloads above the
// template, and lookup by argument type does not search this unnamed namespace.
void Check(const UpgradeSlots& upgrades);
void Check(const RewardSet& set);
void Check(const RoguelikeCommand& command);

template <class... Lists>
void CheckEach(const Lists&... lists) {
    const auto check = [](const auto& list) {
        for (const auto& element : list)
            Check(element);
    };
    (check(lists), ...);
}

void Check(const UpgradeSlots& upgrades) {
    // The other amounts may be negative, but a level may not; the next check adds its upper limit.
    Require(upgrades.Level >= 0);
    CheckAmounts({upgrades.AttackMod, upgrades.HealthMod, upgrades.CostMod, upgrades.Level, upgrades.Fatigue});
    if (upgrades.OrbSlot) Check(*upgrades.OrbSlot);
    if (upgrades.OverrideKeywords) CheckEach(*upgrades.OverrideKeywords);
    CheckEach(upgrades.Keywords);
}

void Check(const RewardSet& set) {
    // The two lists are parallel, so three cards with two upgrades are refused.
    Require(set.Cards.size() == set.CardUpgrades.size());
    CheckEach(set.Cards, set.CardUpgrades, set.Orbs, set.Enhancements, set.Skills);
}

void Check(const RoguelikeCommand& command) {
    using enum RoguelikeCommand::Kind;
    // A structured binding has to name all six elements, though only five are checked.
    const auto [first, second, third, fourth, fifth, unused] = command.IntArguments;
    // Arguments of flag commands are exempt from the limit on amounts.
    if (command.Type != SetFlag && command.Type != ClearFlag) CheckAmounts({first, second, third, fourth, fifth});
    if (command.Loot.IsValid()) Check(command.Loot);
    // The command's kind decides what `first` means: an id to look up, or an amount. Experience
    // thus ends up between 0 and 1,000,000, as its upper limit was tested above.
    switch (command.Type) {
    case AddExp: Require(first >= 0); break;
    case AddHeroSkill: Check(SkillId(first)); break;
    case AddHeroKeyword: Check(KeywordId(first)); break;
    case StartBattle:
    case StartDuel: Check(LevelId(first)); break;
    case AddEnhancement: Check(EnhancementId(first)); break;
    case UnlockGuide: Check(GuideId(first)); break;
    case CompleteAchievement: Check(AchievementId(first)); break;
    case IncAchievementCounter: Check(AchievementCounterId(first)); break;
    default: break;
    }
}

void CheckInventory(const Inventory& inventory) {
    Require(inventory.AvailableCards.size() == inventory.Upgrades.size());
    // The start may equal the count, as an end position: with ten cards 10 passes and 11 throws.
    Require(inventory.ExhaustedStart >= 0 && inventory.ExhaustedStart <= inventory.CardCount());
    CheckEach(inventory.AvailableCards, inventory.Upgrades, inventory.Orbs, inventory.Enhancements, inventory.Skills);
    // Zero globes always pass, a positive number needs at least one orb, and a negative one
    // throws. The next line therefore sets only an upper limit for globes, while `Lumi` itself may
    // be negative.
    Require(inventory.LumiGlobes == 0 || (inventory.LumiGlobes > 0 && !inventory.Orbs.empty()));
    Require(inventory.Lumi >= -LargestPurse && inventory.Lumi <= LargestPurse && inventory.LumiGlobes <= LargestPurse);
    Check(inventory.Hero);
    Check(inventory.HeroCard);
    Check(inventory.HeroModifiers);
    if (inventory.CommanderCard) Check(*inventory.CommanderCard);
    Check(inventory.CommanderModifiers);
}

void CheckNode(const RoguelikeMap::Chapter& chapter, int node, bool entered) {
    const auto& nodes = chapter.Nodes;
    const int step = nodes.StepIdx[node];
    // Steps start at 0 and rise by at most one per node: 0, 1, 1, 2 passes, but 0, 2 and 0, 1, 0
    // throw. Nodes are checked in ascending order, so the previous step is already known to be
    // small and adding one cannot overflow.
    Require(node == 0 ? step == 0 : step == nodes.StepIdx[node - 1] || step == nodes.StepIdx[node - 1] + 1);
    using enum MapNodeType;
    const MapNodeType type = nodes.Type[node];
    // No map of ours holds a `TutorialEnd` node, and no battle could be fought on one.
    Require(std::has_single_bit(unsigned(type)) && (IsBattle(type) || type == Event || type == Refuge));
    // An index of -1 means that nothing has been drawn yet, which only a node not being the
    // current one may skip with. A refuge matches neither branch below, so its index is not
    // tested.
    if (nodes.ConfigIdx[node] == -1 && !entered) return;
    if (type == Event)
        Require(IsValidIndex(chapter.EventConfigs, nodes.ConfigIdx[node]));
    else if (IsBattle(type))
        Require(IsValidIndex(chapter.Battles.LevelData, nodes.ConfigIdx[node]));
}

/// A node's level or event is drawn from its world when the node is entered.
void CheckCanBeDrawn(MapNodeType type, const WorldPart& part) {
    if (type == MapNodeType::Event) Require(!part.EventWeights.Values.empty());
    if (IsBattle(type)) Require(!part.GetBattleWeights(type).Weights.Values.empty());
}

void CheckChapter(const RoguelikeMap::Chapter& chapter, int currentNode) {
    const auto& nodes = chapter.Nodes;
    const auto isNode = [&](int node) { return IsValidIndex(nodes.Position, node); };
    // `CheckNode` reads all these lists with one index, so their sizes must agree before the loop
    // below.
    for (const size_t size : {nodes.Type.size(), nodes.ConfigIdx.size(), nodes.StepIdx.size(), nodes.RngSeed.size()})
        Require(size == nodes.Position.size() && size >= chapter.Battles.LevelData.size());
    Require(chapter.Battles.LevelType.size() == chapter.Battles.LevelData.size());
    Require(currentNode == -1 || isNode(currentNode));
    for (int node = 0; node < chapter.NodeCount(); ++node)
        CheckNode(chapter, node, node == currentNode);
    // Testing the count first keeps `back()` off an empty list. Steps 0, 1, 1, 2 require a total
    // of 3.
    Require(chapter.NodeCount() > 1 && chapter.TotalSteps == nodes.StepIdx.back() + 1);
    Require(std::ranges::all_of(chapter.CompletedNodes, isNode));
    for (const auto [from, to] : chapter.Edges)
        Require(isNode(from) && isNode(to));
    Check(chapter.World);
    CheckEach(chapter.Battles.LevelData, chapter.EventConfigs);
    // This comes last because it asks for a node's world part, after the world's id and the nodes
    // have passed.
    for (int node = 0; node < chapter.NodeCount(); ++node)
        if (nodes.ConfigIdx[node] == -1) CheckCanBeDrawn(nodes.Type[node], chapter.GetWorldPart(node).Get());
}

/// A boss's rewards are drawn from its chapter's seed, and the final boss ends the run: neither may stand in the
/// other's chapter.
void CheckBosses(const RoguelikeMap& map) {
    using enum MapNodeType;
    // The final chapter admits no battle but the final boss.
    const bool isFinal = map.CurrentChapterIsFinal();
    for (const MapNodeType type : map.CurrentChapter.Nodes.Type)
        Require(isFinal ? type == Event || type == Refuge || type == FinalBoss : type != FinalBoss);
}

void CheckMap(const RoguelikeRunState& run) {
    const RoguelikeMap& map = run.Map;
    // A new run draws a seed for every chapter; the tutorial's own map has one chapter.
    const size_t chapters = MapGenConfig::Load().Chapters.size();
    Require(run.IsTutorial() ? map.ChapterSeeds.size() <= chapters : map.ChapterSeeds.size() == chapters);
    // Both ends are allowed: -1 and one past the last chapter. This also keeps the addition in the
    // next line from overflowing.
    Require(map.CurrentChapterIdx >= -1 && map.CurrentChapterIdx <= map.ChapterCount());
    // Choosing a world needs a following chapter: of three, index 1 passes and 2 throws.
    Require(!run.PendingWorldSelect || map.CurrentChapterIdx + 1 < map.ChapterCount());
    Require(!run.BattleToPrepare || map.CurrentNodeIdx >= 0);
    if (map.CurrentChapterIdx >= 0) {
        CheckChapter(map.CurrentChapter, map.CurrentNodeIdx);
        CheckBosses(map);
    }
    if (map.AnyNodeAvailableInStep) Require(!map.CurrentChapter.NodesOfStep(*map.AnyNodeAvailableInStep).empty());
}

} // namespace

void ValidateRun(const RoguelikeRunState& run) {
    CheckMap(run);
    CheckInventory(run.Inventory);
    Check(run.InitialGuide);
    Check(run.Log.InitialHero);
    Check(run.Log.GuideId);
    CheckEach(run.AllowedItems, run.AllowedEvents, run.LevelHistory, run.RewardsQueue);
    if (run.BattleToPrepare) Check(run.BattleToPrepare->Level);
    if (const auto& request = run.SelectRequest) {
        CheckEach(request->ExplicitFilter);
        CheckAmounts({request->AtkMod, request->MaxHpMod, request->CostMod, request->Fatigue});
    }
    Require(run.UnclaimedExp >= 0 && run.UnclaimedExp <= LargestAmount);
    Require(run.ClaimsMade >= 0 && run.ClaimsMade <= PlayerProfile::MostClaims);
    for (const auto& batch : run.CommandBatches)
        CheckEach(batch.Commands);
}

} // namespace veyrun
