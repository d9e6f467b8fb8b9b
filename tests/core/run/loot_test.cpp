/*
 * Checks how rewards are drawn from loot tables: what is left out, what takes the place of a
 * failed draw, how talents, handicaps and a bonus table shift the odds, and what a sampling
 * reports about its faults. What may be drawn depends on the run's AllowedItems and on the
 * profile's unlocks, and the tests change both. The fixture's generator starts from a fixed seed
 * and runs on through a test, so the counted odds come out the same each time.
 */
#include "core/run/loot.h"
#include "core/save/player_profile.h"
#include "support/base/log_capture.h"
#include "support/core/test_run.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

struct LootTest : RunTest {
    Random Rng{7};

    // Reads AllowedItems from the current run at each call, so a test changes the pool by editing
    // the run. Repeated calls go on with the same generator and can differ.
    RewardSet Sample(LootId loot, int options, const DifficultyInfo& difficulty = {}, LootId bonus = {}) {
        SampleVerifier log = SampleVerifier::Create("Loot test");
        return SampleLoot(loot, options, 1, Run().AllowedItems, Rng, log, difficulty, bonus);
    }

    // Counts single-option samplings that hold the card, so the result reads as a chance in
    // thousandths.
    int CountInAThousand(CardId card, LootId loot, const DifficultyInfo& difficulty, LootId bonus = {}) {
        int count = 0;
        for (int i = 0; i < 1000; ++i)
            count += Contains(Sample(loot, 1, difficulty, bonus).Cards, card);
        return count;
    }
};

TEST_F(LootTest, OffersNothingTwiceLockedOrDisallowed) {
    // Listing the units twice would let the same one come up twice if a drawn item were not
    // excluded. Dummy stays out until it is unlocked below.
    const LootId twice = Db.AddLoot("twice", {Db.Units, Db.Units});
    for (int i = 0; i < 20; ++i)
        ASSERT_THAT(Sample(twice, 2).Cards, testing::UnorderedElementsAre(Db.Soldier, Db.Archer));
    PlayerProfile::Current().EnsureUnlocked(Db.Dummy);
    Run().AllowedItems.Remove(Db.Soldier);
    EXPECT_THAT(Sample(twice, 2).Cards, testing::UnorderedElementsAre(Db.Dummy, Db.Archer));
}

// A sampling's record is printed only when it met a fault: the first fault, what sampled, and the draws before it.
TEST_F(LootTest, ARecordedSamplingPrintsItsFirstFaultWithWhatSampled) {
    using Recorder = BasicSampleVerifier<true>;
    const LootId soldier = LootId::Create(Db.Soldier);
    LogCapture capture;
    Recorder clean = Recorder::Create("Gain wisp talent");
    SampleLoot(Db.AddLoot("clean", {soldier}), 1, 1, Run().AllowedItems, Rng, clean);
    EXPECT_THAT(capture.Errors(), testing::IsEmpty());

    Recorder faulty = Recorder::Create("Gain spirit talent");
    // The default LootId is the entry of type 0 that causes the fault. SampleLoot prints the
    // record itself; the test does not ask for it.
    SampleLoot(Db.AddLoot("mixed", {soldier, LootId{}}), 2, 1, Run().AllowedItems, Rng, faulty);
    EXPECT_THAT(capture.Errors(),
                testing::ElementsAre(testing::StartsWith("Invalid Loot table type 0\nContext: Gain spirit talent\n"
                                                         "Table mixed, 2 draws\n")));

    Run().AllowedItems.Remove(Db.Soldier);
    Recorder empty = Recorder::Create("Gain spell talent");
    SampleLoot(Db.AddLoot("empty", {soldier}), 1, 1, Run().AllowedItems, Rng, empty);
    // Contains is used because the capture still holds the fault of the sampling before.
    EXPECT_THAT(capture.Errors(), testing::Contains("No weight above zero among 1\nContext: Gain spell talent\n"
                                                    "Table empty, 1 draws\n"));
}

// Without the switch the game is built with, nothing is recorded and nothing printed.
TEST_F(LootTest, TheGamesOwnRecordOfASamplingStaysEmpty) {
    LogCapture capture;
    SampleVerifier log = SampleVerifier::Create("Gain trinket talent");
    log.LogError("a fault");
    log.PrintErrors();
    EXPECT_EQ(capture.Errors().empty(), !TrackLootSamples);
}

TEST_F(LootTest, WhatCannotBeDrawnBecomesALumiGlobe) {
    LootId deep = LootId::Create(Db.Soldier);
    // Wraps the soldier in ten nested tables, more than the sampling follows, so a globe comes out
    // instead.
    for (int depth = 0; depth < 10; ++depth)
        deep = Db.AddLoot("deep", {deep});
    EXPECT_THAT(Sample(deep, 1).Orbs, testing::ElementsAre(OrbInstance{Db.LumiGlobe}));

    const LogCapture log;
    Run().AllowedItems.Clear();
    // Each of the two options gets its globe, so the set keeps its size even when nothing is
    // allowed.
    EXPECT_EQ(Sample(Db.Units, 2).Orbs.size(), 2u);
    EXPECT_TRUE(log.Contains("Failed sampling distribution"));
}

TEST_F(LootTest, BonusTablesTalentsAndHandicapsShiftTheOdds) {
    const LootId bonus = Db.Data().Loot.Add({"bonus", {8, 8}, {LootId::Create(Db.Soldier), LootId::Create(Db.Archer)}});
    // 900 in 1000 is 9 to 1, as when the archer's weight of 1 is raised by 8 and the soldier stays
    // at 1.
    EXPECT_NEAR(CountInAThousand(Db.Archer, Db.Units, {}, bonus), 900, 40) << "the first entry is never raised";

    const LootId special = Db.Data().Loot.Add({.Weights = {1},
                                               .Items = {LootId::Create(Db.Spark)},
                                               .IsLumiGlobeTable = true,
                                               .IsBetterCardOrWispTable = true});
    const LootId mixed = Db.AddLoot("mixed", {special, Db.Units});
    // 714 in 1000 is 2.5 / (2.5 + 1), so the talent makes the special table 2.5 times as likely as
    // the units. With the handicap, 333 is 0.5 / (0.5 + 1), half as likely. One table carries both
    // flags to serve both checks.
    EXPECT_NEAR(CountInAThousand(Db.Spark, mixed, {.Talents = Talent::DoubleChanceForLumiGlobe}), 714, 50);
    EXPECT_NEAR(CountInAThousand(Db.Spark, mixed, {.DifficultyMods = DifficultyMod::FewerStrongCardsAndWisps}), 333,
                50);
}

} // namespace
} // namespace veyrun
