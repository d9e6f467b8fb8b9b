/*
 * Plays the scripted moves of several bosses and checks the board, the flags and the calls that
 * reach the screen. The first fixture builds a boss out of two part pawns whose keywords run the
 * boss scripts. Once both parts are dead, the end of the turn brings in a single body that covers
 * both of their hexes. The remaining tests run one boss command at a time on a hand-made position,
 * and also check the cases in which the command must do nothing.
 */
#include "core/commands/board/boss_commands.h"
#include "core/commands/combat/damage_commands.h"
#include "core/commands/movement/push_commands.h"
#include "core/commands/pawns/spawn_commands.h"
#include "core/save/player_profile.h"
#include "support/core/shown_battle_test.h"

namespace veyrun {
namespace {

using testing::ElementsAre;

class TwoPhaseBoss : public ShownBattleTest {
protected:
    static constexpr HexCoords Right{4, 2};
    static constexpr HexCoords Left{5, 2};

    // The phase two units go into the references first, then the parts are placed, and the command
    // that creates the boss's visuals runs last, when both parts are on the board.
    void SetUp() override {
        SpecificReferences& references = Db.Data().References;
        references.ShamaPhase2Proxy = Db.AddUnit("proxy", 0, 30);
        references.ShamaPhase2 = Db.AddUnit(
            "body", 0, 30, {.Keywords = {Db.AddKeyword("fall", {{When::Death, "builtin_boss_shama_death_p2();"}})}});
        State.EnemyDeck = {EnemyDeck::Kind::OneCard, Db.Soldier};
        PlaceHero(One, {1, 5});
        PlacePart(0, Right);
        PlacePart(1, Left);
        Play<CreateBossVisCommand>();
    }

    // The index ties the pawn to its part in both scripts. For idx 0 they read
    // builtin_boss_shama(self, 0); and builtin_boss_shama_death(self, 0);, and the same number
    // comes back in the screen call TriggerPartDeath 0.
    void PlacePart(int idx, HexCoords hex) {
        const std::string arguments = "(self, " + std::to_string(idx) + ");";
        const KeywordId part =
            Db.AddKeyword("part" + std::to_string(idx), {{When::Summoned, "builtin_boss_shama" + arguments},
                                                         {When::Death, "builtin_boss_shama_death" + arguments}});
        Place(Db.AddUnit("hand", 0, 5, {.Keywords = {part}}), Two, hex);
    }

    void BreakBothParts() {
        PlayScript("kill(target);", Right);
        PlayScript("kill(target);", Left);
    }
};

TEST_F(TwoPhaseBoss, RisesOnTheHexesOfItsPartsWhateverStandsThere) {
    EXPECT_EQ(State.EnemyPlayer().ManaSlots, 0);
    BreakBothParts();
    // Dummies take the two free hexes between the fall of the parts and the end of the turn, so
    // the body has to rise where other pawns stand.
    for (const HexCoords hex : {Right, Left})
        Play<SpawnPawnCommand>(SpawnRequest{.Owner = One, .Unit = &Db.Dummy.Get(), .Coords = hex});
    Scene.EndTurn();

    const Pawn* body = State.EnemyPlayer().Hero();
    ASSERT_TRUE(body);
    // One pawn answers for both hexes, but its own coordinates are those of Left.
    EXPECT_EQ(body->Coordinates, Left);
    EXPECT_EQ(PawnAt(Right), body);
    EXPECT_TRUE(body->HasFlagAll(PawnFlags::BossBody | PawnFlags::CannotBeEntombed | PawnFlags::Immobile));
    EXPECT_FALSE(body->HasFlagAny(PawnFlags::Vigilant));
    // The enemy starts with no mana slots and no hero. The second phase gives it 7 slots and a
    // card in hand.
    EXPECT_EQ(State.EnemyPlayer().ManaSlots, 7);
    EXPECT_TRUE(State.EnemyPlayer().Hand()[0]);

    PlayScript("kill(target);", Left);
    // The first phase ends only after both parts have died, and the second ends with the death of
    // the body.
    EXPECT_THAT(Screen.Only({"TriggerPart", "EndPhase", "StartPhase"}),
                ElementsAre("TriggerPartDeath 0", "TriggerPartDeath 1", "EndPhase1", "StartPhase2", "EndPhase2"));
    EXPECT_EQ(PlayerProfile::Current().CompletedAchievements.size(), 1u);
}

TEST_F(TwoPhaseBoss, CollidesOncePerAction) {
    BreakBothParts();
    Scene.EndTurn();
    Pawn& body = *State.EnemyPlayer().Hero();
    const SpellCardId gale = Db.AddSpell("gale", "push(target, dir1); push(target, dir2);");
    // Each cast pushes the immobile body twice. Two casts take it from 30 to 26, which is 2 for
    // each cast and not for each push.
    Show(Act().AttackCard(GiveCard(One, gale), Left));
    Show(Act().AttackCard(GiveCard(One, gale), Left));

    EXPECT_EQ(body.Health, 26);
}

TEST_F(TwoPhaseBoss, AnExhaustedCardForfeitsTheAchievement) {
    // The final death is played directly, without the fight, so the exhausted card is what
    // separates this from the win above that earns the achievement.
    GiveDeck(One, {Db.Soldier}).CardStates[0] = CardState::Exhausted;
    Play<BossFinalDeathCommand>();
    EXPECT_EQ(PlayerProfile::Current().CompletedAchievements.size(), 0u);
}

using SpecialMoves = ShownBattleTest;

// By their second coordinate the pawns stand in rows 2, 3, 4 and 5. The soldiers enter in rows 2
// and 4, while row 3, which also holds the enemy's hero, gets none.
TEST_F(SpecialMoves, TheTwinChargeTakesTheOpenEndsOfTheFirstRowsWithHumanPawns) {
    for (const HexCoords hex : {HexCoords{6, 2}, HexCoords{0, 4}, HexCoords{2, 5}, HexCoords{2, 3}})
        Place(Db.Dummy, One, hex);
    // Comparing the generator shows that the command draws no random number before it finds the
    // hero missing.
    const Random before = State.Rand;
    Run<ValleyEliteTwinChargeCommand>(Db.Soldier, 0);
    EXPECT_EQ(State.Rand, before) << "Nothing happens without the enemy's hero";

    PlaceHero(Two, {4, 3});
    Play<ValleyEliteTwinChargeCommand>(Db.Soldier, 0);
    ASSERT_THAT(Screen.Only({"CreatePawn"}),
                ElementsAre("CreatePawnPresenter soldier (1, 2)", "CreatePawnPresenter soldier (5, 4)"));
    EXPECT_EQ(PawnAt({1, 2})->Direction, Dir3);
    EXPECT_EQ(PawnAt({5, 4})->Direction, Dir6);
}

TEST_F(SpecialMoves, TheHuntingBossFliesOverTheBoardAndLands) {
    // The id 0 passed to the hunt resolves to this entry.
    Db.Data().VFX.FieldVFX.push_back({"splash", "splash"});
    Pawn& boss = Place(Db.Dummy, Two, {5, 1});
    Play<SwampBossHuntCommand>(boss, HexCoords{2, 4}, Dir2, PawnVFXId(0));

    EXPECT_THAT(Screen.Calls,
                ElementsAre("SpawnEffect splash (5, 1)", "PlayPhaseOut dummy", "HidePresenter dummy", "ShowBossFlyover",
                            "SpawnEffect splash (2, 4)", "PhaseIn dummy (2, 4)", "ShowBossFlyover"));
}

// The first landing hex is occupied and the second is taken off the board. Both must be refused
// before the boss phases out, or it would leave its hex with nowhere to land.
TEST_F(SpecialMoves, AHuntNeedsAFreeHexAndABossInPlay) {
    Pawn& boss = Place(Db.Dummy, Two, {5, 1});
    Place(Db.Soldier, One, {2, 4});
    State.BoardManager.Exists.Clear(HexCoords{3, 4});
    for (const HexCoords landing : {HexCoords{2, 4}, HexCoords{3, 4}})
        Play<SwampBossHuntCommand>(boss, landing, Dir2, PawnVFXId(0));
    EXPECT_EQ(PawnAt({5, 1}), &boss);
    EXPECT_EQ(Screen.Count("PlayPhaseOut"), 0);

    Play<KillPawnCommand>(boss, DamageInstance(), DeathReason::Damage);
    // The kill makes screen calls of its own, so they are dropped before the hunt of the dead boss
    // is checked for silence.
    Screen.Calls.clear();
    Play<SwampBossHuntCommand>(boss, HexCoords{4, 4}, Dir2, PawnVFXId(0));
    EXPECT_EQ(PawnAt({4, 4}), nullptr);
    EXPECT_TRUE(Screen.Calls.empty());
}

} // namespace
} // namespace veyrun
