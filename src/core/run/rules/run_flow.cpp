#include "core/run/rules/run_flow.h"

#include "base/log.h"
#include "core/data/static_data.h"
#include "core/platform/achievements.h"
#include "core/run/game_state.h"
#include "core/run/run_init.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"

namespace veyrun {
namespace {

using RunPhase = RoguelikeRunState::RunPhase;

void CheckStartOfChapter(RoguelikeRunState& run) {
    if (std::exchange(run.AtStartOfChapter, false) && run.DifficultySettings.RelaxedMode) {
        // A copy, since the player may be on a node by the time that it is written.
        auto start = std::make_shared<RoguelikeRunState>(run);
        // The profile is about to receive this, and keeps it over a restart of the chapter.
        start->UnclaimedExp = 0;
        SaveGameSystem::SaveStartOfChapter(std::move(start));
    }
}

RunScreen ScreenOfPhase(RoguelikeRunState& run) {
    switch (run.CurrentPhase) {
    case RunPhase::LostBattleResult: return CanGoOnAfterLoss(run) ? RunScreen::AfterLoss : RunScreen::Defeat;
    case RunPhase::PreparingBattle:
    case RunPhase::Battle:
        if (!run.BattleToPrepare) {
            LogError("Roguelike map continued in invalid state battle, but on battle was prepared");
            return RunScreen::None;
        }
        run.CurrentPhase = RunPhase::PreparingBattle;
        return RunScreen::PrepareBattle;
    case RunPhase::FinishedFail: return RunScreen::Defeat;
    case RunPhase::FinishedWin:
        LogError("RoguelikeMap in Finished:Win state. This should never happen outside of console use");
        return RunScreen::Victory;
    case RunPhase::SelectItems: return RunScreen::None;
    case RunPhase::WorldMap:
    case RunPhase::RewardChoice: break;
    }
    CheckStartOfChapter(run);
    return RunScreen::Map;
}

NextRunScreen Choose(RoguelikeRunState& run) {
    run.ProcessCommands();
    AchievementSystem::CheckMapAchievements(run.Inventory);
    if (const auto& request = run.SelectRequest) {
        SaveGameSystem::SaveGame();
        std::vector<ItemInstance> items = run.Inventory.GetFilteredItems(*request);
        if (items.empty()) {
            run.CompleteSelectionRequest({});
            return Choose(run);
        }
        // A request for more than the inventory holds could never be met, and the run would stand still on it: it
        // asks for what there is. A maximum below the minimum would forbid every choice, so it is raised to it.
        const int least = std::clamp(request->CountMin, 0, Count(items));
        return {RunScreen::SelectItems, std::move(items), least, std::max({request->CountMax, request->CountMin, 0})};
    }
    if (const auto guide = std::exchange(run.GuideToUnlock, std::nullopt))
        return {.Screen = RunScreen::GuideUnlock, .Guide = *guide};
    if (!run.RewardsQueue.empty()) {
        // Otherwise quitting between two sets would take back what was chosen from the first.
        SaveGameSystem::SaveGame();
        return {RunScreen::Rewards};
    }
    if (std::exchange(run.UnlockVuzo, false)) return {RunScreen::VuzoUnlock};

    // A command can stop its batch and still leave the player nothing to answer, as when it takes an item away.
    const bool waiting = run.BattleToPrepare || run.ShowingTutorial != 0;
    if (!waiting && !run.CommandBatches.empty()) return Choose(run);
    if (run.PendingWorldSelect) return {RunScreen::WorldSelect};
    if (run.CurrentPhase == RunPhase::LostBattleResult && run.IsTutorial()) {
        // A lesson is fought until it is won: its battle is prepared again, and the choice is made afresh.
        run.ContinueAfterLoss(true);
        return Choose(run);
    }
    return {ScreenOfPhase(run)};
}

/// A new run numbers its claims on from the last one that the profile took from a run of its kind: the file of the
/// run before it, met again after a kill before the new run is written, makes only claims under numbers taken
/// already. Near the end of the numbers they start over.
void NumberClaimsOfNewRun(RoguelikeRunState& run) {
    int& taken = ClaimsTakenFrom(PlayerProfile::Current(), run);
    if (taken > PlayerProfile::MostClaims / 2) taken = 0;
    run.ClaimsMade = taken;
}

} // namespace

void StartNormalRun(HeroId hero, GuideId guide, const DifficultyInfo& difficulty, uint32_t seed) {
    SaveGameSystem::DeleteStartOfChapter();
    GameState::CurrentRun = GameState::NormalRun = RoguelikeRunInit::CreateNormalRun(hero, guide, difficulty, seed);
    NumberClaimsOfNewRun(*GameState::NormalRun);
    SaveGameSystem::SaveGame();
    PlayerProfile& profile = PlayerProfile::Current();
    profile.HighestSeenChapter = std::max(profile.HighestSeenChapter, 1);
    SaveGameSystem::SavePlayerProfile();
}

void StartTutorialRun() {
    GameState::CurrentRun = GameState::TutorialRun = RoguelikeRunInit::CreateTutorialRun();
    NumberClaimsOfNewRun(*GameState::TutorialRun);
    SaveGameSystem::SaveGame();
    SaveGameSystem::SavePlayerProfile();
}

NextRunScreen ChooseNextScreen(RoguelikeRunState& run) {
    NextRunScreen next = Choose(run);
    PlayerProfile::Current().SaveIfDirty();
    return next;
}

void EnterNode(RoguelikeRunState& run, int node) {
    run.MoveToNode(node);
    // An event whose choice started a battle is taken up again at that battle.
    if (run.BattleToPrepare) run.CurrentPhase = RunPhase::PreparingBattle;
}

BattleDescriptor DescribePreparedBattle(const RoguelikeRunState& run) {
    const StaticData& data = StaticData::Load();
    const auto& prepared = run.BattleToPrepare.value();
    const auto& tutorials = data.MapGeneration.Tutorials;
    // A lesson's set-up replaces the deck when it is won, which only the tutorial's own run may have happen.
    const int lesson = run.IsTutorial() ? FindFirstIndexOf(data.References.TutorialLevels, prepared.Level) : -1;
    BattleDescriptor battle = BattleDescriptor::Create(
        run.Inventory, run.DifficultySettings, prepared.Level, prepared.Seed, AsBattleType(run.Map.CurrentNodeType()),
        run.Map.CurrentChapter.World, IsValidIndex(tutorials, lesson) ? &tutorials[lesson] : nullptr);
    battle.IsEvent = prepared.IsEvent;
    battle.IsDuel = prepared.IsDuel;
    battle.IsFinalBoss = prepared.IsFinalBoss;
    return battle;
}

bool CanGoOnAfterLoss(const RoguelikeRunState& run) {
    return run.ContinueAvailable || run.DifficultySettings.RelaxedMode;
}

bool RestartChapter() {
    SaveGameSystem::Flush();
    auto restarted = SaveGameSystem::LoadGameChapterStart();
    // Without the chapter's save the run goes on, and so does its own file: deleted here, the run would be lost if
    // the game closed on this screen. A restart writes the restarted run over it instead.
    if (!restarted) return false;
    // A restart plays the chapter again on purpose, and its battles give their experience again.
    restarted->ClaimsMade = ClaimsTakenFrom(PlayerProfile::Current(), *restarted);
    GameState::CurrentRun = GameState::NormalRun = std::move(restarted);
    SaveGameSystem::SaveGame();
    return true;
}

bool HasAllLevels(const RoguelikeRunState& run) {
    const auto loaded = [](LevelId level) { return level.Exists() && !level->StringId.empty(); };
    for (const auto& batch : run.CommandBatches) {
        for (const RoguelikeCommand& command : batch.Commands) {
            using enum RoguelikeCommand::Kind;
            if ((command.Type == StartBattle || command.Type == StartDuel) &&
                !loaded(LevelId(command.IntArguments.Arg0)))
                return false;
        }
    }
    return std::ranges::all_of(run.Map.CurrentChapter.Battles.LevelData, loaded) &&
           (!run.BattleToPrepare || loaded(run.BattleToPrepare->Level));
}

ExperienceGain GainExperience(int exp) {
    PlayerProfile& profile = PlayerProfile::Current();
    const UnlockData::Progress before{profile.CurrentLevel, profile.ExperienceOnCurrentLevel};
    if (exp > 0) profile.AddExp(exp);
    profile.SaveIfDirty();
    return {before, {profile.CurrentLevel, profile.ExperienceOnCurrentLevel}, exp};
}

namespace {

int TakeClaim(RoguelikeRunState& run, int exp) {
    // The profile is written before the run. A kill between the two, or a run that cannot be written, leaves a run
    // file from before the claim; played on from there, the run makes the same claim under the same number, and the
    // profile, which holds that number, does not take it twice.
    int& taken = ClaimsTakenFrom(PlayerProfile::Current(), run);
    if (run.ClaimsMade >= PlayerProfile::MostClaims) return exp;
    const bool again = ++run.ClaimsMade <= taken;
    taken = std::max(taken, run.ClaimsMade);
    SaveGameSystem::SavePlayerProfile();
    if (again) LogInfo("Claim {} of the run was already taken", run.ClaimsMade);
    return again ? 0 : exp;
}

} // namespace

ExperienceGain ClaimExperience(RoguelikeRunState& run) {
    if (run.UnclaimedExp <= 0) return GainExperience(0);
    const int exp = TakeClaim(run, std::exchange(run.UnclaimedExp, 0));
    SaveGameSystem::SaveGame();
    return GainExperience(exp);
}

ExperienceGain ClaimBattleExperience(RoguelikeRunState& run, int exp) {
    return GainExperience(TakeClaim(run, exp));
}

int& ClaimsTakenFrom(PlayerProfile& profile, const RoguelikeRunState& run) {
    return run.IsTutorial() ? profile.TutorialRunClaimsTaken : profile.NormalRunClaimsTaken;
}

std::vector<ItemId> ClaimLevelUnlocks(RoguelikeRunState* finishedRun) {
    const StaticData& data = StaticData::Load();
    PlayerProfile& profile = PlayerProfile::Current();
    std::vector<ItemId> items = data.Unlocks.GetUnlockDelta(profile.LastShownUnlockLevel, profile.CurrentLevel);
    for (const ItemId item : items)
        profile.UnlockedItems.at(data.Items.GetGlobalIndex(item)) = true;
    profile.LastShownUnlockLevel = profile.CurrentLevel;
    if (profile.CurrentLevel == data.Unlocks.MaxLevel())
        profile.CompleteAchievement(data.References.Achievement.UnlockAll);

    const int counter = data.References.AchievementCounter.ItemsUnlock.Idx;
    profile.AchievementCounters.at(counter) = profile.CurrentLevel;
    if (finishedRun) finishedRun->AchievementCounters.at(counter) = profile.CurrentLevel;
    SaveGameSystem::SavePlayerProfile();
    return items;
}

} // namespace veyrun
