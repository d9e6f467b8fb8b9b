/*
 * Plays single movement commands on a small battle that is also being displayed, then checks the
 * board, the words spoken by triggers and the calls the recording screen received. Play runs one
 * command to its end, Show displays a list of commands that an action produced, and a command
 * pushed on a queue stays pending until something later is played. Said() gives the spoken words
 * in the order their triggers fired, so one string checks both which triggers ran and their
 * sequence. Hexes, health and facings are read straight from the battle state.
 */
#include "core/commands/combat/damage_commands.h"
#include "core/commands/movement/move_commands.h"
#include "core/commands/movement/phase_commands.h"
#include "core/commands/movement/push_commands.h"
#include "support/base/log_capture.h"
#include "support/core/shown_battle_test.h"

namespace veyrun {
namespace {

using testing::ElementsAre;

class Movement : public ShownBattleTest {
protected:
    /// A unit that reports its movement triggers.
    Pawn& PlaceTalker(HexCoords hex) {
        // Each trigger speaks its own word, so a trigger that is missing, doubled or out of order
        // changes the sentence a test compares.
        const KeywordId talk =
            Db.AddKeyword("talk", {Says(When::BeforeCommandedMove, "before"), Says(When::AnyMove, "any"),
                                   Says(When::CommandedMove, "commanded"), Says(When::AfterCommandedMove, "after"),
                                   Says(When::CommandedRotateInPlace, "turned"), Says(When::ForcedMove, "forced"),
                                   Says(When::Pushed, "pushed")});
        return Place(Db.AddUnit("talker", 1, 10, {.Keywords = {talk}}), One, hex);
    }
    void Kill(Pawn& pawn) { Play<KillPawnCommand>(pawn, DamageInstance(), DeathReason::Damage); }
    // The long absence of 99 keeps the pawn from coming back by itself, so a test decides when, or
    // whether, it returns.
    void TakeAway(Pawn& pawn) { Play<PhaseOutCommand>(pawn, pawn.Coordinates, 99, false, false, std::nullopt); }
};

TEST_F(Movement, CommandedMovesSpendTheBonusMoveFirst) {
    Pawn& pawn = PlaceTalker({3, 3});
    pawn.SetFlag(PawnFlags::HasBonusMoveAvailable);
    Show(Act().Move(pawn, {4, 3}));
    // The step to (4, 3) runs along Dir3, yet the pawn still faces Dir1: a commanded move given no
    // facing does not turn the pawn along its path.
    EXPECT_EQ(pawn.Direction, Dir1);
    EXPECT_FALSE(pawn.HasFlagAny(PawnFlags::HasBonusMoveAvailable));
    // The same hex with the same facing yields no commands at all, so it costs neither the move
    // nor a trigger.
    EXPECT_TRUE(Act().Move(pawn, {4, 3}, Dir1).empty());
    EXPECT_TRUE(pawn.CanMove());

    // The same hex with a new facing is a turn in place. It fires its own trigger instead of the
    // four of a real move, but it does use up the ordinary move.
    Show(Act().Move(pawn, {4, 3}, Dir2));
    EXPECT_FALSE(pawn.CanMove());
    // Played directly, the command counts as forced, so it works although the pawn has no move
    // left. The target is three hexes away and the screen gets PlaceAt, not Walk.
    Play<MovePawnCommand>(pawn, HexCoords{1, 3}, Dir2, false);
    EXPECT_EQ(Said(), "before any commanded after turned any forced");
    EXPECT_THAT(Screen.Only({"Walk", "PlaceAt"}),
                ElementsAre("Walk talker (4, 3)", "Walk talker (4, 3)", "PlaceAt talker (1, 3)"));
}

TEST_F(Movement, AMoveIsRefusedOntoATakenHexAndForAPawnThatIsHeldOrGone) {
    Pawn& first = Place(Db.Soldier, One, {2, 3});
    Pawn& second = Place(Db.Soldier, One, {4, 3});
    Pawn& rooted = Place(Db.AddUnit("tree", 0, 5, {.Flags = PawnFlags::Ensnared}), One, {3, 4});
    Pawn& dead = Place(Db.Soldier, One, {3, 2});
    Kill(dead);
    // All four want the same empty hex. The dead and the ensnared pawn try first, while it is
    // still free, so only their own condition can refuse them; the last pawn then finds it taken
    // by the third.
    for (Pawn* pawn : {&dead, &rooted, &first, &second})
        Play<MovePawnCommand>(*pawn, HexCoords{3, 3}, Dir3, false);

    EXPECT_EQ(PawnAt({3, 3}), &first);
    EXPECT_EQ(Screen.Count("Walk"), 1);
}

TEST_F(Movement, WithoutWaitingAJumpLandsAndAPawnThatLeavesIsHidden) {
    const PawnCardId hare = Db.AddUnit("hare", 1, 5);
    FixtureDatabase::Edit(hare).HasLongJumpAnimation = true;
    Pawn& jumper = Place(hare, One, {1, 3});
    Pawn& leaver = Place(Db.Soldier, One, {5, 3});
    Shown();
    // With waiting off, an animation is not given time to finish, so the jump and the departure
    // must still leave the views in their final state.
    Scene.Playback.Dispatcher.SetDontWait(true);
    Screen.PhasesAtOnce = false;
    // Each is polled once, as the opening board's commands are.
    Show(RunStep([&](BattleState&, CommandContext& ctx) {
        ctx.Schedule<MovePawnCommand>(jumper, HexCoords{4, 3}, Dir1, false);
        ctx.Schedule<PhaseOutCommand>(leaver, leaver.Coordinates, 99, false, false, std::nullopt);
    }));

    EXPECT_EQ(Screen.FindViewMismatch(), "");
}

TEST_F(Movement, ASwapExchangesFacingsOnlyWhenAsked) {
    Pawn& a = Place(Db.Soldier, One, {2, 3}, Dir1);
    Pawn& b = Place(Db.Soldier, Two, {5, 3}, Dir4);
    Play<SwapPawnsCommand>(a, b, false);
    EXPECT_EQ(PawnAt({5, 3}), &a);
    EXPECT_EQ(a.Direction, Dir1);

    // The second swap brings both pawns back to their starting hexes, this time with facings
    // traded: Dir1 and Dir4 become Dir4 and Dir1.
    Play<SwapPawnsCommand>(a, b, true);
    EXPECT_EQ(PawnAt({5, 3}), &b);
    EXPECT_THAT((std::vector{a.Direction, b.Direction}), ElementsAre(Dir4, Dir1));

    TakeAway(b);
    Play<SwapPawnsCommand>(a, b, false);
    EXPECT_EQ(PawnAt({2, 3}), &a) << "Nobody trades places with a pawn that has left";
}

TEST_F(Movement, ACollisionHurtsBothUnlessThePushedPawnCannotBudge) {
    Pawn& pushed = PlaceTalker({2, 3});
    Pawn& obstacle = Place(Db.Dummy, Two, {4, 3});
    // The log is put in place by hand so that the pushes below have somewhere to record
    // themselves.
    State.PredictionLog = std::make_unique<PredictionData>();
    Play<PushPawnCommand>(pushed, HexCoords{3, 3}, true);
    Play<PushPawnCommand>(pushed, HexCoords{4, 3}, true);
    // From here the pawn cannot be moved, so the same push is shown as a push up and adds no
    // second entry to Collisions.
    pushed.SetFlag(PawnFlags::Immobile);
    Play<PushPawnCommand>(pushed, HexCoords{4, 3}, true);

    // Only the first push, onto a free hex, speaks. The two blocked ones change no position and
    // fire no movement trigger.
    EXPECT_EQ(Said(), "any pushed forced");
    // The talker drops from 10 to 6 over the two blocked pushes, while the obstacle is hurt by the
    // first of them only.
    EXPECT_THAT((std::vector{pushed.Health, obstacle.Health}), ElementsAre(6, 8));
    EXPECT_EQ(State.PredictionLog->Pushes.size(), 1u);
    EXPECT_EQ(State.PredictionLog->Collisions.size(), 1u);
    EXPECT_THAT(Screen.Only({"Animate"}),
                ElementsAre("AnimatePush talker (3, 3)", "AnimateCollision talker", "AnimatePushUp talker"));
}

TEST_F(Movement, ASlideSetsOffItsEffectAgainstAPawnButNotAtTheOpenEdge) {
    Pawn& slider = PlaceTalker({3, 3});
    Place(Db.Dummy, Two, {0, 3});
    const SpellEffectId thud = Db.AddEffect("thud", "start_dialogue(thud);");
    Play<PushPawnUntilBlockedCommand>(slider, ToOffset(Dir6), false, thud);
    // Pushed fires once for the whole slide, while any and forced repeat for each hex entered: (2,
    // 3), then (1, 3). The effect comes last, when the dummy on (0, 3) blocks the way.
    EXPECT_EQ(Said(), "pushed any forced any forced thud");

    Play<PushPawnUntilBlockedCommand>(slider, ToOffset(Dir3), false, thud);
    EXPECT_EQ(slider.Coordinates, (HexCoords{6, 3}));
    EXPECT_EQ(slider.Health, 10);
    // The count is still the one from the first slide, so stopping at the board's end on (6, 3)
    // started no effect.
    EXPECT_EQ(Screen.Count("StartById thud"), 1);
}

TEST_F(Movement, BatchPushesMoveTheFrontPawnFirst) {
    Pawn& rear = Place(Db.Dummy, Two, {2, 3});
    Pawn& front = Place(Db.Dummy, Two, {3, 3});
    // The rear pawn is listed first on purpose. Moved in list order it would run into the front
    // pawn and be hurt; the command has to sort by position along the push.
    Play<BatchPushCommand>(std::vector{rear.Handle, front.Handle}, Dir3);
    EXPECT_EQ(PawnAt({3, 3}), &rear);
    EXPECT_EQ(rear.Health, 10);

    Play<BatchPushUntilCollideCommand>(std::vector{rear.Handle, front.Handle}, Dir3);
    // The pair slides on from (3, 3) and (4, 3) until the front pawn is stopped, which leaves the
    // rear one on the hex behind it.
    EXPECT_EQ(PawnAt({5, 3}), &rear);
    EXPECT_THAT((std::vector{rear.Health, front.Health}), ElementsAre(8, 6));
}

TEST_F(Movement, APhasedOutPawnReturnsAtTheEnemyTurnOfItsRoundAndCrushesTheOccupant) {
    Pawn& ghost = Place(Db.Soldier, Two, {3, 3});
    Pawn& occupant = Place(Db.Dummy, One, {4, 3});
    // This dummy outlives the crushed occupant, so the human side still has a pawn when the battle
    // goes on.
    Place(Db.Dummy, One, {1, 3});
    Play<PhaseOutCommand>(ghost, HexCoords{4, 3}, 1, true, false, Db.AddEffect("boom", "start_dialogue(boom);"));
    Scene.EndTurn();
    EXPECT_FALSE(ghost.IsOnBoard());
    // An absent pawn is on no hex and in no side's list, but its handle must still resolve or
    // nothing could bring it back.
    EXPECT_NE(ghost.Handle.Get(State), nullptr);
    EXPECT_TRUE(State.EnemyPlayer().Pawns.empty());

    Scene.EndTurn();
    EXPECT_EQ(PawnAt({4, 3}), &ghost);
    EXPECT_TRUE(occupant.ReportedDead);
    EXPECT_EQ(Said(), "boom");
}

TEST_F(Movement, AnUnforcedReturnOntoATakenHexLandsNearbyOrNotAtAll) {
    Pawn& seeker = Place(Db.Soldier, Two, {1, 3});
    Pawn& lost = Place(Db.Soldier, Two, {2, 3});
    Place(Db.Dummy, One, {4, 3});
    TakeAway(seeker);
    TakeAway(lost);
    Play<PhaseInCommand>(&seeker, HexCoords{4, 3}, false, true, std::nullopt, true);
    EXPECT_EQ(Distance(seeker.Coordinates, {4, 3}), 1);

    Play<PhaseInCommand>(&lost, HexCoords{4, 3}, false, false, std::nullopt, true);
    // With the taken hex as the only one that can be walked or spawned on, the search for a
    // neighbouring hex finds nothing, and the pawn stays away.
    State.BoardManager.Walkable = State.BoardManager.AllowSpawn = BitBoard(HexCoords{4, 3});
    Play<PhaseInCommand>(&lost, HexCoords{4, 3}, false, true, std::nullopt, true);
    EXPECT_FALSE(lost.IsOnBoard());
}

TEST_F(Movement, AForcedReturnGivesUpOnAHexThatRefillsItself) {
    const PawnCardId weed = Db.AddUnit("weed", 0, 1);
    // Each death summons a new weed on the same hex, so killing the occupant never frees it.
    FixtureDatabase::Edit(weed).Keywords = {Db.AddKeyword("regrow", {{When::Death, "summon(weed, self, dir1);"}})};
    Pawn& ghost = Place(Db.Soldier, Two, {1, 3});
    Place(weed, One, {3, 3});
    TakeAway(ghost);
    Play<PhaseInCommand>(&ghost, HexCoords{3, 3}, true, false, std::nullopt, true);

    // Eight weeds are removed before the return is abandoned. Without such a bound, clearing the
    // hex would go on forever.
    EXPECT_EQ(Screen.Count("RemovePawnPresenter weed"), 8);
    EXPECT_FALSE(ghost.IsOnBoard());
}

TEST_F(Movement, AnEntombedPawnIsFreedWhereItsTombBreaks) {
    Pawn& victim = Place(Db.Soldier, One, {3, 3}, Dir2);
    // Queued but not yet run, this move is still pending when the entombment is played.
    Shown().CommandQueue.Push(MakeCommand<MovePawnCommand>(victim, HexCoords{2, 3}, Dir1, false));
    Play<EntombCommand>(victim, Db.Dummy, Two);
    Pawn* tomb = PawnAt({3, 3});
    ASSERT_TRUE(tomb) << "The move scheduled before the entombment is refused";
    EXPECT_EQ(tomb->Direction, Dir2);
    EXPECT_TRUE(State.HumanPlayer().Pawns.empty());

    // The tomb is moved before it breaks to show that the victim reappears on the tomb's last hex,
    // not on the one where it was entombed.
    Play<PushPawnCommand>(*tomb, HexCoords{4, 3}, false);
    Kill(*tomb);
    EXPECT_EQ(PawnAt({4, 3}), &victim);
    EXPECT_FALSE(victim.IsEntombed);
    EXPECT_TRUE(State.PawnsManager.EntombedPawns.empty());
}

TEST_F(Movement, APawnThatDiesOnItsWayBackDoesNotLand) {
    Pawn& ghost = Place(Db.Soldier, Two, {3, 3});
    TakeAway(ghost);
    // The return is already pending when the kill is played, and although it is a forced one it
    // must not put a dead pawn on the board.
    State.CommandQueue.Push(MakeCommand<PhaseInCommand>(&ghost, HexCoords{3, 3}, true, false, std::nullopt, true));
    Kill(ghost);

    EXPECT_TRUE(State.PawnsManager.PawnHandles.empty());
    EXPECT_EQ(Screen.Count("SpawnPawnDeathPrefab"), 0) << "It has no hex to die on";
}

TEST_F(Movement, ASongTakesTheLivingToTheNeutralSide) {
    // The keyword is also registered as the game's own reference to it, which lets the song
    // recognise it: rage is stripped from the listener and this one remains.
    const KeywordId immobile = Db.Data().References.ImmobileKeyword = Db.AddKeyword("immobile");
    Pawn& listener = Place(Db.AddUnit("listener", 1, 5, {.Keywords = {Db.AddKeyword("rage"), immobile}}), Two, {3, 3});
    Pawn& dead = Place(Db.Soldier, Two, {4, 3});
    Kill(dead);
    Play<SingCommand>(listener);
    Play<SingCommand>(dead);
    // A dead pawn must not be queued for a return, or it would come back a round later.
    Play<PhaseOutCommand>(dead, HexCoords{4, 3}, 1, false, false, std::nullopt);

    EXPECT_THAT(State.NeutralPlayer().Pawns, ElementsAre(listener.Handle));
    EXPECT_THAT(listener.Keywords, ElementsAre(immobile));
    EXPECT_EQ(Screen.Count("ReplaceFactionObjects"), 1);
    EXPECT_TRUE(State.PawnsManager.PhaseInQueue.empty());
}

TEST_F(Movement, AMissingViewNeverStallsTheDisplay) {
    // The display is built before the pawn is placed, so the pawn has no view and each command has
    // to cope with that.
    Shown();
    Pawn& unseen = Place(Db.Soldier, One, {3, 3});
    const LogCapture log;
    Play<MovePawnCommand>(unseen, HexCoords{4, 3}, Dir1, false);
    Play<PushPawnCommand>(unseen, HexCoords{5, 3}, false);
    Play<PushPawnUpCommand>(unseen);
    Play<SwapPawnsCommand>(unseen, unseen, false);
    TakeAway(unseen);

    EXPECT_EQ(log.Errors().size(), 3u);
}

} // namespace
} // namespace veyrun
