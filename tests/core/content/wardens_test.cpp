/// The ways in which the game's boss battles end, on their real levels.

#include "core/run/run_init.h"
#include "support/core/battle_bot.h"
#include "support/core/headless_battle.h"
#include "support/core/scoped_progress.h"
#include "support/core/shipped_battle.h"

namespace veyrun {
namespace {

// Each boss level gets a new battle in which the hero walks up to the warden and either kills it
// or sings to it, and the end-of-game flags tell the two apart. Begin must run first, because the
// other helpers read the battle it makes.
class WardenTest : public testing::Test {
protected:
    /// The Lady with the Pathfinder, against an enemy that does nothing by its own choice.
    void Begin(LevelId level) {
        // Tests call Begin in a loop. Without this reset the old battle would still be alive while
        // the next context is built, since emplace drops it only after its argument is evaluated.
        Battle.reset();
        Inventory inventory = InitialDeckGenerator::Generate(HeroId(0), Data->References.Guides.Pathfinder, {}).first;
        inventory.HeroModifiers.HealthMod = 50;
        Battle.emplace(BattleContext::CreateDebugContext(
            BattleDescriptor::Create(inventory, {}, level, 1, BattleType::Boss, WorldId(0))));
        Battle->Mulligan();
    }

    BattleState& State() const { return Battle->State(); }
    Pawn& Hero() const { return *State().HumanPlayer().Hero(); }

    // The hero's own hex counts as taken, so a hero already beside the pawn moves to another free
    // neighbour.
    void StepUpTo(const Pawn& pawn) const {
        for (const HexCoords hex : State().BoardManager.Walkable.ToCoordsList())
            if (Distance(hex, pawn.Coordinates) == 1 && !State().PawnsManager.TryGetPawn(hex))
                return Hero().Move(hex, Direction::Dir1);
        FAIL() << pawn.ToString() << " is surrounded";
    }

    void Slay(Pawn& pawn) {
        StepUpTo(pawn);
        Hero().Attack = 999;
        Battle->Show(State().Actions().Attack(Hero(), pawn));
    }

    bool TrySingTo(const Pawn& pawn) {
        const AIMove song =
            AIMove::HeroSkill(Data->Skills().TryFindById("sk_ferry_song").value(), {pawn.Coordinates, Direction::None});
        StepUpTo(pawn);
        // The song must be among the legal moves before it is executed. A refusal still leaves the
        // hero moved next to the pawn.
        if (!Contains(BattleBot::LegalMoves(State()).HeroSkills, song)) return false;
        Battle->Show(song.Execute(State()));
        return true;
    }

    /// For the final boss, that takes breaking both hands, which cannot be sung to.
    Pawn& ReachWarden() {
        if (!State().HasBoss()) return *State().EnemyPlayer().Hero();
        for (const HexCoords hex : {HexCoords{4, 0}, {5, 0}}) {
            Pawn& hand = *State().PawnsManager.TryGetPawn(hex);
            hand.Health = 1;
            EXPECT_FALSE(TrySingTo(hand));
            Slay(hand);
        }
        EXPECT_FALSE(State().GameFinished);
        // The enemy hero is looked up only after this turn has ended with both hands gone.
        Battle->EndTurn();
        return *State().EnemyPlayer().Hero();
    }

    ScopedStaticData Data{ShippedData()};
    ScopedProgress Progress;
    std::optional<HeadlessBattle> Battle;
};

TEST_F(WardenTest, EachIsBeatenByForce) {
    for (const LevelId level : Data->Worlds.BossLevels) {
        SCOPED_TRACE(level->StringId);
        Begin(level);
        Slay(ReachWarden());
        EXPECT_TRUE(State().GameWonByPlayer1);
        EXPECT_FALSE(State().BossSingTriggered);
    }
}

TEST_F(WardenTest, EachCanBeSungToOnceItIsWornDown) {
    for (const LevelId level : Data->Worlds.BossLevels) {
        SCOPED_TRACE(level->StringId);
        Begin(level);
        Pawn& warden = ReachWarden();
        // 13 and 12 are the two sides of the limit: one health more and the song is not a legal
        // move.
        warden.Health = 13;
        EXPECT_FALSE(TrySingTo(warden));
        warden.Health = 12;
        ASSERT_TRUE(TrySingTo(warden));
        EXPECT_TRUE(State().GameWonByPlayer1);
        EXPECT_TRUE(State().BossSingTriggered);
    }
}

} // namespace
} // namespace veyrun
