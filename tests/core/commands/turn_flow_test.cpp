/*
 * Drives whole turns, undo, prediction and the computer's side through the displayed battle, and
 * checks the state, the screen calls, the move log and the logged errors. Scene.EndTurn plays on
 * until the turn is the human's again or the driver stops, while EndTurnLogic.EndTurn only starts
 * that process and leaves the test to advance frames. The scripted computer supplies queued moves,
 * can stall or fail, and records which sides it was asked to play. An undo replaces the displayed
 * battle with another object, so afterwards State and the pawn references still point at the old
 * one, and tests go through Shown() and Again().
 */
#include "core/commands/flow/turn_commands.h"

#include "core/commands/display/presentation_commands.h"
#include "support/base/log_capture.h"
#include "support/core/battle_audit.h"
#include "support/core/shown_battle_test.h"

namespace veyrun {
namespace {

using testing::ElementsAre;

class TurnFlow : public ShownBattleTest {
protected:
    // Member initialisers run before SetUp, so the three pawns below are already placed when the
    // display is built.
    void SetUp() override { Shown(); }
    // Looks the pawn up by id in the battle now displayed, which after an undo is a different
    // object from the one the fixture's references belong to.
    Pawn& Again(const Pawn& pawn) { return *Shown().FindPawn(pawn.Handle.Id); }

    // The order of these three placements matters: the move log refers to them as 1, 2 and 3.
    Pawn& Hero = PlaceHero(One, {1, 3}, Dir3);
    Pawn& Ally = Place(Db.Soldier, One, {3, 3}, Dir3);
    Pawn& Foe = Place(Db.AddUnit("foe", 1, 2), Two, {5, 3}, Dir6);
    ScriptedComputerPlayer& Computer = Scene.Computer;
};

TEST_F(TurnFlow, APredictionMatchesTheRealActionAndLeavesNoTrace) {
    // The spell hits two random pawns out of three, so prediction and real action agree only if
    // the copy draws the same random values as the original.
    const CardPtr storm =
        GiveCard(One, Db.AddSpell("storm", "damage(random(pawns(board, any), 2), 3); push(target, dir3);"));
    // The log is static and outlives each test, so entries from an earlier one have to be cleared
    // first.
    BattleState::DEBUG_MoveLog.Reset();
    const std::string before = DescribeState(State);
    const auto prediction = State.CopyForPrediction();
    prediction->Actions().AttackCard(storm, {3, 3});
    // Acting on the copy must leave the real battle, the undo history and the log untouched.
    EXPECT_EQ(DescribeState(State), before);
    EXPECT_FALSE(GameManager::Instance.CanUndoMove());
    EXPECT_TRUE(BattleState::DEBUG_MoveLog.Entries().empty());

    Show(Act().AttackCard(storm, {3, 3}));
    EXPECT_NE(DescribeState(State), before);
    EXPECT_EQ(DescribeState(State), DescribeState(*prediction));
}

TEST_F(TurnFlow, UndoTakesBackAMoveTogetherWithTheSamePawnsAttack) {
    const std::string before = DescribeState(State);
    Show(Act().Move(Ally, {4, 3}));
    // Asked for while the death is still being shown.
    Scene.Playback.Dispatcher.Dispatch(Act().Attack(Ally, Foe));
    // One undo has to reach back past both the attack and the move, since the text it is compared
    // with was taken before either.
    Scene.Undo();

    EXPECT_NE(&Shown(), &State);
    EXPECT_EQ(DescribeState(Shown()), before);
    EXPECT_FALSE(GameManager::Instance.CanUndoMove());

    // Nothing is left to take back now, so the views are not rebuilt again and the count below
    // stays at 1.
    Scene.Undo();
    EXPECT_EQ(Screen.Count("RecreateAllPresenters"), 1);
    // The screen is made ready for each undo asked for, also one that finds nothing left to take back.
    EXPECT_EQ(Screen.Count("PrepareUndo"), 2);
    EXPECT_FALSE(GameManager::Instance.ExecutingUndo);
}

TEST_F(TurnFlow, AnUndoTearsTheViewsDownThenBuildsAndRefreshesThemFromTheOldState) {
    Show(Act().Move(Ally, {4, 3}));
    // Drops the calls made by the move, so that the order checked below is that of the undo alone.
    Screen.Calls.clear();
    Scene.Undo();
    // The effects come back only over the new pawn views, and the skills, bars and objectives are read from the state
    // taken back, never from the one left.
    EXPECT_THAT(
        Screen.Only({"RemoveAllPresentersImmediate", "ClearAllVFX", "RecreateAllPresenters", "UpdateSpawners",
                     "RecreateVFXAfterUndo", "UpdateSkillState", "UpdateAllSnapshots", "UpdateGameConditionPanel"}),
        ElementsAre("RemoveAllPresentersImmediate", "ClearAllVFX", "RecreateAllPresenters", "UpdateSpawners",
                    "RecreateVFXAfterUndo", "UpdateSkillState", "UpdateAllSnapshots", "UpdateGameConditionPanel"));
}

TEST_F(TurnFlow, UndoTakesBackOnlyTheLastPawnsActionAndNothingOfAnEarlierTurn) {
    const CardPtr card = GiveCard(One, Db.Soldier);
    Show(Act().Move(Ally, {4, 3}));
    const std::string afterAllyMoved = DescribeState(State);
    Show(Act().Move(Hero, {2, 3}));
    Show(Act().Spawn(card, {2, 4}));
    Scene.Undo();
    // The spawn after the hero's move opens no step of its own: a single undo removes both and
    // stops at the state left by the other pawn.
    EXPECT_EQ(DescribeState(Shown()), afterAllyMoved);

    // The hero is looked up again because the undo has replaced the battle it belonged to.
    Show(Act().Move(Again(Hero), {1, 4}));
    Scene.EndTurn();
    EXPECT_FALSE(GameManager::Instance.CanUndoMove());
}

TEST_F(TurnFlow, ViewsStaySubscribedAndTheHistoryIsRefilledAcrossAnUndo) {
    struct final : ISubscriber<OnTurnEnd> {
        void OnEvent(const OnTurnEnd&) override { ++Heard; }
        int Heard = 0;
    } listener;
    // The subscription is made on the presenters' bus, not on one battle, and so has to keep
    // working after the undo swaps the battle.
    Scene.Playback.Presenters.EventBus().Subscribe(listener);
    for (const std::string name : {"a", "b", "c", "d", "e", "f", "g"})
        Show(Act().AttackCard(GiveCard(One, Db.AddSpell(name, "delay(1);")), {3, 3}));
    Screen.Calls.clear();
    Scene.Undo();
    Show(Act().EndTurn());

    EXPECT_EQ(listener.Heard, 1);
    // The undo takes back g, which leaves a to f, and the refilled history shows the latest five
    // of those six.
    EXPECT_THAT(Screen.Only({"PushHistory"}),
                ElementsAre("PushHistory b", "PushHistory c", "PushHistory d", "PushHistory e", "PushHistory f"));
}

TEST_F(TurnFlow, OnlyTheHumansActionsAreLogged) {
    BattleState::DEBUG_MoveLog.Reset();
    const SkillId skill = Db.AddSkill("wave", "delay(1);");
    GiveSkill(One, skill);
    const CardPtr unit = GiveCard(One, Db.Soldier);
    const CardPtr spell = GiveCard(One, Db.AddSpell("spark", "delay(1);"));
    const CardPtr shove = GiveCard(One, Db.AddSpell("shove", "push(target, direction(any));"));
    Show(Act().Mulligan({}));
    Show(Act().Spawn(unit, {1, 4}));
    Show(Act().AttackCard(spell, {3, 3}));
    Show(Act().DirectionSpellCard(shove, {3, 3}, Dir3));
    Show(Act().HeroSkill(skill, {2, 2}));
    Show(Act().Move(Hero, {2, 3}));
    Show(Act().Attack(Ally, Foe));
    Scene.Undo();
    // The body runs during the enemy's turn, after the undo, so it must find the foe in the battle
    // displayed then. Its move must not appear in the log.
    Computer.Moves.push_back([&](BattleState& state) { return state.Actions().Move(Again(Foe), {5, 2}); });
    Scene.EndTurn();

    // The cards are logged as 0, 1 and 2 in the order they were given. The undo adds its own entry
    // and erases none of the earlier ones.
    EXPECT_THAT(BattleState::DEBUG_MoveLog.Entries(),
                ElementsAre("Mulligan False False False False", "Spawn 0 (1, 4) Dir1", "AttackCard 1 (3, 3)",
                            "DirAttackCard 2 (3, 3) Dir3", "HeroSkill wave (2, 2) None", "Move 1 (2, 3) Dir3",
                            "Attack 2 3", "Undo", "End turn"));
}

TEST_F(TurnFlow, TheNeutralSidePlaysOnlyWhileItHasPawns) {
    Scene.EndTurn();
    EXPECT_THAT(Computer.Turns, ElementsAre(Two));

    // The rule fires as the enemy's turn ends and gives the neutral side its first pawn just in
    // time, so that side is played in the same round.
    State.GameStateManager.AddRule(
        Db.AddRule("wildlife", {{When::EndTurn, "summon_neutral(dummy, coords(3, 1), dir1);", TargetMask::Enemy}}));
    Scene.EndTurn();
    EXPECT_THAT(Computer.Turns, ElementsAre(Two, Two, Neutral));
    EXPECT_EQ(State.TurnCounter.RoundNumber, 3);
    EXPECT_TRUE(Screen.ActionsAllowed);
}

TEST_F(TurnFlow, AComputerThatFailsOrStallsHasItsTurnEnded) {
    const LogCapture log;
    Computer.Stalls = true;
    // The failure is reported once and ends the first enemy turn. The next turn has no error left
    // and runs into the stall instead.
    Computer.Error = "It broke";
    Scene.EndTurn();

    // Started without settling, so that the clocks can be moved while the computer is still
    // thinking.
    Scene.Playback.EndTurnLogic.EndTurn();
    Scene.Frame(100);
    EXPECT_EQ(State.CurrentPlayerId(), Two) << "The limit is on real time";
    // The move becomes available in the same step as the time limit passes, and it has to be
    // played before the turn is cut off.
    Computer.Moves.push_back([&](BattleState& state) { return state.Actions().Move(Foe, {5, 2}); });
    Screen.SkippedRealTime = 6;
    Scene.Settle();

    EXPECT_THAT(log.Errors(), ElementsAre("It broke", "AI Time out"));
    EXPECT_EQ(Foe.Coordinates, (HexCoords{5, 2})) << "A waiting move is never cut off";
    // The computer is told to stop once for each of the two turns, whether that turn failed or
    // timed out.
    EXPECT_EQ(Computer.Stops, 2);
    EXPECT_EQ(State.CurrentPlayerId(), One);
}

TEST_F(TurnFlow, ARoundThatRaisesEndsThereAndIsLogged) {
    const LogCapture log;
    Computer.Stalls = true;
    // The exception comes from a display step, so it is raised while the move is being shown, not
    // while the computer is choosing it.
    Computer.Moves.push_back([](BattleState&) {
        return MakeCommandList(VisualStep([](PresenterManagers&) { throw std::runtime_error("No view to show"); }));
    });
    Scene.EndTurn();

    EXPECT_THAT(log.Errors(), ElementsAre("Task failed: No view to show"));
    EXPECT_FALSE(Scene.Playback.EndTurnLogic.IsRunning());
    EXPECT_EQ(Computer.Stops, 1) << "its side stops thinking";
    // The round is dropped, not completed: the turn is not passed back to the human.
    EXPECT_EQ(State.CurrentPlayerId(), Two);
}

TEST_F(TurnFlow, TheDriverEndsWithItsBattle) {
    Computer.Stalls = true;
    Scene.Playback.EndTurnLogic.EndTurn();
    Scene.Frame(0);
    // Taking the battle away while the computer is still thinking must make the driver quit on its
    // next frame and stop the computer, instead of waiting on a battle that is gone.
    BattleState::SetDisplayedState(nullptr);
    Scene.Frame(0);

    EXPECT_FALSE(Scene.Playback.EndTurnLogic.IsRunning());
    EXPECT_EQ(Computer.Stops, 1);
}

TEST_F(TurnFlow, ASideThatLosesItsLastPawnAsItsTurnStartsLosesOnce) {
    // The rule kills the hero and the ally together when the turn comes back to the human. Two
    // deaths must still show a single defeat screen.
    State.GameStateManager.AddRule(
        Db.AddRule("blight", {{When::StartTurn, "kill(pawns(board, ally));", TargetMask::Friendly}}));
    Scene.EndTurn();

    EXPECT_TRUE(State.GameFinished);
    EXPECT_EQ(Screen.EndScreen, RecordingPresenters::Outcome::Defeat);
    EXPECT_EQ(Screen.Count("ShowDefeatScreen"), 1);
}

TEST_F(TurnFlow, ABattleLostAtTheHumansEndOfTurnStillHandsTheTurnOnButPlaysNoMove) {
    State.GameStateManager.AddRule(
        Db.AddRule("doom", {{When::EndTurn, "kill(pawns(board, ally));", TargetMask::Friendly}}));
    // This move is queued only to prove that it is not played: the computer is given its turn, yet
    // the foe stays on (5, 3).
    Computer.Moves.push_back([&](BattleState& state) {
        return state.Actions().Move(*state.FindPawn(Foe.Handle.Id), {5, 2});
    });
    Scene.EndTurn();

    EXPECT_EQ(Screen.EndScreen, RecordingPresenters::Outcome::Defeat);
    EXPECT_THAT(Computer.Turns, ElementsAre(Two));
    EXPECT_EQ(Foe.Coordinates, (HexCoords{5, 3}));
    EXPECT_FALSE(Scene.Playback.EndTurnLogic.IsRunning());
}

TEST_F(TurnFlow, AComputerThatStallsAfterTheBattleIsDecidedTakesNoFurtherTurn) {
    State.GameStateManager.AddRule(
        Db.AddRule("doom", {{When::EndTurn, "kill(pawns(board, ally));", TargetMask::Friendly}}));
    Computer.Stalls = true;
    const LogCapture log;
    Scene.Playback.EndTurnLogic.EndTurn();
    // Steps until the computer has been handed its turn. The cap of 100 frames turns a handover
    // that never comes into a failed check instead of an endless loop.
    for (int frame = 0; frame < 100 && Computer.Turns.empty(); ++frame)
        Scene.Frame(1);
    Screen.SkippedRealTime = 6;
    Scene.Settle();

    EXPECT_THAT(log.Errors(), ElementsAre("AI Time out"));
    // The timeout ends the computer's thinking, but with the battle decided the turn is not handed
    // on.
    EXPECT_EQ(State.CurrentPlayerId(), Two);
    EXPECT_EQ(Screen.Count("ShowDefeatScreen"), 1);
}

TEST_F(TurnFlow, WithTheAISwitchedOffTheHumanPlaysTheEnemy) {
    GameManager::DEBUG_AI_DISABLED = true;
    Scene.EndTurn();
    // The switch is static, so it is restored before the checks to keep it from affecting later
    // tests.
    GameManager::DEBUG_AI_DISABLED = false;

    EXPECT_TRUE(Computer.Turns.empty());
    EXPECT_EQ(State.CurrentPlayerId(), Two);
}

TEST_F(TurnFlow, TheEnemysRotationAlternatesOrNeverRepeatsThrice) {
    // Draws count cards from a fresh rotation and returns their first letters, s for the soldier
    // and d for the dummy, so an order of draws can be checked as text.
    const auto draw = [&](EnemyDeck::Kind kind, int count) {
        State.EnemyDeck = {kind, Db.Soldier, Db.Dummy};
        State.EnemyPlayer().Deck.DrawOrder = {1, 1};
        std::string initials;
        for (int i = 0; i < count; ++i) {
            Run<DrawEnemyCardCommand>();
            initials += State.EnemyPlayer().Hand()[0]->Data->StringId.front();
        }
        return initials;
    };

    EXPECT_EQ(draw(EnemyDeck::Kind::OneCard, 3), "sss");
    EXPECT_EQ(draw(EnemyDeck::Kind::Alternating, 4), "sdsd");
    using namespace testing;
    // Pairs must occur but triples must not: after ss the next draw has to be d. Sixty draws leave
    // ample room for both a pair and a forbidden triple to show up.
    EXPECT_THAT(draw(EnemyDeck::Kind::Random, 60),
                AllOf(StartsWith("s"), HasSubstr("ss"), Not(HasSubstr("sss")), Not(HasSubstr("ddd"))));
}

} // namespace
} // namespace veyrun
