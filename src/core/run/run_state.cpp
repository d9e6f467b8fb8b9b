/*
 * Moves a run from node to node and carries out what each step leaves behind. A battle passes from
 * MoveToNode through BeginBattlePrep and BeginBattle to FinishBattleWin, which settles the
 * inventory, grants the node's rewards and then completes the node. Completing a chapter's final
 * node leads on to the next world or to the end of the game. CurrentPhase, BattleToPrepare and
 * RewardsQueue hold what waits for the player. Results that outlast the run go to the current
 * PlayerProfile, which has a save of its own.
 */
#include "core/run/run_state.h"

#include "base/log.h"
#include "core/battle/battle_descriptor.h"
#include "core/data/game_constants.h"
#include "core/data/static_data.h"
#include "core/run/battle_results.h"
#include "core/run/fatigue.h"
#include "core/run/loot.h"
#include "core/run/map/map_generator.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"

namespace veyrun {
namespace {

constexpr uint32_t BossRewardSeedPerWorld = 84191;

void UnlockGuide(RoguelikeRunState& run, GuideId guide) {
    run.GuideToUnlock = guide;
    run.Map.GuideUnlockVisited = true;
    PlayerProfile::Current().UnlockGuide(guide);
    SaveGameSystem::SavePlayerProfile();
}

void GrantNodeRewards(RoguelikeRunState& run, Random& rng) {
    RoguelikeMap& map = run.Map;
    const RoguelikeMap::Chapter& chapter = map.CurrentChapter;
    switch (map.CurrentNodeType()) {
    // Draws from the chapter's seed instead of `rng`, so that the rewards can match those shown
    // beforehand.
    case MapNodeType::Boss: run.ResolveRewards(run.GenerateChapterRewards(map.CurrentChapterIdx, chapter.World)); break;
    case MapNodeType::Event:
    // A refuge holds no battle of its own to draw rewards for. A battle fought there was started by commands, as an
    // enhancement taken at the refuge may queue, and the rest of them follow it as they do at an event.
    case MapNodeType::Refuge: run.ProcessCommands(); break;
    case MapNodeType::GuideUnlock: UnlockGuide(run, chapter.World->GuideUnlocked); break;
    case MapNodeType::PathfinderUnlock: UnlockGuide(run, SpecificReferences::Load().Guides.Pathfinder); break;
    case MapNodeType::VuzoUnlock:
        run.UnlockVuzo = true;
        map.GuideUnlockVisited = true;
        PlayerProfile::Current().VuzoUnlocked = true;
        SaveGameSystem::SavePlayerProfile();
        break;
    default:
        run.ResolveRewards(run.GenerateRewards(chapter.BattleTypeAt(map.CurrentNodeIdx), map.CurrentChapterIdx, rng));
    }
}

void GrantTutorialRewards(RoguelikeRunState& run, const TutorialSetup& tutorial) {
    // A profile that already has a guide is left alone, so playing the tutorial again unlocks
    // nothing here.
    if (run.Map.CurrentNodeType() == MapNodeType::GuideUnlock && PlayerProfile::Current().UnlockedGuides.empty())
        UnlockGuide(run, run.Map.CurrentChapter.World->GuideUnlocked);
    // Replaces everything, including the Lumi, persistent effects and card removals that
    // FinishBattleWin has just applied.
    if (tutorial.ReplacementDeck) run.Inventory = tutorial.ReplacementDeck->ToInventory();
}

void BeginNextChapter(RoguelikeRunState& run) {
    RecoverAfterChapter(run.Inventory, run.DifficultySettings);
    if (!run.DifficultySettings.HasDifficultyMod(DifficultyMod::ContinueOncePerRun)) run.ContinueAvailable = true;
    run.AtStartOfChapter = true;

    const int chapterIdx = run.Map.CurrentChapterIdx;
    // CurrentChapterIdx still names the finished chapter, as SelectWorld is what raises it: after
    // chapter 0 this reads entry 1. The final chapter has to be ruled out by the caller.
    const WorldsForChapter& worlds = StaticData::Load().Worlds.WorldsForChapters.at(chapterIdx + 1);
    if (worlds.HasAlternativeWorld && PlayerProfile::Current().WasChapterCompleted(chapterIdx))
        run.PendingWorldSelect = true;
    else
        run.SelectWorld(worlds.Default);
}

void CompleteChapter(RoguelikeRunState& run) {
    PlayerProfile& profile = PlayerProfile::Current();
    const auto& achievements = SpecificReferences::Load().Achievement;
    const std::array forChapter{achievements.FinishC1, achievements.FinishC2, achievements.FinishC3};
    const int chapterIdx = run.Map.CurrentChapterIdx;
    profile.MarkChapterCompleted(chapterIdx);
    // There are achievements for indices 0 to 2; a later chapter is marked as completed without
    // one.
    if (IsValidIndex(forChapter, chapterIdx)) profile.CompleteAchievement(forChapter[chapterIdx]);

    if (run.Map.CurrentChapterIsFinal())
        run.CompleteGame();
    else
        BeginNextChapter(run);
    run.ClearAchievementCountersWithReset(AchievementCounter::ResetType::EndOfChapter);
}

void CompleteNode(RoguelikeRunState& run, int node) {
    RoguelikeMap::Chapter& chapter = run.Map.CurrentChapter;
    const MapNodeType type = chapter.Nodes.Type[node];
    const auto& exp = MapGenConfig::Load().ExpRewards;
    run.ClearFlag(RoguelikeRunFlag::ForceRunFirstNode);
    chapter.CompletedNodes.Add(node);
    if (type == MapNodeType::Event) {
        run.UnclaimedExp += exp.Event;
        run.AllowedEvents.Remove(chapter.EventAt(node));
    } else if (type == MapNodeType::Refuge) {
        run.UnclaimedExp += exp.Refuge;
    } else if (IsBattle(type)) {
        run.LevelHistory.push_back(chapter.LevelAt(node));
        // Levels that this one prohibits are barred along with it: winning a level that prohibits
        // two others adds three entries.
        Append(run.LevelHistory, chapter.LevelAt(node)->Prohibits);
    }
    // Has to stay last: `chapter` refers to the map's current chapter, and SelectWorld may
    // generate a new one in there. A tutorial skips this, and so marks no chapter in the profile.
    if (node == chapter.FinalNode() && !run.IsTutorial()) CompleteChapter(run);
}

void JumpAndComplete(RoguelikeRunState& run, int node) {
    MapGenerator::GenerateNodeConfig(run, node);
    run.Map.CurrentNodeIdx = node;
    run.Map.AnyNodeAvailableInStep.reset();
    run.DEBUG_CompleteCurrentNode();
}

} // namespace

void RoguelikeRunState::ClearAchievementCountersWithReset(AchievementCounter::ResetType resetType) {
    const auto& counters = StaticData::Load().Achievements.Counters;
    for (size_t i = 0; i < counters.size(); ++i)
        if (counters[i].Reset == resetType) AchievementCounters.at(i) = 0;
}

void RoguelikeRunState::MoveToNode(int node) {
    if (node == Map.CurrentNodeIdx) return;
    MapGenerator::GenerateNodeConfig(*this, node);
    Map.CurrentNodeIdx = node;
    const RoguelikeMap::Chapter& chapter = Map.CurrentChapter;
    // The free choice is spent by entering a node of its step: a value of 4 is cleared by a node
    // in step 4 and kept for one in step 3. An empty value equals no step.
    if (Map.AnyNodeAvailableInStep == chapter.Nodes.StepIdx[node]) Map.AnyNodeAvailableInStep.reset();
    if (IsBattle(Map.CurrentNodeType()))
        BeginBattlePrep({.Level = chapter.LevelAt(node),
                         .Seed = Map.CurrentNodeSeed(),
                         .IsFinalBoss = chapter.BattleTypeAt(node) == BattleType::FinalBoss});
    SaveGameSystem::SaveGame();
}

void RoguelikeRunState::CompleteCurrentNode() {
    // A negative index means that there is no current node to complete.
    if (Map.CurrentNodeIdx >= 0) CompleteNode(*this, Map.CurrentNodeIdx);
}

void RoguelikeRunState::SelectWorld(WorldId world) {
    PlayerProfile& profile = PlayerProfile::Current();
    PendingWorldSelect = false;
    CurrentPhase = RunPhase::WorldMap;
    Map.AnyNodeAvailableInStep.reset();
    // The raised index is what gets compared: with HighestCompletedChapter at 1, entering chapter
    // 0 keeps all events, and entering chapter 1 drops those outside simple mode. Nothing here
    // adds them back later.
    if (++Map.CurrentChapterIdx >= profile.HighestCompletedChapter) {
        // Walks a copy, since the loop removes from the set itself.
        for (const EventId event : OrderedSet(AllowedEvents))
            if (!event->IsInSimpleMode) AllowedEvents.Remove(event);
    }
    Map.GenerateNewChapter(world);
    profile.VisitWorld(world, *this);
}

void RoguelikeRunState::CompleteGame() {
    PlayerProfile& profile = PlayerProfile::Current();
    const SpecificReferences& references = SpecificReferences::Load();
    profile.HighestCompletedChapter = profile.HighestSeenChapter = PlayerProfile::LastChapter;

    const int level = DifficultySettings.GetLevel();
    const auto complete = [&](AchievementId standard, AchievementId expert) {
        profile.CompleteAchievement(standard);
        if (level > Config::Achievements::HardCompleteWithHeroRequiredDifficulty) profile.CompleteAchievement(expert);
    };
    const auto& achievements = references.Achievement;
    if (Inventory.HeroCard == references.Lady)
        complete(achievements.FinishLadyStandard, achievements.FinishLadyExpert);
    else if (Inventory.HeroCard == references.Vuzo)
        complete(achievements.FinishVuzoStandard, achievements.FinishVuzoExpert);

    CurrentPhase = RunPhase::FinishedWin;
    // Records never go down: a win at level 2 after one at level 5 leaves 5 standing, here and in
    // the table below.
    profile.AvailableDifficultyPoints = std::max(profile.AvailableDifficultyPoints, level);
    // A hero that is not Lady counts in the Vuzo table; both are indexed by the guide the run
    // began with.
    int& best = (IsLady(Inventory.Hero) ? profile.BestVictoryForGuideLady : profile.BestVictoryForGuideVuzo)
                    .at(InitialGuide.Idx);
    best = std::max(best, level);
    SaveGameSystem::SavePlayerProfile();
}

void RoguelikeRunState::BeginBattlePrep(const BattleToPrepareData& battle) {
    CurrentPhase = RunPhase::PreparingBattle;
    BattleToPrepare = battle;
    SaveGameSystem::SaveGame();
}

// BattleToPrepare is kept during the battle and after a loss; ContinueAfterLoss relies on it to
// offer the same battle.
void RoguelikeRunState::BeginBattle() {
    CurrentPhase = RunPhase::Battle;
    SaveGameSystem::SaveGame();
}

void RoguelikeRunState::FinishBattleWin(const BattleDescriptor& battle, const BattleResults& results) {
    Inventory.Lumi += results.LumiChange;
    ApplyPersistentEffects(Inventory, results.PersistentEffects);
    RemoveExhaustedCards(Inventory, results, DifficultySettings);
    const auto& counters = StaticData::Load().Achievements.Counters;
    // Stops at the shorter list: with 10 counters and 8 results, the last two keep their values.
    // Counters that are not kept after a battle ignore the results.
    for (size_t i = 0; i < std::min(counters.size(), results.AchievementCounters.size()); ++i)
        if (counters[i].KeepAfterBattle()) AchievementCounters.at(i) = results.AchievementCounters[i];
    // Cleared before any commands run, because ProcessCommands holds them back while a battle
    // waits.
    BattleToPrepare.reset();
    // The ending concludes the final boss's battle. A battle that the final chapter's event or refuge starts ends as
    // anywhere else: stopping for it too would leave the run in its battle phase with nothing prepared and the rest of
    // the event never run, a run that no screen can go on with.
    if (Map.CurrentNodeType() == MapNodeType::FinalBoss) return;

    // The rest of an event's commands may move the player on, and it is still this node that was won.
    const int node = Map.CurrentNodeIdx;
    Random rng(battle.Seed);
    CurrentPhase = RunPhase::WorldMap;
    // Queued before the rewards are granted, so that an event or refuge can run these after its
    // own remaining commands.
    EnqueueCommands(results.MapEffects, rng);
    if (battle.Tutorial)
        GrantTutorialRewards(*this, *battle.Tutorial);
    else
        GrantNodeRewards(*this, rng);
    // `%` binds before `<<`, so chapter 2 sets the bit worth 4.
    if (results.BossSingTriggered) BossesSangToMask |= 1 << Map.CurrentChapterIdx % 32;
    // Follows the rewards and the mask because completing a final node may raise CurrentChapterIdx
    // and generate a new chapter, and both are worked out from the old one.
    CompleteNode(*this, node);
    SaveGameSystem::SaveGame();
}

void RoguelikeRunState::FinishBattleLose() {
    CurrentPhase = RunPhase::LostBattleResult;
    SaveGameSystem::SaveGame();
}

void RoguelikeRunState::ContinueAfterLoss(bool force) {
    // ContinueAvailable is not tested here, so that is up to the caller.
    if (!force) ContinueAvailable = false;
    CurrentPhase = RunPhase::PreparingBattle;
    SaveGameSystem::SaveGame();
}

LootId RoguelikeRunState::BonusLootTable() const {
    return DifficultySettings.HasTalent(Talent::MoreGuideSpecificItems) ? InitialGuide->BonusItemsTable : LootId{};
}

std::vector<RewardSet> RoguelikeRunState::GenerateRewards(BattleType type, int chapterIdx, Random& rng) const {
    std::vector<RewardSet> rewards;
    for (const auto& command : MapGenConfig::Load().GetChapterConfig(chapterIdx).GetLootFor(type).Commands) {
        const auto table = StaticData::Load().Loot.TryFindRecordById(command.LootId);
        // One missing record gives up the whole result, including sets already rolled.
        if (!table) {
            LogError("Loot record {} not found", command.LootId);
            return {};
        }
        SampleVerifier log = SampleVerifier::Create("Generating battle rewards");
        rewards.push_back(SampleLoot(*table, command.NumOptions, command.ToSelect, AllowedItems, rng, log,
                                     DifficultySettings, BonusLootTable()));
    }
    RewardSet::Validate(rewards);
    return rewards;
}

std::vector<RewardSet> RoguelikeRunState::GenerateChapterRewards(int chapterIdx, WorldId world) const {
    // A new generator on each call lets a preview and the later win roll the same numbers, though
    // a change in AllowedItems between them can still alter the result. World index 0 uses the
    // chapter's seed as it is; index 2 adds 2 * 84191 = 168382.
    Random rng(Map.ChapterSeeds.at(chapterIdx) + uint32_t(world.Idx) * BossRewardSeedPerWorld);
    return GenerateRewards(BattleType::Boss, chapterIdx, rng);
}

void RoguelikeRunState::ResolveRewards(std::vector<RewardSet> rewards) {
    // An empty set would ask for a choice with nothing in it. Of three sets with one empty, two
    // are queued and the phase becomes RewardChoice; if all are empty, it is WorldMap.
    std::erase_if(rewards, [](const RewardSet& set) { return set.Empty(); });
    CurrentPhase = rewards.empty() ? RunPhase::WorldMap : RunPhase::RewardChoice;
    Append(RewardsQueue, rewards);
}

void RoguelikeRunState::BeginShowingRewards(std::vector<RewardSet> rewards) {
    ResolveRewards(std::move(rewards));
    SaveGameSystem::SaveGame();
}

void RoguelikeRunState::OnRewardsChosen(const RewardSet& taken) {
    // `at` throws on an empty queue. A display-only set grants nothing and is just dropped.
    if (!RewardsQueue.at(0).IsDisplayOnly()) {
        Inventory.AddCards(taken.Cards, taken.CardUpgrades);
        // Orbs and enhancements go through the run's own methods, not straight to the inventory,
        // so that AllowedItems is updated and an enhancement's commands are queued.
        for (const OrbInstance& orb : taken.Orbs)
            AddOrb(orb);
        for (const EnhancementId enhancement : taken.Enhancements)
            AddEnhancement(enhancement);
        Inventory.AddSkills(taken.Skills);
    }
    RewardsQueue.erase(RewardsQueue.begin());
    // While sets are left, the phase stays as it is and nothing is saved; the last choice does
    // both.
    if (!RewardsQueue.empty()) return;
    CurrentPhase = RunPhase::WorldMap;
    SaveGameSystem::SaveGame();
}

void RoguelikeRunState::AddOrb(const OrbInstance& orb) {
    Inventory.AddOrb(orb);
    // A unique orb leaves the pool once owned; other tiers stay in it and may come up again.
    if (orb.Get().Tier == UpgradeOrb::Kind::Unique) AllowedItems.Remove(orb.Id);
}

void RoguelikeRunState::AddEnhancement(EnhancementId enhancement) {
    EnqueueCommands(Inventory.AddEnhancement(enhancement), Rng);
    AllowedItems.Remove(enhancement);
}

void RoguelikeRunState::DEBUG_CompleteCurrentNode() {
    // Drops whatever waits for the player, so the node counts as completed without its rewards.
    // Queued command batches are kept.
    RewardsQueue.clear();
    BattleToPrepare.reset();
    CurrentPhase = RunPhase::WorldMap;
    CompleteCurrentNode();
}

void RoguelikeRunState::DEBUG_GoToBoss() {
    // Stops one node short so that the chapter stays open: with final node 20, node 19 is
    // completed.
    JumpAndComplete(*this, Map.CurrentChapter.FinalNode() - 1);
}

void RoguelikeRunState::DEBUG_CompleteCurrentChapter() {
    JumpAndComplete(*this, Map.CurrentChapter.FinalNode());
}

} // namespace veyrun
