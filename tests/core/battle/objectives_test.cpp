/*
 * Tests how a battle's objectives are counted, judged and put into words. The battle tests bind
 * objective definitions with SetObjectives, change the board or the counters, call
 * UpdateObjectives and then read counters, statuses and the outcome. Two tests of CompiledFormula
 * hold it against the plain evaluation of the same nodes and probe the bounds within which its
 * result stays the same. The last group parses texts with formulas in braces and fills them from
 * counters and argument slots. Objectives take their counters in the order in which they are
 * bound, so several tests can address a counter by its position.
 */
#include "core/battle/objectives/objective_localization.h"
#include "core/commands/combat/damage_commands.h"
#include "core/commands/movement/phase_commands.h"
#include "support/base/log_capture.h"
#include "support/core/headless_battle.h"
#include "support/core/scoped_progress.h"
#include "support/core/test_battle.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string_view>
#include <utility>

namespace veyrun {
namespace {

using testing::ElementsAre;
using Counter = CounterDefinition;
using Condition = LevelObjectiveDefinition::Condition;
using RunKind = RoguelikeCommand::Kind;
using Status = ObjectiveStatus;

// Builds a formula of a single comparison, with the value on the left and the bar on the right.
// Such a node can stand alone as a whole formula or be joined to others by its index.
LogicalNode AtLeast(FormulaArgument value, FormulaArgument least) {
    return {.Eval = {ComparisonOp::GreaterEqual, value, least}};
}

// Both operands are the same default argument, so the comparison is one of a value with itself and
// holds whatever the counters are. The effect and the side effects are thus all that a test using
// it has to reason about.
Condition Always(ConditionEffect effect, std::vector<RoguelikeCommand> sideEffects = {}) {
    return {{AtLeast({}, {})}, effect, std::move(sideEffects)};
}

class Objectives : public BattleTest {
protected:
    // Finds the counter through the hash of its name in the set now bound, then reads the value at
    // that index. An unknown name makes value() throw, so a misspelt name fails the test instead
    // of reading some other counter.
    int CounterNamed(std::string_view name) const {
        return Game.CounterValues[Game.ObjectiveSet->TryGetCounterByHashCode(CounterNameHash(name)).value()];
    }

    GameStateManager& Game = State.GameStateManager;
};

TEST_F(Objectives, CountersAreReadOffTheBoard) {
    using enum Counter::CounterKind;
    const KeywordId mark = Db.AddKeyword("mark");
    const SpecialHexId shrine = Db.AddSpecialHex("shrine");
    // The lead counter names its operands by their distance from itself: two places back is hexes
    // with 3, one place back is watched with 1, so it comes to 3 - 1 = 2. The counters given a 0
    // in their fifth place, watched and marked, take their unit from argument slot 0 of the
    // binding, which is the archer.
    const ObjectiveId survey = Db.AddObjective({.CounterDefs = {
                                                    {.Name = "early_sum", .Kind = Add, .Arg1 = 10, .Arg2 = 0},
                                                    {"hexes", LandshapeCount, One},
                                                    {"watched", CountUnits, Two, {}, 0},
                                                    {.Name = "lead", .Kind = Sub, .Arg1 = -2, .Arg2 = -1},
                                                    {"whole", HealedToFull, One, UnitReference(Db.Soldier)},
                                                    {"marks", UnitWithKeywordAny, Two, {}, -1, {}, mark},
                                                    {"marked", UnitWithKeywordSpecific, Two, {}, 0, {}, mark},
                                                    {.Name = "shrines", .Kind = CountSpecialHexes, .Arg1 = shrine.Idx},
                                                }});
    const std::vector<LevelObjectiveBinding> main{{Db.KillAll}}, side{{survey, {}, {UnitReference(Db.Archer)}}};
    SetObjectives(main, side);
    Shape(One, {{0, 3}, {0, 4}, {0, 5}});
    State.BoardManager.SetSpecialHex(3, shrine);
    // The keyword is carried twice and counts twice: marks, which takes any unit of the side,
    // comes to 2 + 1 = 3 with the soldier below, while marked looks at the archer alone and stays
    // at 2.
    Place(Db.Archer, Two, {1, 3}).Keywords = {mark, mark};
    Place(Db.Soldier, Two, {2, 3}).Keywords = {mark};
    Place(Db.Soldier, One, {3, 3}).Health = 1;
    // A static object is no enemy to defeat, so this dummy stays out of enemies_left, whose first
    // summand 2 is the archer and the soldier of side Two.
    Place(Db.Dummy, Two, {4, 3}).SetFlag(PawnFlags::StaticObject);
    // The 9 belong to a round that is already past and are left out; the 4 of the next round are
    // the second summand of enemies_left.
    Level->SpawnerSequences.Spawners = {{{{.Count = 9}, {.Count = 4}}}};

    // Runs the same expectations under two ways of binding the same objectives, so that a count
    // that depends on how its units were resolved shows up as a difference between the two runs.
    const auto expectCounts = [&](std::string_view objectives) {
        Game.UpdateObjectives();
        for (const auto& [name, value] : {std::pair{"early_sum", 4},
                                          {"hexes", 3},
                                          {"watched", 1},
                                          {"lead", 2},
                                          {"whole", 1},
                                          {"marks", 3},
                                          {"marked", 2},
                                          {"shrines", 1},
                                          {"enemies_left", 2 + 4},
                                          {"all_enemies_killed", 1}})
            EXPECT_EQ(CounterNamed(name), value) << name << " of " << objectives;
    };
    expectCounts("a set of its own");
    // The level's own objectives read the units that the level resolved when it was made.
    Level->Objectives = ObjectiveSet::Create(main, side);
    Level->WatchedUnits = Level->Objectives.WatchedUnits(*Level);
    // The soldier is named inside a counter definition, not among the binding's arguments. If the
    // level had not gathered it from there, the second run would have no resolved soldier to
    // count.
    ASSERT_THAT(Level->WatchedUnits, testing::Contains(Db.Soldier));
    Game.SetObjectives(Level->Objectives);
    expectCounts("the level's");
    EXPECT_EQ(Game.ObjectiveSet->TryGetCounterByHashCode(CounterNameHash("nothing")), std::nullopt);
}

// Takes five enemies out of the count one way at a time, updating after each step, so that a wrong
// number points at the one change that was missed. The steps build on each other and cannot be
// reordered without new numbers.
TEST_F(Objectives, TheEnemiesLeftFollowEveryWayOutOfTheirCount) {
    SetObjectives({{Db.KillAll}});
    for (int x = 1; x <= 5; ++x)
        Place(Db.Soldier, Two, {x, 3});
    // Held from before the entombing, so that the last step can kill this very pawn without
    // looking it up by its hex.
    Pawn& entombed = *PawnAt({3, 3});
    Game.UpdateObjectives();
    ASSERT_EQ(CounterNamed("enemies_left"), 5);

    // An entombed enemy is still one to defeat; each of the others leaves the count.
    const std::pair<std::string_view, int> changes[] = {
        {"hide(target);", 4},
        {"set_flag(target, object);", 3},
        {"entomb(target, dummy, player);", 3},
        {"damage(target, 99);", 2},
    };
    // The scripts hit the soldiers from x = 1 on, one each, so the third lands on the pawn held
    // above. Afterwards the entombed one and the one at x = 5 are left, which makes the final 2.
    for (int x = 1; const auto& [script, left] : changes) {
        Cast(script, {x++, 3});
        Game.UpdateObjectives();
        EXPECT_EQ(CounterNamed("enemies_left"), left) << script;
    }
    // Sung to, the last one goes over to no side.
    Run<SingCommand>(*PawnAt({5, 3}));
    Game.UpdateObjectives();
    EXPECT_EQ(CounterNamed("enemies_left"), 1);

    // The fall of one of the player's pawns leaves the enemies as they were; one summoned to their side counts.
    Place(Db.Soldier, One, {1, 5});
    // Updated while the player's soldier still stands, so that its fall is a change from a state
    // that the counters have already seen.
    Game.UpdateObjectives();
    Cast("damage(target, 99);", {1, 5});
    Game.UpdateObjectives();
    EXPECT_EQ(CounterNamed("enemies_left"), 1);
    Cast("summon(soldier, target, dir1);", {2, 5}, Two);
    Game.UpdateObjectives();
    EXPECT_EQ(CounterNamed("enemies_left"), 2);

    // Killed in its tomb, the entombed one leaves the count too.
    Run<KillPawnCommand>(entombed, DamageInstance(), DeathReason::Damage);
    Game.UpdateObjectives();
    EXPECT_EQ(CounterNamed("enemies_left"), 1);
}

// Binds one definition twice, as main objective with the argument 4 and as side objective with the
// argument 1. Custom counter 0 and slot 0 of the formula must then lead each binding to its own
// counter and its own bar. The last node joins the first two by their indices.
TEST_F(Objectives, EachObjectiveReadsItsOwnCountersAndArguments) {
    const LogicalNode reached = AtLeast({ArgKind::CustomCounter, 0}, {ArgKind::ConstantSlot, 0});
    const LogicalNode late = AtLeast({ArgKind::InternalCounter, Counter::TurnCounterIdx}, {ArgKind::Constant, 1});
    const ObjectiveId gather = Db.AddObjective(
        {.CounterDefs = {{"gathered"}},
         .InLevelConditions = {{{reached, late, {LogicalNodeType::And, 0, 1}}, ConditionEffect::Complete}}});
    SetObjectives({{gather, {4}}}, {{gather, {1}}});

    // The main objective is bound first, so its counter sits at CustomCounterStart and the side
    // objective's follows at the next index.
    Game.SetCounter(Counter::CustomCounterStart, 3);
    Game.UpdateObjectives();
    EXPECT_THAT(Game.SideObjectiveStatus, ElementsAre(Status::None));
    // The main objective has 3 of its 4, hence 0.75. The side objective stands at 0 of 1 and does
    // not pull the figure down.
    EXPECT_FLOAT_EQ(Game.CalculateObjectiveProgress(), 0.75f);

    Game.SetCounter(Counter::CustomCounterStart + 1, 1);
    Game.UpdateObjectives();
    EXPECT_THAT(Game.SideObjectiveStatus, ElementsAre(Status::Completed));
    // A completed side objective does not end the battle; the win comes below, once the main
    // counter goes from 3 to 4.
    EXPECT_FALSE(State.GameFinished);

    Game.IncrementCounter(Counter::CustomCounterStart);
    Game.UpdateObjectives();
    EXPECT_TRUE(State.GameWonByPlayer1);
}

// One enemy stands on the board, and the spawner has three rounds of 9, 4 and 2. With one round
// executed the 9 drop out and 1 + 4 + 2 remain, with two 1 + 2, and with all three just the one on
// the board.
TEST_F(Objectives, TheEnemiesLeftCountOnlyTheSpawnsOfTheRoundsToCome) {
    SetObjectives({{Db.KillAll}});
    Place(Db.Soldier, Two, {1, 3});
    Level->SpawnerSequences.Spawners = {{{{.Count = 9}, {.Count = 4}, {.Count = 2}}}};
    for (const auto& [round, left] : {std::pair{1, 1 + 4 + 2}, {2, 1 + 2}, {3, 1}}) {
        State.SpawnerRoundsExecuted = round;
        Game.UpdateObjectives();
        EXPECT_EQ(CounterNamed("enemies_left"), left) << round;
    }
}

// Guards the shortcut that passes over a check: a change of the round number or the fall of a
// watched unit must still lead to a fresh result, though no command has set a counter.
TEST_F(Objectives, AnUpdateAfterAnActionThatTouchedNoCounterStillSeesTheRoundAndTheWatchedUnits) {
    using enum Counter::CounterKind;
    const LogicalNode noLeaders{.Eval = {ComparisonOp::LesserEqual, {ArgKind::CustomCounter, 0}, {}}};
    // The comparison is strict, so round 3 is the first that satisfies it.
    const LogicalNode late{
        .Eval = {ComparisonOp::Greater, {ArgKind::InternalCounter, Counter::TurnCounterIdx}, {ArgKind::Constant, 2}}};
    const ObjectiveId leader = Db.AddObjective({.CounterDefs = {{"leaders", CountUnits, Two, {}, 0}},
                                                .InLevelConditions = {{{noLeaders}, ConditionEffect::Complete}}});
    const ObjectiveId outlast = Db.AddObjective({.InLevelConditions = {{{late}, ConditionEffect::Complete}}});
    SetObjectives({{leader, {}, {UnitReference(Db.Archer)}}}, {{outlast}});
    Place(Db.Archer, Two, {1, 3});
    Place(Db.Soldier, Two, {2, 3});
    // The second update finds nothing changed since the first, which is the state in which a later
    // check may be passed over. With one update alone the test could pass without ever reaching
    // that case.
    for (int update = 0; update < 2; ++update)
        Game.UpdateObjectives();
    ASSERT_THAT(Game.SideObjectiveStatus, ElementsAre(Status::None));

    // Written straight into the state, past any command, so the next update has to notice the new
    // round by itself.
    State.TurnCounter.RoundNumber = 3;
    Game.UpdateObjectives();
    EXPECT_THAT(Game.SideObjectiveStatus, ElementsAre(Status::Completed));

    // The soldier's fall changes no counter that the leader's count reads, the archer's does.
    for (const auto& [hex, won] : {std::pair{HexCoords{2, 3}, false}, {HexCoords{1, 3}, true}}) {
        Cast("damage(target, 99);", hex);
        Game.UpdateObjectives();
        EXPECT_EQ(State.GameFinished, won) << hex.x;
    }
    EXPECT_EQ(CounterNamed("leaders"), 0);
    EXPECT_TRUE(State.GameWonByPlayer1);
}

// Both objectives have the same two conditions, which hold at once, in opposite order. If the last
// or the first condition decided, one of the two would come out as completed.
TEST_F(Objectives, FailureOverridesCompletionInEitherOrder) {
    const Condition complete = Always(ConditionEffect::Complete), fail = Always(ConditionEffect::Fail);
    SetObjectives({}, {{Db.AddObjective({.InLevelConditions = {complete, fail}})},
                       {Db.AddObjective({.InLevelConditions = {fail, complete}})}});
    Game.UpdateObjectives();
    EXPECT_THAT(Game.SideObjectiveStatus, ElementsAre(Status::Failed, Status::Failed));
}

// A formula from a mod that reads past the counters is checked as written, and tells of its fault once a check.
TEST_F(Objectives, AFormulaThatReadsPastTheCountersLogsOnceACheck) {
    const LogicalNode past = AtLeast({ArgKind::CustomCounter, 40}, {ArgKind::Constant, 1});
    SetObjectives({}, {{Db.AddObjective({.InLevelConditions = {{{past}, ConditionEffect::Complete}}})}});
    // Set up after the objectives are bound, so that the one error counted below is that of the
    // check.
    const LogCapture log;
    Game.UpdateObjectives();
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(Game.SideObjectiveStatus, ElementsAre(Status::None));
}

// The first condition raises the progress to 1, and the second asks for at least 1. It can
// complete within this single update just because conditions run in order and read the counter as
// it stands at that moment.
TEST_F(Objectives, AConditionReadsTheProgressThatOneBeforeItAdded) {
    const LogicalNode progressed = AtLeast({ArgKind::InternalCounter, Counter::Progress}, {ArgKind::Constant, 1});
    SetObjectives({}, {{Db.AddObjective({.InLevelConditions = {Always(ConditionEffect::Progress),
                                                               {{progressed}, ConditionEffect::Complete}}})}});
    // Keeps the goal out of reach of the single step added here.
    Game.ProgressRequired = 5;
    Game.UpdateObjectives();
    EXPECT_THAT(Game.SideObjectiveStatus, ElementsAre(Status::Completed));
}

// Compiles a formula and compares it with the evaluation of its nodes as written, for several
// counter values. A formula that names a missing counter or slot, an unknown operator or node
// type, or itself as an operand must yield no compiled form. The root is the last node, and joins
// point to nodes by index.
TEST(CompiledFormula, HoldsWhereTheFormulaAsWrittenHoldsOrIsNotMade) {
    using enum ArgKind;
    const auto compare = [](ComparisonOp op, FormulaArgument left, FormulaArgument right) {
        return LogicalNode{.Eval = {op, left, right}};
    };
    const auto join = [](LogicalNodeType type, int left, int right) { return LogicalNode{type, left, right}; };
    // As the objective's counters start at 2, internal counter 2 and custom counter 0 are the same
    // cell, and custom counter 1 is cell 3. So low looks at cell 2, and slot compares cell 3 with
    // the second slot value, 1.
    const LogicalNode low = compare(ComparisonOp::Lesser, {InternalCounter, 2}, {Constant, 2});
    const LogicalNode slot = compare(ComparisonOp::Equal, {CustomCounter, 1}, {ConstantSlot, 1});
    const std::vector<int> slots{7, 1};
    struct Case {
        std::vector<LogicalNode> Formula;
        bool Compiles;
    };
    const Case cases[] = {
        {{compare(ComparisonOp::Equal, {InternalCounter, 2}, {Constant, 1})}, true},
        {{compare(ComparisonOp::Greater, {Constant, 1}, {CustomCounter, 1})}, true},
        {{compare(ComparisonOp::GreaterEqual, {CustomCounter, 0}, {ConstantSlot, 0})}, true},
        {{compare(ComparisonOp::LesserEqual, {InternalCounter, 3}, {InternalCounter, 2})}, true},
        {{low, slot, join(LogicalNodeType::Or, 0, 1)}, true},
        {{low, slot, join(LogicalNodeType::And, 1, 0), low, join(LogicalNodeType::Or, 3, 2)}, true},
        // What the formula as written would log on every check is left to it.
        {{}, false},
        {{compare(ComparisonOp::Equal, {InternalCounter, 4}, {Constant, 0})}, false},
        {{compare(ComparisonOp::Equal, {CustomCounter, 2}, {Constant, 0})}, false},
        {{compare(ComparisonOp::Equal, {Constant, 0}, {ConstantSlot, 2})}, false},
        {{compare(static_cast<ComparisonOp>(9), {Constant, 0}, {Constant, 0})}, false},
        {{low, join(LogicalNodeType::Or, 0, 1)}, false},
        {{low, {static_cast<LogicalNodeType>(7)}}, false},
    };
    // Counters 2 and 3 are the set's own; the objective's start at 2.
    CountersArray counters;
    // Four counters have the indices 0 to 3, which makes internal counter 4 and custom counter 2,
    // at 2 + 2 = 4, the first ones past the end.
    counters.assign(4, 0);
    const FormulaInputs inputs{counters, 2, slots};
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        const std::optional<CompiledFormula> compiled = CompiledFormula::Compile(cases[c].Formula, inputs);
        ASSERT_EQ(compiled.has_value(), cases[c].Compiles) << c;
        if (!compiled) continue;
        // The pairs fall on both sides of the bars used above. For low joined to slot by Or, 0 and
        // 0 holds through low, 7 and 1 holds through slot, and 8 and -3 holds through neither.
        for (const auto& [first, second] : {std::pair{0, 0}, {1, 1}, {7, 1}, {1, 7}, {8, -3}}) {
            counters[2] = first;
            counters[3] = second;
            EXPECT_EQ(compiled->Holds(counters.data()), cases[c].Formula.back().Evaluate(cases[c].Formula, inputs))
                << c << " at " << first << ", " << second;
        }
    }
}

// A check after one that changed nothing is passed over while the counters stay within these bounds.
TEST(CompiledFormula, ComesOutAsBeforeWhereverItsCountersStayWithinTheirBounds) {
    using enum ArgKind;
    using enum ComparisonOp;
    const auto compare = [](ComparisonOp op, FormulaArgument left, FormulaArgument right) {
        return LogicalNode{.Eval = {op, left, right}};
    };
    const FormulaArgument first{InternalCounter, 0}, second{InternalCounter, 1}, three{Constant, 3};
    struct Case {
        std::vector<LogicalNode> Formula;
        // Two counters compared hold each other to the values they have.
        bool Exact = false;
    };
    // A constant appears on the left as well as on the right, since the bound it sets on the
    // counter then has to be turned round: 3 >= first limits first from above, just as first <= 3
    // would.
    const std::vector<Case> cases = {
        {{compare(Equal, first, three)}},
        {{compare(Greater, first, three)}},
        {{compare(GreaterEqual, three, first)}},
        {{compare(Lesser, first, three)}},
        {{compare(LesserEqual, three, first)}},
        {{compare(Lesser, first, second)}, true},
        {{compare(Greater, first, three), compare(Equal, three, second), {LogicalNodeType::And, 0, 1}}},
        {{compare(LesserEqual, first, {Constant, 5}),
          compare(GreaterEqual, first, {Constant, 1}),
          {LogicalNodeType::Or, 0, 1}}},
    };
    CountersArray counters;
    counters.assign(2, 0);
    const FormulaInputs inputs{counters};
    for (std::size_t f = 0; f < cases.size(); ++f) {
        const CompiledFormula compiled = CompiledFormula::Compile(cases[f].Formula, inputs).value();
        // Starts below, on and above the constant 3, each inside the grid searched further down,
        // so the starting point is itself among the points tested.
        for (const auto& [at, other] : {std::pair{0, 3}, {3, 3}, {4, 0}, {7, 9}}) {
            counters[0] = at;
            counters[1] = other;
            // The result and the bounds are taken at the start values, before the grid overwrites
            // the counters. The bounds are a fresh list for each start, so none is left over from
            // an earlier one.
            const bool held = compiled.Holds(counters.data());
            CounterBounds bounds;
            compiled.Bound(counters.data(), bounds);
            // Both ends of a bound are included. A counter without an entry is free, and an empty
            // list lets every point through.
            const auto within = [&] {
                return std::ranges::all_of(bounds, [&](const CounterBound& bound) {
                    return counters[bound.Counter] >= bound.Low && counters[bound.Counter] <= bound.High;
                });
            };
            // Were the start outside its own bounds, the grid might keep no point at all and
            // compare nothing.
            ASSERT_TRUE(within()) << f << " at " << at << ", " << other;
            int kept = 0;
            // Tries every point from -1 to 10 on both axes. For first = 3 starting at 3, the
            // bounds have to hold first at 3 but leave second free, so 12 points are kept; from 4
            // they must not reach down to 3.
            for (int x = -1; x <= 10; ++x) {
                for (int y = -1; y <= 10; ++y) {
                    counters[0] = x;
                    counters[1] = y;
                    if (!within()) continue;
                    ++kept;
                    EXPECT_EQ(compiled.Holds(counters.data()), held)
                        << f << " from " << at << ", " << other << " at " << x << ", " << y;
                }
            }
            // Bounds tight to the one value would pass over no check that the counters moved for.
            EXPECT_EQ(kept == 1, cases[f].Exact) << f << " at " << at << ", " << other;
        }
    }
}

// The objective adds one step of progress per update and needs two. The hero is reported dead
// between the first and the second, so the goal is reached with the hero down, and that has to
// count as defeat.
TEST_F(Objectives, WinningAsTheHeroFallsIsALoss) {
    SetObjectives({{Db.AddObjective({.InLevelConditions = {Always(ConditionEffect::Progress)}})}});
    Game.ProgressRequired = 2;
    Pawn& hero = PlaceHero(One, {3, 3});
    Game.UpdateObjectives();
    EXPECT_FALSE(State.GameFinished);

    hero.ReportedDead = true;
    Game.UpdateObjectives();
    // Three updates have now run, yet the progress ends at 2 and not at 3: once the battle is
    // over, a further check adds nothing.
    Game.UpdateObjectives();
    EXPECT_TRUE(State.GameFinished);
    EXPECT_FALSE(State.GameWonByPlayer1);
    EXPECT_EQ(CounterNamed("victory"), -1);
    EXPECT_EQ(CounterNamed("progress"), 2);
}

// Finishing the battle gives open side objectives their default status, runs the conditions meant
// for after the level and grants the rewards of what was completed. The loot of the missed
// objective must not appear, so just one loot is expected.
TEST_F(Objectives, FinishingSettlesTheRewards) {
    const RoguelikeCommand flag{RunKind::SetFlag, {1}}, loot{RunKind::AddLoot};
    const ObjectiveId unscathed =
        Db.AddObjective({.AfterLevelConditions = {Always(ConditionEffect::None, {{RunKind::ModifyLumi, {3}}, flag})},
                         .EndLevelDefaultStatus = Status::Completed});
    const ObjectiveId missed = Db.AddObjective({.EndLevelDefaultStatus = Status::Failed});
    SetObjectives({}, {{.Obj = unscathed, .Rewards = {{RunKind::ModifyLumi, {2}}, {RunKind::AddExp, {5}}, loot}},
                       {.Obj = missed, .Rewards = {loot}}});
    // The side effect gives 3 lumi and the reward 2; the talent is the only other thing set here
    // that bears on lumi, and the total shown is 7. The experience is 10 for the victory plus 5
    // from the reward, hence 15.
    Descriptor->DifficultySettings.SetTalent(Talent::MoreLumiDustGained);
    Db.Data().MapGeneration.ExpRewards.VictoryStandard = 10;

    Game.FinishBattle(true, false);
    EXPECT_TRUE(State.GameWonByPlayer1);
    EXPECT_THAT(Game.SideObjectiveStatus, ElementsAre(Status::Completed, Status::Failed));
    // Flag and loot are handed on to the map in the order in which they were met, side effects
    // before rewards. Lumi and experience are not in this list but in the rewards on the end
    // screen.
    EXPECT_THAT(State.MapEffects, ElementsAre(flag, loot));

    const ScopedProgress progress;
    HeadlessScene scene;
    scene.Adopt(SharedState);
    // Winner, statuses and map effects are settled by FinishBattle itself, but the end screen
    // waits in the queue and appears once that has been executed and shown.
    scene.Show(State.CommandQueue.Execute(State));
    EXPECT_EQ(scene.Screen.EndScreen, RecordingPresenters::Outcome::Victory);
    const auto& [lumi, foundLumi, experience] = scene.Screen.Rewards;
    EXPECT_THAT((std::array{lumi, foundLumi, experience}), ElementsAre(7, 0, 15));
}

TEST_F(Objectives, EachEndOfTheBattleQueuesItsOwnEndCommand) {
    // The callers test that the battle is still open; the end itself does not.
    Game.FinishBattle(true, false);
    Game.FinishBattle(false, true);
    // The later call decides the winner, yet it does not take back the end command of the earlier
    // one, so two are prepared below.
    EXPECT_FALSE(State.GameWonByPlayer1);

    const ScopedProgress progress;
    HeadlessScene scene;
    scene.Adopt(SharedState);
    scene.Show(State.CommandQueue.Execute(State));
    EXPECT_EQ(scene.Screen.Count("PrepareEndScreen"), 2);
}

// Supplies one objective with text, bound after the kill-all objective. The members build on one
// another, objective, bindings and set, so their order of declaration must stay as it is.
class ObjectiveTexts : public BattleTest {
    const ObjectiveId _hunt =
        Db.AddObjective({.Arguments = {{"goal"}, {"OBJECT"}}, .CounterDefs = {{"kills"}}, .LocalizationId = "hunt"});

protected:
    const std::array<LevelObjectiveBinding, 2> Bindings{{{Db.KillAll}, {_hunt, {5}}}};
    const ObjectiveSet Set = ObjectiveSet::Create(Bindings, {});
    std::span<const LevelObjectiveDefinition::Argument> Arguments() const { return _hunt.Get().Arguments; }

    /// The text of an objective with the arguments `goal` = 5 and `OBJECT`, and the counter `kills` = 2.
    std::optional<std::string> Show(const std::string& text) {
        ObjectiveLocalization texts;
        // The same text is returned for any identifier asked for. A text that cannot be parsed
        // makes the preparation fail, and the caller sees that as an empty result.
        if (!ObjectiveLocalization::TryPrepareLocalization(
                Set, [&](const std::string&) { return text; }, texts))
            return std::nullopt;
        EXPECT_EQ(texts.MainObjectives.at(0).ObjectiveIndex, 1);
        CountersArray counters(Set.CounterDefs.size());
        // The hunt is bound last and defines a single counter, so kills is the last one of the
        // set.
        counters.back() = 2;
        return texts.MainObjectives[0].Evaluate(counters, Bindings[1].Args);
    }
};

// Operators have no precedence: with kills = 2 and goal = 5, kills + goal * 2 is (2 + 5) * 2 = 14.
// A division by zero gives 0, so the two formulas side by side read 140. OBJ1 is the first
// argument, hence 5 - 2 = 3.
TEST_F(ObjectiveTexts, FormulasRunLeftToRight) {
    EXPECT_EQ(Show("Survive"), "Survive");
    EXPECT_EQ(Show("Defeat {OBJ1 - kills} of { goal }."), "Defeat 3 of 5.");
    EXPECT_EQ(Show("{kills + goal * 2}{10 / 0}"), "140");
}

// The operator read last becomes the root, with all before it on its left, so the root here is Mul
// over Add. OBJ2 counts from one and becomes slot 1, counted from zero. With kills = 4 and slots 5
// and 6 the tree gives (4 + 6) * 3 = 30.
TEST_F(ObjectiveTexts, AFormulaIsATreeThatGrowsToTheLeft) {
    const int kills = static_cast<int>(Set.CounterDefs.size()) - 1;
    const auto tree = ArithmeticNode::TryParse(" kills + OBJ2 * 3 ", Set, Arguments());
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->Kind, ArithmeticNodeType::Mul);
    EXPECT_EQ(tree->Right->Kind, ArithmeticNodeType::Eval);
    EXPECT_EQ(tree->Right->Value.Value, 3);
    ASSERT_EQ(tree->Left->Kind, ArithmeticNodeType::Add);
    const FormulaArgument counter = tree->Left->Left->Value, slot = tree->Left->Right->Value;
    EXPECT_EQ(std::pair(counter.Kind, counter.Value), std::pair(ArgKind::CustomCounter, kills)) << "index among all";
    EXPECT_EQ(std::pair(slot.Kind, slot.Value), std::pair(ArgKind::ConstantSlot, 1));

    CountersArray counters(Set.CounterDefs.size());
    counters[kills] = 4;
    const std::array slots{5, 6};
    EXPECT_EQ(tree->Evaluate(counters, slots), 30);
    // Read raw, the index runs over all counters of the set, so an internal argument with the
    // index of kills reaches the same value as the custom one in the tree.
    EXPECT_EQ((FormulaArgument{ArgKind::InternalCounter, kills}.EvaluateRawCounters(counters, slots)), 4);
    const LogCapture log;
    EXPECT_EQ((FormulaArgument{ArgKind::ConstantSlot, 2}.EvaluateRawCounters(counters, slots)), 0) << "no such slot";
    EXPECT_EQ((FormulaArgument{ArgKind{7}, 0}.EvaluateRawCounters(counters, slots)), -1);
    EXPECT_TRUE(log.Contains("Unsupported argument type 7"));
}

// On success the position handed back is the one just after the operand, as with OBJ10, where both
// digits belong to it. On failure it equals the start, and an error is logged.
TEST_F(ObjectiveTexts, AnOperandIsReadFromItsStartToJustAfterIt) {
    const std::tuple<const char*, std::size_t, std::size_t> cases[] = {
        {"goal+1", 0, 4}, {"1 + 23)", 4, 6}, {"x OBJ10", 2, 7}, {"kills", 5, 5}, {"a + deaths", 4, 4}, {"+", 0, 0}};
    for (const auto& [text, start, after] : cases) {
        const LogCapture log;
        // None of the cases ends at 99, so a call that leaves the position unwritten is found out.
        std::size_t newCounter = 99;
        const auto operand = ArithmeticNode::TryReadCounterOrConstant(text, start, Set, Arguments(), newCounter);
        EXPECT_EQ(newCounter, after) << text;
        EXPECT_EQ(operand.has_value(), log.Errors().empty()) << text;
    }
}

// Formulas are replaced by numbered places, and a closing brace of the text is doubled so that
// formatting turns it back into one. Evaluating fills the buffer with one string per formula, in
// the order of the places.
TEST_F(ObjectiveTexts, TheTemplateKeepsAPlaceForEachFormula) {
    auto line =
        ObjectiveLocalization::ParsedObjectiveLoc::TryParse(1, "Defeat {OBJ1 - kills} of { goal } }", Set, Arguments());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->FormatString, "Defeat {0} of {1} }}") << "a brace of the text itself cannot pass for a place";
    CountersArray counters(Set.CounterDefs.size());
    counters.back() = 2;
    EXPECT_EQ(line->Evaluate(counters, Bindings[1].Args), "Defeat 3 of 5 }");
    EXPECT_THAT(line->SubstitutionBuffer, ElementsAre("3", "5"));
}

TEST_F(ObjectiveTexts, ABadFormulaFailsWithItsReason) {
    // Positions count from just after the opening brace: in 7 / -1 the minus sign is at 4, which
    // also shows that a negative number is no operand. A name that starts with OBJ is taken as a
    // slot reference, so the argument called OBJECT cannot be reached by its name.
    for (const auto& [text, reason] : {std::pair{"{kills", "Missing '}'"},
                                       {"{}", "Expected operand at the beginning"},
                                       {"{7 / -1}", "expected number or counter identifier at position 4"},
                                       {"{kills +}", "reached end of string"},
                                       {"{kills % 2}", "Unknown arithmetic operator %"},
                                       {"{OBJECT}", "OBJ needs a slot number at position 3"},
                                       {"{deaths}", "deaths is not a number or counter identifier at position 6"}}) {
        const LogCapture log;
        EXPECT_EQ(Show(text), std::nullopt);
        EXPECT_TRUE(log.Contains(reason)) << text;
    }
}

TEST(ObjectiveText, ACountInParenthesesNeverBreaksFromItsWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"Besiege alle Gegner (noch 5)", "Besiege alle Gegner (noch\u00A05)"},
        {"Hold (2 of 3 rounds).", "Hold (2\u00A0of\u00A03\u00A0rounds)."},
        {"Win in time", "Win in time"},
        {"Win) now", "Win) now"},
        {"击败所有敌人（还剩0个）", "击败所有敌人（\u2060还\u2060剩\u20600\u2060个\u2060）"},
        {"守る（2）(3)", "守る（2）(3)"}};
    for (const auto& [text, unbroken] : cases)
        EXPECT_EQ(WithProgressUnbroken(text), unbroken) << text;
}

} // namespace
} // namespace veyrun
