/*
 * Follows a run through its stages: the start from a seed, the choice of the next screen, battle
 * results, the change of chapter, the ending, a loss and the claiming of experience. The tests act
 * in place of the screens: they move to a node, finish a battle with made-up results and ask
 * ChooseNextScreen what opens next. That call is more than a query, since it uses up pending
 * unlocks, so the number and order of the calls matter. What outlasts a run is checked in the
 * player profile, the rest in the run and its inventory.
 */
#include "core/data/specific_references.h"
#include "core/data/static_data.h"
#include "core/run/battle_results.h"
#include "core/run/game_state.h"
#include "core/run/rules/battle_outcome.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"
#include "support/core/test_run.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using testing::ElementsAre;
using ProgressionTest = RunTest;

TEST_F(ProgressionTest, ANewRunFollowsFromItsSeedAndTalents) {
    const DifficultyInfo talents{.Talents =
                                     Talent::GainSpiritAtStart | Talent::GainCommonWispAtStart | Talent::HeroHas3Hp};
    Start(talents, 5);
    // This is a copy, since the second Start replaces the current run.
    const RoguelikeRunState first = Run();
    Start(talents, 5);
    EXPECT_EQ(first.Rng, Run().Rng);
    EXPECT_EQ(first.Map.CurrentChapter.Nodes.RngSeed, Run().Map.CurrentChapter.Nodes.RngSeed);
    // The id is not derived from the seed, so two runs of the same seed can be told apart.
    EXPECT_NE(first.RunId, Run().RunId);
    // The health talent changes the hero at once, while the other two each queue a reward.
    EXPECT_EQ(Inventory().HeroModifiers.HealthMod, 2);
    ASSERT_EQ(Run().RewardsQueue.size(), 2u);
    EXPECT_EQ(Run().RewardsQueue[0].Orbs.size(), 1u);
}

TEST_F(ProgressionTest, ANewRunStartsFromTheProfilesCounts) {
    std::vector<int>& counts = PlayerProfile::Current().AchievementCounters;
    // Guards the write by index below: the profile keeps one number for each counter in the data.
    ASSERT_EQ(counts.size(), StaticData::Load().Achievements.Counters.size());
    counts[Db.Lasting.Idx] = 4;
    Start({});
    EXPECT_EQ(Run().AchievementCounters, counts);
}

TEST_F(ProgressionTest, ASelectionAsksForNoMoreThanTheInventoryHolds) {
    const int cards = Count(Inventory().GetFilteredItems({.ItemFilter = ItemKind::AnyCard}));
    // Each case gives the request and the limits expected from it. A minimum of 99 falls to the
    // number of cards held, while the maximum may stay above it. A maximum below the minimum is
    // raised to it, and negative limits become 0.
    const std::pair<SelectItemRequest, std::pair<int, int>> cases[] = {
        {{.ItemFilter = ItemKind::AnyCard, .CountMin = 99, .CountMax = 99}, {cards, 99}},
        {{.ItemFilter = ItemKind::AnyCard, .CountMin = 2, .CountMax = 1}, {2, 2}},
        {{.ItemFilter = ItemKind::AnyCard, .CountMin = -1, .CountMax = -3}, {0, 0}},
    };
    for (const auto& [request, limits] : cases) {
        Run().SelectRequest = request;
        const NextRunScreen next = ChooseNextScreen(Run());
        ASSERT_EQ(next.Screen, RunScreen::SelectItems);
        EXPECT_EQ(std::pair(next.CountMin, next.CountMax), limits) << request.CountMin << " " << request.CountMax;
    }
}

TEST_F(ProgressionTest, PendingUnlocksRewardsAndAWorldChoiceOpenInTurnOnePerDispatch) {
    Start({});
    Run().RewardsQueue.emplace_back();
    Run().GuideToUnlock = SpecificReferences::Load().Guides.Raiku;
    Run().UnlockVuzo = Run().PendingWorldSelect = true;
    // The reward was queued before the guide was set, yet the guide opens first: the order goes by
    // kind and not by time. An unlock is cleared when its screen is chosen, whereas a reward stays
    // in the queue.
    EXPECT_EQ(ChooseNextScreen(Run()).Screen, RunScreen::GuideUnlock);
    EXPECT_FALSE(Run().GuideToUnlock);
    EXPECT_EQ(ChooseNextScreen(Run()).Screen, RunScreen::Rewards);
    EXPECT_EQ(ChooseNextScreen(Run()).Screen, RunScreen::Rewards) << "a reward waits until it is chosen";
    Run().RewardsQueue.clear();
    EXPECT_EQ(ChooseNextScreen(Run()).Screen, RunScreen::VuzoUnlock);
    EXPECT_FALSE(Run().UnlockVuzo);
    EXPECT_EQ(ChooseNextScreen(Run()).Screen, RunScreen::WorldSelect);
}

TEST_F(ProgressionTest, AWonBattlePaysAndOffersItsReward) {
    StandOn(MapNodeType::BattleStandard);
    ASSERT_EQ(ChooseNextScreen(Run()).Screen, RunScreen::PrepareBattle);
    BattleResults results = Unscathed();
    // The payment travels in the results, so it is rolled while the battle is still prepared and
    // can be described, before Win ends it.
    results.LumiChange = RollVictoryLumi(Run(), DescribePreparedBattle(Run()));
    results.AchievementCounters.assign(Run().AchievementCounters.size(), 2);
    // The lasting attack bonus on the hero is what earns the HeroAttack achievement checked below.
    results.PersistentEffects = {{.AffectedCardIdxInDeck = Inventory::HeroCardIdx, .AttackMod = 4}};
    Win(results);
    ASSERT_EQ(ChooseNextScreen(Run()).Screen, RunScreen::Rewards);
    EXPECT_EQ(Inventory().Lumi, 5);
    EXPECT_TRUE(PlayerProfile::Current().CompletedAchievements.Contains(Db.Data().References.Achievement.HeroAttack));

    // Picks one option of the offered set, and the deck of five grows to six.
    Run().OnRewardsChosen(Run().RewardsQueue[0].Pick(std::array{1}));
    EXPECT_EQ(Inventory().CardCount(), 6);
    EXPECT_EQ(ChooseNextScreen(Run()).Screen, RunScreen::Map);
    // Each counter gained 2 in the battle. The one kept per battle is back at 0, the one kept per
    // run still holds its 2, and after EndRun only the lasting one has reached the profile.
    EXPECT_EQ(Run().AchievementCounters[Db.PerRun.Idx], 2);
    EXPECT_EQ(Run().AchievementCounters[Db.PerBattle.Idx], 0);

    GameState::EndRun();
    EXPECT_EQ(PlayerProfile::Current().AchievementCounters[Db.Lasting.Idx], 2);
    EXPECT_EQ(PlayerProfile::Current().AchievementCounters[Db.PerRun.Idx], 0);
}

TEST_F(ProgressionTest, SpentAndFallenCardsGoByTheDifficulty) {
    const CardId soldier = Db.Soldier, spark = Db.Spark, archer = Db.Archer, dummy = Db.Dummy;
    // Usable is the expected ExhaustedStart. Normally the spent spark and one soldier go behind
    // the boundary, leaving 3 of 5 usable. Relaxed mode keeps the spark usable, which makes 4.
    // Where exhausted cards cannot be restored, both leave the deck altogether and the guide is
    // lost too.
    const struct {
        DifficultyInfo Difficulty;
        std::vector<CardId> Deck;
        int Usable, Lumi;
        bool HasGuide;
    } cases[] = {
        {{}, {soldier, archer, dummy, spark, soldier}, 3, 0, true},
        {{.RelaxedMode = true}, {soldier, spark, archer, dummy, soldier}, 4, 0, true},
        {{Talent::MoreLumiDustGained, DifficultyMod::ExhaustedCardsCantBeRestored},
         {soldier, archer, dummy},
         3,
         7,
         false},
    };
    for (const auto& expected : cases) {
        // Each case needs a new run, because the results change the deck for good.
        Start(expected.Difficulty);
        StandOn(MapNodeType::Encounter);
        BattleResults results = Unscathed();
        results.CardStates[1] = CardState::Exhausted;
        results.CardFatigues = {4, 0, 0, 5, 0};
        results.CommanderFatigue = 3;
        Win(results);
        EXPECT_EQ(Inventory().AvailableCards, expected.Deck);
        EXPECT_EQ(Inventory().ExhaustedStart, expected.Usable);
        EXPECT_EQ(Inventory().Lumi, expected.Lumi);
        // HasGuide means a guide that is present but exhausted; 3 fatigue is enough for that in
        // the first two cases.
        EXPECT_EQ(Inventory().HasCommander() && Inventory().CommanderExhausted, expected.HasGuide);
    }
}

TEST_F(ProgressionTest, AChapterEndsInRestAndTheNextWorld) {
    Start({.DifficultyMods = DifficultyMod::LessFatigueRemovedAfterChapter});
    Run().ContinueAvailable = false;
    Run().MoveToNode(Run().Map.CurrentChapter.FinalNode());
    BattleResults results = Unscathed();
    results.HeroFatigue = 8;
    results.CardStates[0] = CardState::Exhausted;
    results.BossSingTriggered = true;
    Win(results);
    EXPECT_EQ(Run().Map.CurrentChapterIdx, 1);
    EXPECT_EQ(Run().RewardsQueue.size(), 2u);
    EXPECT_EQ(Run().BossesSangToMask, 1);
    // The rest after the chapter takes 6 of the hero's 8 fatigue even with the handicap. It also
    // brings back the card that fell, so all five are usable, and the retry given away above is
    // available again.
    EXPECT_EQ(Inventory().HeroModifiers.Fatigue, 2);
    EXPECT_EQ(Inventory().ExhaustedStart, 5);
    EXPECT_TRUE(Run().ContinueAvailable);
    EXPECT_EQ(PlayerProfile::Current().HighestCompletedChapter, 1);

    Run().DEBUG_CompleteCurrentChapter();
    Start({});
    // The choice of a world at the start depends on the profile, which has now seen a second
    // chapter completed.
    EXPECT_EQ(ChooseNextScreen(Run()).Screen, RunScreen::WorldSelect) << "two chapters have been completed";
}

TEST_F(ProgressionTest, InTheFinalChapterOnlyTheBossIsLeftToTheEnding) {
    for (int chapter = 0; chapter < 3; ++chapter)
        Run().DEBUG_CompleteCurrentChapter();
    ASSERT_THAT(Run().Map.CurrentChapter.Nodes.Type,
                ElementsAre(MapNodeType::Event, MapNodeType::Refuge, MapNodeType::FinalBoss));
    Run().MoveToNode(0);
    // A battle started by an event in the final chapter must lead back to the map and open the
    // next node, and must not count as the end of the game.
    Queue("start_battle(skirmish);");
    ASSERT_EQ(ChooseNextScreen(Run()).Screen, RunScreen::PrepareBattle);
    Run().BeginBattle();
    Win();
    EXPECT_EQ(ChooseNextScreen(Run()).Screen, RunScreen::Map);
    EXPECT_TRUE(Run().Map.CanEnter(1));

    Run().MoveToNode(2);
    Win();
    // Nothing is offered after the boss, as no battle follows. The victory reaches the profile
    // with CompleteGame, not with the won battle.
    EXPECT_TRUE(Run().RewardsQueue.empty());
    Run().CompleteGame();
    EXPECT_THAT(PlayerProfile::Current().BestVictoryForGuideLady, ElementsAre(1));
    EXPECT_TRUE(PlayerProfile::Current().CompletedGameOnce());
    EXPECT_EQ(PlayerProfile::Current().MaxTalentPoints(), 1);
}

TEST_F(ProgressionTest, ALossOffersOneRetryAndRelaxedModeTheChapterAgain) {
    StandOn(MapNodeType::Encounter);
    Run().FinishBattleLose();
    EXPECT_EQ(ChooseNextScreen(Run()).Screen, RunScreen::AfterLoss);
    // The first loss is answered with the one retry, so the second is final. Outside relaxed mode
    // RestartChapter refuses and must leave both the run and its save in place.
    Run().ContinueAfterLoss(false);
    Run().FinishBattleLose();
    EXPECT_EQ(ChooseNextScreen(Run()).Screen, RunScreen::Defeat);
    EXPECT_FALSE(RestartChapter());
    EXPECT_TRUE(GameState::CurrentRun && SaveGameSystem::LoadGameNormalRun());

    Start({.RelaxedMode = true});
    Run().UnclaimedExp = 5;
    ASSERT_EQ(ChooseNextScreen(Run()).Screen, RunScreen::Map);
    // The experience is claimed after the chapter has begun. If the restart brought the 5 back
    // with the older state, they could be claimed a second time.
    ClaimExperience(Run());
    StandOn(MapNodeType::Encounter);
    Run().FinishBattleLose();
    ASSERT_TRUE(RestartChapter());
    EXPECT_EQ(GameState::CurrentRun->UnclaimedExp, 0) << "the profile has it already";
    // Flushes first so that the load below reads the save written by the restart. A node index of
    // -1 means that no node has been entered yet.
    SaveGameSystem::Flush();
    EXPECT_EQ(SaveGameSystem::LoadGameNormalRun()->Map.CurrentNodeIdx, -1);
}

TEST_F(ProgressionTest, ALessonLostIsFoughtAgainAtOnceWhateverIsLeftOfTheRetries) {
    StandOn(MapNodeType::BattleStandard);
    RoguelikeRunState& run = Run();
    run.SetFlag(RoguelikeRunFlag::TutorialRun);
    run.BeginBattlePrep({.Level = Db.Skirmish});
    const LevelId lesson = Db.Skirmish;
    // A lesson goes straight back to its preparation with the same level. It neither needs the
    // retry nor uses it up, so both states must come out unchanged.
    for (const bool retries : {true, false}) {
        run.ContinueAvailable = retries;
        run.BeginBattle();
        run.FinishBattleLose();
        EXPECT_EQ(ChooseNextScreen(run).Screen, RunScreen::PrepareBattle) << retries;
        EXPECT_EQ(run.CurrentPhase, RoguelikeRunState::RunPhase::PreparingBattle);
        EXPECT_EQ(run.BattleToPrepare.value().Level, lesson);
        EXPECT_EQ(run.ContinueAvailable, retries);
    }
}

TEST_F(ProgressionTest, LevelsGainedUnlockTheirItemsAtTheSummary) {
    Run().UnclaimedExp = 25;
    EXPECT_EQ(ClaimExperience(Run()).After.Level, 2);
    // Claiming experience raises the level but does not yet hand out its items; that is left to
    // ClaimLevelUnlocks.
    EXPECT_FALSE(PlayerProfile::Current().IsUnlocked(Db.Dummy));
    EXPECT_THAT(ClaimLevelUnlocks(&Run()), ElementsAre(ItemId(Db.Dummy)));
    EXPECT_TRUE(PlayerProfile::Current().IsUnlocked(Db.Dummy));
    // The unlocks were handed out by the call above, so nothing is left for a second one, which
    // also works without a run.
    EXPECT_TRUE(ClaimLevelUnlocks(nullptr).empty());
}

} // namespace
} // namespace veyrun
