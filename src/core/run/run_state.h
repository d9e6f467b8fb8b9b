#pragma once

#include "base/random.h"
#include "core/data/achievement_data.h"
#include "core/run/inventory/inventory.h"
#include "core/run/map/roguelike_map.h"
#include "core/run/reward_set.h"
#include "core/run/run_log.h"

#include <array>
#include <deque>

namespace veyrun {

struct BattleDescriptor;
struct BattleResults;

enum class RoguelikeRunFlag : int {
    None = 0,
    /// The map opens its first node by itself.
    ForceRunFirstNode = 1,
    NoDeckbuilder = 2,
    BlockedDeckUpgrades = 4,
    BlockedDeckDestroy = 8,
    BlockedDeckHeal = 16,
    TutorialRun = 32,
    All = 63,
};
VEYRUN_FLAGS(RoguelikeRunFlag)

/// One attempt, from a fresh map to victory or defeat, and the operations that move it on. They change the live
/// profile where a run leaves a mark on it, and queue the saves that make their change last.
struct RoguelikeRunState {
    /// What the screens show when nothing else is pending.
    enum class RunPhase : int {
        WorldMap,
        RewardChoice,
        PreparingBattle,
        Battle,
        LostBattleResult,
        SelectItems,
        FinishedFail,
        FinishedWin,
    };

    struct BattleToPrepareData {
        LevelId Level;
        uint32_t Seed = 0;
        bool IsEvent = false;
        bool IsDuel = false;
        bool IsFinalBoss = false;
    };

    struct EventEffectBatch {
        std::deque<RoguelikeCommand> Commands;
        Random Rng;
    };

    RoguelikeMap Map;
    RunPhase CurrentPhase = RunPhase::WorldMap;
    bool PendingWorldSelect = false;
    /// Oldest first.
    std::vector<RewardSet> RewardsQueue;
    /// A lost battle may be tried again.
    bool ContinueAvailable = false;
    int UnclaimedExp = 0;
    /// Claims of experience made from this run so far, each numbered for the profile that takes it.
    int ClaimsMade = 0;
    GuideId InitialGuide;
    bool AtStartOfChapter = false;
    RoguelikeRunFlag Flags = RoguelikeRunFlag::None;
    Random Rng;
    std::vector<int> AchievementCounters;
    std::array<uint8_t, 16> RunId{};
    /// Unlock panels that are due.
    std::optional<GuideId> GuideToUnlock;
    bool UnlockVuzo = false;
    /// Oldest first.
    std::deque<EventEffectBatch> CommandBatches;
    veyrun::Inventory Inventory;
    RoguelikeRunLog Log;
    std::optional<BattleToPrepareData> BattleToPrepare;
    std::optional<SelectItemRequest> SelectRequest;
    DifficultyInfo DifficultySettings;
    /// One bit per chapter whose boss was sung to.
    int BossesSangToMask = 0;
    /// The tutorial text to show on the map, or 0, and how far the map's lessons have got.
    int ShowingTutorial = 0;
    int TutorialPhase = 0;
    /// Levels that are not drawn again: for encounters that events start, and for nodes.
    std::vector<LevelId> EncounterHistory;
    std::vector<LevelId> LevelHistory;
    OrderedSet<EventId> AllowedEvents;
    OrderedSet<ItemId> AllowedItems;

    /// Whether any of these flags is set.
    bool HasFlag(RoguelikeRunFlag flag) const { return HasAny(Flags, flag); }
    void SetFlag(RoguelikeRunFlag flag) { Flags |= flag; }
    void ClearFlag(RoguelikeRunFlag flag) { Flags &= ~flag; }
    bool IsTutorial() const { return HasFlag(RoguelikeRunFlag::TutorialRun); }
    void ClearAchievementCountersWithReset(AchievementCounter::ResetType resetType);

    /// Does not test that the node can be reached.
    void MoveToNode(int node);
    void CompleteCurrentNode();
    void SelectWorld(WorldId world);
    void CompleteGame();

    void BeginBattlePrep(const BattleToPrepareData& battle);
    void BeginBattle();
    void FinishBattleWin(const BattleDescriptor& battle, const BattleResults& results);
    void FinishBattleLose();
    /// Offers the lost battle again; unless forced, this uses up the continue.
    void ContinueAfterLoss(bool force);
    void FinishRunFail() { CurrentPhase = RunPhase::FinishedFail; }

    /// The table whose entries the guide makes more likely, under the talent for it.
    LootId BonusLootTable() const;
    std::vector<RewardSet> GenerateRewards(BattleType type, int chapterIdx, Random& rng) const;
    /// A boss's rewards depend only on the chapter's seed and its world, so they can be shown in advance.
    std::vector<RewardSet> GenerateChapterRewards(int chapterIdx, WorldId world) const;
    /// Queues the sets that offer anything.
    void ResolveRewards(std::vector<RewardSet> rewards);
    void BeginShowingRewards(std::vector<RewardSet> rewards);
    /// Grants what was taken from the set at the head of the queue, and drops that set.
    void OnRewardsChosen(const RewardSet& taken);
    void AddOrb(const OrbInstance& orb);
    void AddEnhancement(EnhancementId enhancement);

    /// Queues a batch, whose generator is seeded by one draw of `rng`.
    void EnqueueCommands(std::span<const RoguelikeCommand> commands, Random& rng);
    /// Runs queued commands until there are none or one needs the player; none runs while a battle, a selection or a
    /// reward set waits for the player.
    void ProcessCommands();
    /// Queues `commands` as a batch seeded by one draw of `rng`, and runs what is queued.
    void ProcessCommands(std::span<const RoguelikeCommand> commands, Random& rng);
    void CompleteSelectionRequest(const std::vector<ItemInstance>& items);

    void DEBUG_CompleteCurrentNode();
    void DEBUG_GoToBoss();
    void DEBUG_CompleteCurrentChapter();
};

} // namespace veyrun
