#pragma once

#include "core/run/run_state.h"
#include "support/core/fixture_database.h"
#include "support/core/scoped_progress.h"

#include <gtest/gtest.h>

namespace veyrun {

/// The fixture database with what a run needs: three chapters, a guide, loot, a shop and events.
struct RunDatabase : FixtureDatabase {
    RunDatabase();

    LootId AddLoot(std::string name, const std::vector<LootId>& entries) const;

    /// "spark" can be upgraded to either of `BetterSparks`.
    SpellCardId Spark;
    std::array<SpellCardId, 2> BetterSparks;
    UpgradeOrbId LumiGlobe, Wisp;
    /// Gaining it gives 5 lumi, and losing it asks for a unit to be changed.
    EnhancementId Charm;
    KeywordId GuideKeyword;
    /// `Soldier`, `Archer` and `Dummy`.
    LootId Units;
    /// Counters that last for good, for a run and for a battle.
    AchievementCounterId Lasting, PerRun, PerBattle;

private:
    void AddItems();
    void AddHeroAndGuide();
    void AddChapters();
    void AddAchievements();
};

/// A new player with a run from seed 1, whose deck is soldier, spark, archer, soldier, dummy.
class RunTest : public testing::Test {
protected:
    RunTest() { Start({}); }

    /// Replaces the run.
    void Start(const DifficultyInfo& difficulty, uint32_t seed = 1);
    static RoguelikeRunState& Run();
    static veyrun::Inventory& Inventory() { return Run().Inventory; }

    /// Turns a node into this type and moves there.
    static void StandOn(MapNodeType type, int node = 0);
    /// Queues commands, written in the language of events, as one batch.
    void Queue(std::string_view commands) const;
    /// The results of a battle in which nothing happened to any card.
    static BattleResults Unscathed();
    static void Win(const BattleResults& results);
    static void Win();

    RunDatabase Db;
    ScopedProgress Progress;
};

} // namespace veyrun
