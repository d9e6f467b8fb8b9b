/*
 * Checks two achievements just short of their condition and then exactly at it. One test builds
 * inventories for the map check, the other places units on a battle board for the check after an
 * action; both read the result from the current player profile. The calls within a test share that
 * profile, so the one expected to succeed comes last.
 */
#include "core/data/static_data.h"
#include "core/platform/achievements.h"
#include "core/run/inventory/inventory.h"
#include "core/save/player_profile.h"
#include "support/core/scoped_progress.h"
#include "support/core/shipped_battle.h"

namespace veyrun {
namespace {

struct AchievementsTest : testing::Test {
    ShippedBattle Battle;
    ScopedProgress Progress;
    const StaticData& Data = ShippedData();

    static bool Completed(AchievementId id) { return PlayerProfile::Current().CompletedAchievements.Contains(id); }
};

TEST_F(AchievementsTest, AnElderIsFullyGrownOnlyAtItsLastLevelWithAUniqueOrb) {
    const PawnCardId elder = Data.Units().TryFindById("fc_old_oak").value();
    const auto completes = [&](int level, UpgradeOrb::Kind tier) {
        const auto& orbs = Data.UpgradeOrbs().Data;
        // The id is the position of the first orb of the wanted tier. If no orb had that tier, the
        // id would lie one past the end.
        const UpgradeOrbId orb(int(std::ranges::find(orbs, tier, &UpgradeOrb::Tier) - orbs.begin()));
        Inventory inventory;
        inventory.AddCard(elder, {.OrbSlot = OrbInstance{orb}});
        // The inventory is new and holds one card, so upgrade 0 belongs to the elder.
        inventory.Upgrades[0].Level = level;
        AchievementSystem::CheckMapAchievements(inventory);
        return Completed(Data.References.Achievement.MaxUpgradedUnit);
    };
    EXPECT_FALSE(completes(elder->MaxLevel, UpgradeOrb::Kind::Medium));
    EXPECT_FALSE(completes(elder->MaxLevel - 1, UpgradeOrb::Kind::Unique));
    EXPECT_TRUE(completes(elder->MaxLevel, UpgradeOrb::Kind::Unique));
}

TEST_F(AchievementsTest, EnjuNeedsTwoMoreDefendersOnTheSameEnemy) {
    const PawnCardId enju = Data.Units().TryFindById("fc_enju").value();
    Inventory inventory;
    inventory.CommanderCard = enju;
    BattleDeck& deck = Battle.State.HumanPlayer().Deck;
    deck = BattleDeck::Create(inventory, PlayerId::One, false, Battle.State.Cards(), Battle.State.DeckRoom);
    const auto completesWith = [&](HexCoords hex, Direction facing, CardPtr card) {
        // Units stay on the board between calls, so the defenders add up around the enemy at {5,
        // 1}. The first carries the commander's card and the other two have none; only with the
        // third is the achievement due.
        Battle.Place(enju, PlayerId::One, hex, facing).CorrespondingCard = std::move(card);
        AchievementSystem::CheckBattleEndActionAchievements(Battle.State);
        return Completed(Data.References.Achievement.EnjuMultipleDefenders);
    };
    Battle.Place(Data.Units().TryFindById("fc_old_oak").value(), PlayerId::Two, {5, 1});
    EXPECT_FALSE(completesWith({4, 1}, Direction::Dir3, deck.CommanderCard));
    EXPECT_FALSE(completesWith({6, 1}, Direction::Dir6, nullptr));
    EXPECT_TRUE(completesWith({5, 0}, Direction::Dir4, nullptr));
}

} // namespace
} // namespace veyrun
