/*
 * Checks the command queue of a run. Commands are enqueued in batches, as script text or as built
 * records, and worked off in order until one needs an answer: a battle, a reward or a selection.
 * The tests give that answer with Win, OnRewardsChosen or CompleteSelectionRequest and check that
 * the rest of the batch then goes on. The queue shares the run's generator, so several tests also
 * make sure that waiting, saving or asking again leaves later draws unchanged.
 */
#include "core/run/game_state.h"
#include "core/run/rules/run_flow.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"
#include "support/base/log_capture.h"
#include "support/core/test_run.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using Kind = RoguelikeCommand::Kind;

struct RunCommandsTest : RunTest {
    // Works the queue off at once, up to the first command that has to wait; the rest stays
    // queued.
    void Do(std::string_view commands) {
        Queue(commands);
        Run().ProcessCommands();
    }

    // Enqueues without processing, because ChooseNextScreen works the queue off itself before it
    // returns the screen that a command asks for.
    static NextRunScreen Offer(const std::vector<RoguelikeCommand>& commands) {
        Run().EnqueueCommands(commands, Run().Rng);
        return ChooseNextScreen(Run());
    }

    static bool Completed(AchievementId id) { return PlayerProfile::Current().CompletedAchievements.Contains(id); }
};

TEST_F(RunCommandsTest, ABatchWaitsForItsBattleAndResumesWithTheSameDraws) {
    StandOn(MapNodeType::Event);
    Do("add_exp(5); start_battle(skirmish); add_exp(7); start_duel(skirmish);");
    // A second pass must not run past the battle that is still to be fought, so the experience
    // stays at 5.
    Run().ProcessCommands();
    EXPECT_EQ(Run().UnclaimedExp, 5);
    // Copied before the win, as the duel then takes the place of this battle.
    const uint32_t seed = Run().BattleToPrepare->Seed;
    Win();
    // The first two numbers come from the commands and the last 2 from the battle won. Had the
    // batch been started over, the 5 would be counted twice.
    EXPECT_EQ(Run().UnclaimedExp, 5 + 7 + 2);
    EXPECT_TRUE(Run().BattleToPrepare->IsDuel);
    EXPECT_EQ(Run().BattleToPrepare->Seed, seed);
}

TEST_F(RunCommandsTest, ABattleThatARefugeStartsEarnsNoBattleRewardsAndTheRefugesCommandsGoOn) {
    StandOn(MapNodeType::Refuge);
    Do("start_battle(skirmish); add_exp(7);");
    ASSERT_TRUE(Run().BattleToPrepare);
    Win();
    EXPECT_TRUE(Run().RewardsQueue.empty());
    // Only the command's 7 arrive; the experience that a battle won at an event earns is not added
    // here.
    EXPECT_EQ(Run().UnclaimedExp, 7);
    EXPECT_EQ(ChooseNextScreen(Run()).Screen, RunScreen::Map);
}

TEST_F(RunCommandsTest, CommandsBehindRewardsWaitForThemWhetherTheGameRestartsOrAsksAgain) {
    using Step = std::tuple<RunScreen, size_t, int>;
    // Plays the batch to its end, on request with a save and a restart before each look at the
    // rewards. It returns all that could betray a difference: the steps, cards, enhancements, lumi
    // and the state of the generator.
    const auto play = [this](bool restarts) {
        Start({});
        Queue("add_loot(units, 1, 2); add_loot(trinkets, 1, 1); add_exp(7);");
        std::vector<Step> steps;
        // The loop has no step expression; the body asks for the next screen itself, once before
        // and once after the reward is taken.
        for (NextRunScreen next = ChooseNextScreen(Run()); next.Screen == RunScreen::Rewards;) {
            if (restarts) {
                // The save must be on disk before the restart. The run is a new object afterwards,
                // so CurrentRun has to be pointed at it again.
                SaveGameSystem::SaveGame();
                SaveGameSystem::Flush();
                Progress.Restart();
                GameState::CurrentRun = GameState::NormalRun;
            }
            // Asking again, as a screen that opens anew does, shows the same.
            next = ChooseNextScreen(Run());
            steps.emplace_back(next.Screen, Run().RewardsQueue.size(), Run().UnclaimedExp);
            if (next.Screen == RunScreen::Rewards) Run().OnRewardsChosen(RewardSet(Run().RewardsQueue.front()));
            next = ChooseNextScreen(Run());
        }
        steps.emplace_back(RunScreen::Map, Run().RewardsQueue.size(), Run().UnclaimedExp);
        return std::tuple(steps, Inventory().AvailableCards, Inventory().Enhancements, Inventory().Lumi, Run().Rng);
    };
    const auto straight = play(false);
    // One reward is queued at a time: the second add_loot waits for the first to be chosen, and
    // the 7 experience arrive only after both.
    EXPECT_EQ(std::get<0>(straight),
              (std::vector<Step>{{RunScreen::Rewards, 1, 0}, {RunScreen::Rewards, 1, 0}, {RunScreen::Map, 0, 7}}));
    EXPECT_EQ(std::get<3>(straight), 5) << "what the charm gives on being taken";
    EXPECT_EQ(play(true), straight);
}

TEST_F(RunCommandsTest, TalentsHandicapsAndFlagsBendLumiAndFatigue) {
    Start({Talent::MoreLumiDustGained, DifficultyMod::EventsApplyMoreFatigue});
    Do("modify_lumi(3); modify_lumi(-3); add_enhancement(charm); modify_hero_stats(1, 2, 2); modify_guide_stats(0, 0, "
       "-9, -1);");
    // The talent turns a gain of 3 into 4 and the charm's 5 into 6, but a loss of 3 stays 3, which
    // leaves 7.
    EXPECT_EQ(Inventory().Lumi, 4 - 3 + 6);
    // The handicap raises the event's 2 fatigue to 3. The guide's fatigue stops at 0 when 9 is
    // taken off.
    EXPECT_EQ(Inventory().HeroModifiers, (UpgradeSlots{.AttackMod = 1, .HealthMod = 2, .Fatigue = 3}));
    EXPECT_EQ(Inventory().CommanderModifiers.Fatigue, 0);
    EXPECT_EQ(Inventory().CommanderModifiers.CostMod, -1);
    // A gained enhancement leaves the pool, so the run does not offer it again.
    EXPECT_FALSE(Run().AllowedItems.Contains(Db.Charm));

    Inventory().SetFlag(PlayerFlags::CannotGetFatigue);
    Do("modify_hero_stats(0, 0, 2); set_hero_stats(0, 15, 0);");
    // The flag blocks the added fatigue, which stays at 3. Setting the health to 15 replaces the
    // modifier 2 with -5 instead of adding to it, and the zeros leave attack and fatigue as they
    // are.
    EXPECT_EQ(Inventory().HeroModifiers, (UpgradeSlots{.AttackMod = 1, .HealthMod = -5, .Fatigue = 3}));
}

TEST_F(RunCommandsTest, RemovingLumiGlobesTakesAsManyAsAskedAndTheRestOfTheBatchRuns) {
    Inventory().AddOrb({Db.Wisp});
    Inventory().AddLumiGlobe(5);
    const LootId globe = LootId::Create(Db.LumiGlobe);
    // Globes are all alike, so no selection opens and the lumi command behind runs in the same
    // pass.
    EXPECT_EQ(Offer({{Kind::RemoveLoot, {2}, globe}, {Kind::ModifyLumi, {9}}}).Screen, RunScreen::Map);
    EXPECT_EQ(Inventory().LumiGlobes, 3);
    EXPECT_EQ(Inventory().Lumi, 9);
    Run().EnqueueCommands(std::array{RoguelikeCommand{Kind::RemoveLootAll, {}, globe}}, Run().Rng);
    // Taken after the enqueue, which is handed the generator as well, so that only the processing
    // is compared.
    const Random before = Run().Rng;
    Run().ProcessCommands();
    EXPECT_EQ(Run().Rng, before);
    EXPECT_THAT(Inventory().Orbs, testing::ElementsAre(OrbInstance{Db.Wisp}));
}

TEST_F(RunCommandsTest, ARequestIsNeitherOverwrittenNorLost) {
    Inventory().AddEnhancement(Db.Charm);
    const LootId trinkets = *Db.Data().Loot.TryFindRecordById("trinkets");
    Offer({{Kind::RemoveLoot, {1}, trinkets}, {Kind::ModifySpells, {-1, 1}}});
    // Offer has already reached this request once. Asking again must show it unchanged, with the
    // spell command still waiting behind it.
    const NextRunScreen destroy = ChooseNextScreen(Run());
    ASSERT_THAT(destroy.Items, testing::ElementsAre(ItemInstance(Db.Charm, 1)));

    Run().CompleteSelectionRequest(destroy.Items);
    // The waiting spell command comes next, and the request caused by losing the charm follows
    // after it. Neither may overwrite the other.
    Run().CompleteSelectionRequest(ChooseNextScreen(Run()).Items);
    EXPECT_EQ(Inventory().Upgrades[1].CostMod, -1);
    Run().CompleteSelectionRequest({ChooseNextScreen(Run()).Items.at(0)});
    EXPECT_EQ(Inventory().Upgrades[0].AttackMod, 1) << "what losing the charm asks for";
    EXPECT_EQ(ChooseNextScreen(Run()).Screen, RunScreen::Map);
}

TEST_F(RunCommandsTest, AnUpgradeChangesStatsOnceForEachOptionOfTheCard) {
    Run().CompleteSelectionRequest(
        Offer({{Kind::UpgradeWithStatChange, {.Arg2 = -1, .Arg4 = 1}, LootId::Create(Db.Spark)}}).Items);
    EXPECT_EQ(Inventory().AvailableCards[1], Db.BetterSparks[0]);
    // The change of -1 is applied once for each of the two options, though the deck receives only
    // the first of them.
    EXPECT_EQ(Inventory().Upgrades[1].CostMod, -2) << "spark has two upgrades";
    const RewardSet& shown = Run().RewardsQueue.at(0);
    // The set shows both options with the same modifiers. Choosing it must not grant a card, so
    // the deck stays at five.
    EXPECT_THAT(shown.Cards, testing::ElementsAre(Db.BetterSparks[0], Db.BetterSparks[1]));
    EXPECT_THAT(shown.CardUpgrades, testing::Each(Inventory().Upgrades[1]));
    Run().OnRewardsChosen(Run().RewardsQueue.at(0));
    EXPECT_EQ(Inventory().CardCount(), 5) << "the set only shows the upgrade";
}

TEST_F(RunCommandsTest, CopiesAreGrantedAndSelectionsCanAlwaysBeFinished) {
    Inventory().AddOrb({Db.Wisp, 1, 0});
    const NextRunScreen copy = Offer({{Kind::Copy, {.Arg0 = ToBits(ItemKind::Orb | ItemKind::SpellCard), .Arg2 = 3}}});
    // Three copies are asked for, but only the wisp and the spark qualify. The minimum falls to 2,
    // or the selection could not be finished.
    EXPECT_EQ(std::pair(copy.CountMin, copy.CountMax), std::pair(2, 3));
    Run().CompleteSelectionRequest(copy.Items);
    EXPECT_EQ(Inventory().CountItems(Db.Spark), 2);
    EXPECT_EQ(Inventory().CountItems(Db.Wisp), 2);
    // Adding the charm directly to the inventory runs none of its commands, so the 5 lumi below
    // come from the copy alone.
    Inventory().AddEnhancement(Db.Charm);
    Run().CompleteSelectionRequest(Offer({{Kind::Copy, {.Arg0 = ToBits(ItemKind::Enhancement), .Arg2 = 1}}}).Items);
    EXPECT_EQ(Inventory().CountItems(Db.Charm), 2);
    EXPECT_EQ(Inventory().Lumi, 5) << "what gaining the copy asks for";
    EXPECT_EQ(Offer({{Kind::DisableHeroSkill, {1}}}).Screen, RunScreen::Map) << "there is no skill to choose";
}

TEST_F(RunCommandsTest, CountersCompleteTheirAchievements) {
    Do("inc_achievement_counter(lasting, 3); mark_tinker_saved(1); mark_tinker_saved(2); mark_tinker_saved(3); "
       "mark_tinker_saved(3);");
    const AchievementId tinker = Db.Data().References.Achievement.SaveTinker;
    EXPECT_FALSE(Completed(Db.Lasting->Achievement) || Completed(tinker));
    // The lasting counter goes from 3 to 4. Marking tinker 3 twice counted once, so 0 is the
    // fourth different one and completes the set.
    Do("inc_achievement_counter(lasting, 1); mark_tinker_saved(0);");
    EXPECT_TRUE(Completed(Db.Lasting->Achievement) && Completed(tinker));
}

TEST_F(RunCommandsTest, ARandomStepAfterAnEventBattleDoesNotCompleteTheNodeItLandsOn) {
    StandOn(MapNodeType::Event);
    Do("start_encounter(); set_next_level_random();");
    Win();
    // The win has to complete the event node before the random step moves on. In the other order
    // the node reached would count as finished and could be left at once.
    EXPECT_EQ(Run().Map.CurrentChapter.Nodes.StepIdx[Run().Map.CurrentNodeIdx], 1);
    EXPECT_FALSE(Run().Map.CanMoveOn());
}

TEST_F(RunCommandsTest, ARandomStepFromTheLastNodeOrBeforeTheFirstGoesNowhere) {
    RoguelikeMap& map = Run().Map;
    // The final node has no successor, and -1 means that no node has been entered. In both cases
    // the step is skipped without completing anything.
    for (const int node : {map.CurrentChapter.FinalNode(), -1}) {
        if (node >= 0) StandOn(MapNodeType::Event, node);
        map.CurrentNodeIdx = node;
        Do("set_next_level_random(); add_exp(1);");
        EXPECT_EQ(map.CurrentNodeIdx, node);
        EXPECT_FALSE(map.CurrentChapter.CompletedNodes.Contains(node)) << node;
    }
    EXPECT_EQ(Run().UnclaimedExp, 2) << "the rest of the batch runs";
}

TEST_F(RunCommandsTest, ABattleBehindADestroySelectionStaysPrepared) {
    StandOn(MapNodeType::Event);
    Do("remove_loot(trinkets, 1); start_battle(skirmish);");
    Run().CompleteSelectionRequest({});
    // Finishing the selection must not set the phase back once the batch behind it has prepared
    // its battle.
    EXPECT_EQ(Run().CurrentPhase, RoguelikeRunState::RunPhase::PreparingBattle);
}

TEST_F(RunCommandsTest, ALessonIsFoughtInTheTutorialOnly) {
    Db.Data().References.TutorialLevels = {Db.Skirmish};
    // Listing the skirmish among the tutorial levels makes it a lesson, and the entry at the same
    // position here supplies its script.
    Db.Data().MapGeneration.Tutorials = {{.Script = "lesson"}};
    StandOn(MapNodeType::Event);
    {
        // The capture lives in its own block, so it covers only the refused command.
        const LogCapture log;
        Do("start_battle(skirmish); add_exp(3);");
        EXPECT_FALSE(Run().BattleToPrepare);
        EXPECT_EQ(Run().UnclaimedExp, 3);
        EXPECT_THAT(log.Errors(), testing::ElementsAre("The lesson skirmish is fought in the tutorial only"));
    }
    // One that a normal run holds all the same, as a mod's level in its place may, is fought without its lesson.
    Run().BeginBattlePrep({.Level = Db.Skirmish});
    EXPECT_EQ(DescribePreparedBattle(Run()).Tutorial, nullptr);
    Run().SetFlag(RoguelikeRunFlag::TutorialRun);
    EXPECT_EQ(DescribePreparedBattle(Run()).Tutorial->Script, "lesson");
    // Cleared so that the last check sees the battle started by the command and not the one set by
    // hand.
    Run().BattleToPrepare.reset();
    Do("start_battle(skirmish);");
    EXPECT_TRUE(Run().BattleToPrepare->IsEvent);
}

TEST_F(RunCommandsTest, ABattleWithoutANodeIsSkippedAndOneOfAMissingModIsNoticed) {
    const LogCapture log;
    // No node has been entered, so both battle commands are skipped with one error each, and the
    // experience behind them is still granted.
    Do("start_encounter(); start_duel(skirmish); add_exp(3);");
    EXPECT_FALSE(Run().BattleToPrepare);
    EXPECT_EQ(Run().UnclaimedExp, 3);
    EXPECT_EQ(log.Errors().size(), 2u);

    // The index lies beyond the levels loaded, as it may when a mod has been removed. HasAllLevels
    // has to look into the queued commands too, since this one has not been processed yet.
    Run().EnqueueCommands(std::array{RoguelikeCommand{Kind::StartBattle, {4096}}}, Run().Rng);
    EXPECT_FALSE(HasAllLevels(Run()));
}

} // namespace
} // namespace veyrun
