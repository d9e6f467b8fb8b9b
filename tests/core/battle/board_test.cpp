/*
 * Checks hex patterns, board flags, walking distances, enemy facing and spawner schedules against
 * small positions worked out by hand. Tests that need pawns edit the fixture's State and then
 * query the board, so an expectation depends on the edits above it in the same test. The others
 * read the static tables or start from a fresh BoardManager. Expected lists are mostly compared in
 * order, because the order in which hexes come out is part of the behaviour being held. Where a
 * message is expected, the LogCapture is created before the call that should log it.
 */
#include "core/battle/board/hex_patterns.h"
#include "core/battle/board/pathfinding.h"
#include "core/battle/board/spawners.h"
#include "support/base/log_capture.h"
#include "support/core/test_battle.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using BoardTest = BattleTest;

// Runs a walk to its end, so that a missing, extra or misplaced hex shows up in one list
// comparison.
HexList Collect(auto walk) {
    HexList hexes;
    for (const HexCoords hex : walk)
        hexes.push_back(hex);
    return hexes;
}

TEST(HexPatternsTest, RingsKeepTheirOrderOfDiscovery) {
    const auto ring = HexPatterns::GetOffsets(3);
    // The ring is not listed by going round it: after {0, -3} come {1, -3} and {-1, -2}, one on
    // either side of it. Code that takes the first hexes of a ring depends on this order.
    EXPECT_EQ(HexList(ring.begin(), ring.begin() + 8),
              (HexList{{0, -3}, {1, -3}, {-1, -2}, {2, -3}, {-2, -1}, {3, -3}, {3, -2}, {3, -1}}));
    for (int distance = 1; distance <= HexPatterns::MaxRingDistance; ++distance)
        EXPECT_EQ(std::ssize(HexPatterns::GetOffsets(distance)), 6 * distance);

    HexList hexes;
    // {0, 3} lies on the board's left edge, so the mask drops three of its six neighbours: {0, 2},
    // {-1, 3} and {-1, 4}.
    HexPatterns::AddAtDistance({0, 3}, 1, BitBoard::Valid, hexes);
    EXPECT_EQ(hexes, (HexList{{1, 2}, {1, 3}, {0, 4}}));
    const LogCapture log;
    // A distance out of range gives an empty list and a log entry, so a loop over the result
    // simply does nothing.
    EXPECT_THAT(HexPatterns::GetOffsets(9), IsEmpty());
    EXPECT_TRUE(log.Contains("Invalid distance offsets requested: 9"));
}

TEST(HexPatternsTest, RowsRunAlongAndAcrossEachDirection) {
    // Entries are looked up by the integer value of the direction, so they must stay in the order
    // Dir1 to Dir6. The numbers are cell indices, x + 8 * y: 48, 40, 32, 24 are {0, 6}, {0, 5},
    // {0, 4}, {0, 3}, a column followed along Dir1, whose step is {0, -1}.
    const struct {
        HexPatterns::Row FirstLine, SecondRowAcross;
    } expected[] = {{{48, 40, 32, 24}, {50, 44}}, {{24, 17, 10, 3}, {40, 49}}, {{3, 4, 5, 6}, {17, 32}},
                    {{6, 14, 22, 30}, {4, 10}},   {{3, 10, 17, 24}, {14, 5}},  {{6, 5, 4, 3}, {37, 22}}};
    for (const Direction direction : AllDirections) {
        const auto& [firstLine, secondRow] = expected[static_cast<int>(direction)];
        EXPECT_EQ(HexPatterns::RowsForDirection.Get(direction).size(), 7u);
        EXPECT_EQ(HexPatterns::RowsForDirection.Get(direction)[0], firstLine);
        EXPECT_EQ(HexPatterns::OrthogonalRowsForDirection.Get(direction).size(), 13u);
        EXPECT_EQ(HexPatterns::OrthogonalRowsForDirection.Get(direction)[1], secondRow);
    }
    EXPECT_THAT(HexPatterns::RowsForDirection.Get(Direction::None), IsEmpty());
    EXPECT_THAT(HexPatterns::OrthogonalRowsForDirection.Get(Direction::None), IsEmpty());
}

// Each row groups the playable hexes that share a value; rows follow that value and a row's hexes another, each
// rising or falling as the rules of the board lay them out.
struct RowLayout {
    int (*RowValue)(int x, int y);
    // Both ends are included, and FirstRow may be the larger one, which lists the rows downwards.
    int FirstRow, LastRow;
    int (*HexValue)(int x, int y);
    bool HexesDescend;
};

// Builds the expected table from a rule instead of from literals. With x + 2 * y running from 15
// down to 3, the first row holds just {3, 6}, index 51, and the second holds {2, 6} and {4, 5},
// indices 50 and 44.
std::vector<HexPatterns::Row> RowsLaidOut(const RowLayout& layout) {
    std::vector<HexPatterns::Row> rows;
    const int step = layout.FirstRow <= layout.LastRow ? 1 : -1;
    // The loop ends one step past LastRow so that LastRow gets its own row: 15 down to 3 stops at
    // 2 and gives 13 rows.
    for (int value = layout.FirstRow; value != layout.LastRow + step; value += step) {
        std::vector<HexCoords> hexes;
        for (const HexCoords hex : BitBoard::Valid)
            if (layout.RowValue(hex.x, hex.y) == value) hexes.push_back(hex);
        // Hexes of one row never tie on HexValue in the layouts used here, so the unstable sort
        // still has a single possible result.
        std::ranges::sort(hexes, [&](HexCoords a, HexCoords b) {
            const int left = layout.HexValue(a.x, a.y), right = layout.HexValue(b.x, b.y);
            return layout.HexesDescend ? left > right : left < right;
        });
        HexPatterns::Row row;
        for (const HexCoords hex : hexes)
            row.push_back(Board::CoordsToIdx(hex));
        rows.push_back(row);
    }
    return rows;
}

TEST(HexPatternsTest, EveryRowTableHoldsEachPlayableHexOnceInItsLineAndPlace) {
    const auto x = [](int x, int) { return x; };
    const auto y = [](int, int y) { return y; };
    const auto sum = [](int x, int y) { return x + y; };
    const auto xTwoY = [](int x, int y) { return x + 2 * y; };
    const auto yLessX = [](int x, int y) { return y - x; };
    const auto twoXY = [](int x, int y) { return 2 * x + y; };
    // Each line runs the way its direction points. Dir1 lowers y, so its columns list y
    // descending; Dir4 raises y, so the same columns list y ascending and come in the opposite
    // order.
    const RowLayout along[] = {{x, 0, 6, y, true},  {sum, 3, 9, x, false}, {y, 0, 6, x, false},
                               {x, 6, 0, y, false}, {sum, 3, 9, x, true},  {y, 0, 6, x, true}};
    // These rows follow each other in the direction of travel: for Dir1 a step lowers y by one and
    // so x + 2 * y by two, which is why the values fall from 15 to 3.
    const RowLayout across[] = {{xTwoY, 15, 3, x, false}, {yLessX, 6, -6, x, false}, {twoXY, 3, 15, y, false},
                                {xTwoY, 3, 15, y, false}, {yLessX, -6, 6, x, true},  {twoXY, 15, 3, y, true}};
    for (const Direction direction : AllDirections) {
        const auto expectRows = [&](std::span<const HexPatterns::Row> rows, const RowLayout& layout) {
            EXPECT_THAT(std::vector(rows.begin(), rows.end()), testing::ElementsAreArray(RowsLaidOut(layout)))
                << "direction " << static_cast<int>(direction);
        };
        expectRows(HexPatterns::RowsForDirection.Get(direction), along[static_cast<int>(direction)]);
        expectRows(HexPatterns::OrthogonalRowsForDirection.Get(direction), across[static_cast<int>(direction)]);
    }
    // Literal indices back up the generated tables, so a mistake in RowsLaidOut cannot go
    // unnoticed by agreeing with itself.
    const auto across1 = HexPatterns::OrthogonalRowsForDirection.Get(Direction::Dir1);
    EXPECT_THAT(std::vector(across1.begin(), across1.begin() + 4),
                ElementsAre(HexPatterns::Row{51}, HexPatterns::Row{50, 44}, HexPatterns::Row{49, 43, 37},
                            HexPatterns::Row{48, 42, 36, 30}));
    EXPECT_EQ(HexPatterns::OrthogonalRowsForDirection.Get(Direction::Dir3).front(), HexPatterns::Row{24});
    EXPECT_EQ(HexPatterns::OrthogonalRowsForDirection.Get(Direction::Dir3).back(), HexPatterns::Row{30});
}

TEST_F(BoardTest, LinesStopAtWhatTheyCannotCross) {
    BoardManager& board = State.BoardManager;
    board.Walkable.Clear(HexCoords{5, 3});
    Place(Db.Dummy, Two, {3, 3});

    // The walk leaves out its start, passes the unwalkable {5, 3} and ends at the board's edge,
    // short of the range of 5.
    EXPECT_EQ(Collect(Pattern::WalkExistingHexes({3, 3}, Dir3, 5, board)), (HexList{{4, 3}, {5, 3}, {6, 3}}));
    EXPECT_EQ(Collect(Pattern::WalkExistingHexes({3, 3}, Dir3, 2, board)), (HexList{{4, 3}, {5, 3}}));
    EXPECT_EQ(Collect(Pattern::WalkHexes({3, 3}, Dir3, 5, board)), (HexList{{4, 3}}));
    // With the last argument true, the pawn's hex {3, 3} is skipped but does not end the line; the
    // unwalkable {5, 3} does.
    EXPECT_EQ(LinePattern::Get(State, {1, 3}, Dir3, 9, true), (HexList{{2, 3}, {4, 3}}));
    EXPECT_THAT(LinePattern::Get(State, {5, 3}, Dir3, 9, false), IsEmpty());

    HexList star;
    Pattern::WalkAllDirectionsInto({3, 3}, board, star, 2);
    EXPECT_EQ(star, HexList(6, HexCoords{3, 3}));

    // Walkable is restored first, so the cleared Exists bit is the one thing left that can stop
    // the walk at {5, 3}.
    board.Walkable.Set(HexCoords{5, 3});
    board.Exists.Clear(HexCoords{5, 3});
    EXPECT_EQ(Collect(Pattern::WalkHexes({3, 3}, Dir3, 5, board)), (HexList{{4, 3}}))
        << "a walk onto hexes that can be walked on keeps to those that exist";
}

TEST_F(BoardTest, PatternsAroundAHexLeadWithItAndKeepToWalkableGroundInRingOrder) {
    BoardManager& board = State.BoardManager;
    board.Walkable.Clear(HexCoords{4, 2});
    board.Walkable.Clear(HexCoords{5, 3});
    Place(Db.Dummy, Two, {3, 3});
    Place(Db.Dummy, One, {2, 3});
    Place(Db.Dummy, Two, {3, 1});
    const AdjacentPattern adjacent(State);
    const NearbyPattern nearby(State);
    const Pattern& asPattern = nearby;

    // Neither the direction nor the range shapes them.
    for (const auto& [direction, range] : {std::pair{Direction::None, 0}, std::pair{Dir3, 9}}) {
        // The unwalkable {4, 2} is missing in both calls. The last argument decides about pawns:
        // false keeps the occupied {2, 3}, true drops it.
        EXPECT_EQ(adjacent.GetPatternFields({3, 3}, direction, range, false),
                  (HexList{{3, 3}, {3, 2}, {4, 3}, {3, 4}, {2, 4}, {2, 3}}));
        EXPECT_EQ(adjacent.GetPatternFields({3, 3}, direction, range, true),
                  (HexList{{3, 3}, {3, 2}, {4, 3}, {3, 4}, {2, 4}}))
            << "the start leads even with a pawn on it; a neighbour's pawn leaves its hex out";
    }
    EXPECT_EQ(asPattern.GetPatternFields({0, 3}, Dir1, 1, true),
              (HexList{{0, 3}, {1, 2}, {1, 3}, {0, 4}, {0, 5}, {1, 4}, {2, 2}, {2, 1}}))
        << "the near ring first, then the ring two steps out in its own order";
    // Four of the nineteen hexes within two steps are missing: {4, 2} and {5, 3} are not walkable,
    // {2, 3} and {3, 1} hold pawns.
    EXPECT_EQ(nearby.GetPatternFields({3, 3}, Direction::None, 0, true), (HexList{{3, 3},
                                                                                  {3, 2},
                                                                                  {4, 3},
                                                                                  {3, 4},
                                                                                  {2, 4},
                                                                                  {1, 5},
                                                                                  {2, 5},
                                                                                  {3, 5},
                                                                                  {4, 4},
                                                                                  {5, 2},
                                                                                  {5, 1},
                                                                                  {4, 1},
                                                                                  {2, 2},
                                                                                  {1, 3},
                                                                                  {1, 4}}));
}

TEST_F(BoardTest, SpawnerHexesOnlyExistAndOnlyTheIndexTestWantsAShapedHexWalkable) {
    static constexpr std::array spawners{HexCoords{6, 0}, HexCoords{3, 0}};
    const HexCoords spawner = spawners[1];
    // The assignment yields a reference to the board inside State, so what Shape does to State
    // afterwards is visible through it.
    BoardManager& board = State.BoardManager = BoardManager(Level->AllFields, spawners);
    Shape(One, {spawner});

    EXPECT_TRUE(board.FieldExists(spawner));
    EXPECT_FALSE((board.Walkable | board.Visible | board.AllowSpawn)[spawner]);
    // The handle is the position in the spawner list; the second entry is used so that a result of
    // 0 would fail.
    EXPECT_EQ(board.TryGetSpawner(spawner), SpawnerHandle{1});
    EXPECT_TRUE(board.IsShapedFor(spawner, One));
    // The overload taking an index also asks for walkable ground, so the two overloads disagree on
    // a spawner hex and cannot be swapped freely.
    EXPECT_FALSE(board.IsShapedFor(Board::CoordsToIdx(spawner), One));
}

TEST(BoardManagerTest, ABoardNothingHasFilledHasNoGroundOrShrineOfAnySide) {
    const BoardManager board;
    for (const HexCoords hex : BitBoard().Inverted()) {
        EXPECT_FALSE(board.IsShaped(hex)) << hex.x << "," << hex.y;
        EXPECT_FALSE(board.TryGetTotem(hex)) << hex.x << "," << hex.y;
    }
}

TEST(BoardManagerTest, EachHexFlagIsSetAndClearedOnItsOwnHexAlone) {
    using enum HexFlags;
    const HexCoords hex{3, 3}, beside{4, 3};
    for (const HexFlags flag : {CantBeShaped, Custom1, Custom2, Custom3, Custom4, Custom5}) {
        BoardManager board;
        // Custom5 is set along with the flag and then cleared, which must leave the flag itself
        // untouched. When the flag is Custom5, nothing remains.
        board.SetFlag(hex, flag | Custom5);
        board.ClearFlag(hex, Custom5);
        EXPECT_EQ(board.GetFlags(Board::CoordsToIdx(hex)), flag == Custom5 ? None : flag);
        EXPECT_EQ(board.GetFlags(Board::CoordsToIdx(beside)), None);
        board.SetFlag(hex, flag);
        EXPECT_TRUE(board.HasFlag(hex, flag));
        // A combined mask matches only if all its bits are set, so adding Custom1 succeeds just
        // for Custom1 itself.
        EXPECT_EQ(board.HasFlag(hex, flag | Custom1), flag == Custom1);
        EXPECT_FALSE(board.HasFlag(beside, flag));
        EXPECT_FALSE(board.HasFlag({-1, 3}, flag));
    }
}

TEST(BoardManagerTest, ACellHoldsAnySpecialHexUpToTheLastThatContentMayHave) {
    BoardManager board;
    // Id 0 is a real special hex and must stay distinct from a cell that has none.
    const SpecialHexId first(0), last(BoardManager::MaxSpecialHexes - 1);
    ASSERT_TRUE(board.SetSpecialHex(0, first));
    ASSERT_TRUE(board.SetSpecialHex(63, last));
    ASSERT_TRUE(board.SetSpecialHex(30, last));
    EXPECT_EQ(board.TryGetSpecialHex(0), first);
    EXPECT_EQ(board.TryGetSpecialHex(Board::IdxToCoords(63)), last);
    EXPECT_EQ(board.TryGetSpecialHex(1), std::nullopt);
    EXPECT_EQ(board.CountSpecialHexes(last), 2);
    // Asking for the invalid id must not count the empty cells.
    EXPECT_EQ(board.CountSpecialHexes(SpecialHexId::Invalid()), 0);

    const LogCapture log;
    // The first id beyond the limit is refused: the call returns false, logs one error and leaves
    // the earlier id in the cell.
    EXPECT_FALSE(board.SetSpecialHex(30, SpecialHexId(BoardManager::MaxSpecialHexes)));
    EXPECT_EQ(board.TryGetSpecialHex(30), last);
    EXPECT_THAT(log.Errors(), testing::SizeIs(1));
    ASSERT_TRUE(board.SetSpecialHex(30, std::nullopt));
    EXPECT_EQ(board.CountSpecialHexes(last), 1);
}

TEST_F(BoardTest, NewEnemiesFaceHumanPawnsAndAwayFromTheEdge) {
    const auto facing = [&](HexCoords hex) { return BoardManager::FindOptimalEnemyDirection(State, hex); };
    EXPECT_EQ(facing({3, 3}), Dir2);
    // From the corner {6, 0}, Dir5 steps to {5, 1}, towards the middle of the board.
    EXPECT_EQ(facing({6, 0}), Dir5);
    Pawn& hero = PlaceHero(One, {3, 6});
    EXPECT_EQ(facing({3, 3}), Dir4);
    hero.Place({2, 4});
    EXPECT_EQ(facing({3, 3}), Dir5);
}

TEST_F(BoardTest, WalksGoAroundWhatBlocksThem) {
    const auto walk = [&](PlayerId ignored) {
        return Pathfinding::WalkDistance(State.BoardManager, State.PawnsManager, HexCoords{2, 3}, {4, 3}, ignored);
    };
    Pawn& start = Place(Db.Soldier, Two, {2, 3});
    Pawn& between = Place(Db.Soldier, One, {3, 3});
    const Pawn& archer = Place(Db.Archer, One, {4, 3});

    // The pawn on {3, 3} forces a detour of three steps, for example {3, 2}, {4, 2}, {4, 3}.
    // Ignoring its side opens the straight way of two. The pawns on the start and the goal do not
    // block either way.
    EXPECT_EQ(walk(Invalid), 3);
    EXPECT_EQ(walk(Two), 3);
    EXPECT_EQ(walk(One), 2);
    const PawnDistanceUtil fromStart = State.Distance().FromPawn(start, Two);
    EXPECT_EQ(fromStart.ToPawn(archer), 3);
    EXPECT_EQ(State.Distance().FromPawn(start.Handle, One).ToPawn(archer), 2) << "the ignored side stands aside";
    EXPECT_EQ(fromStart.ToPawn(start), 0);
    start.Place({0, 3});
    EXPECT_EQ(fromStart.ToPawn(archer), 3) << "measured from where the pawn stood when asked";
    EXPECT_EQ(fromStart.ToPawn(start), 2);
    start.Place({2, 3});

    // An immobile pawn on {3, 3} no longer forces the detour, even though its side is not ignored.
    between.SetFlag(PawnFlags::Immobile);
    EXPECT_EQ(walk(Two), 2);
    between.SetFlag(PawnFlags::TempWasShooter);
    EXPECT_EQ(State.Distance().FromPawn(start, Two).ToClosestPlayerPawn(One), 1);
    // Both pawns of One count as shooters now, the flagged soldier and the archer, so there is
    // nobody to measure to.
    EXPECT_EQ(State.Distance().FromPawn(start, Two).ToClosestNonShooter(One), Pathfinding::Unreachable);
    EXPECT_EQ(State.Distance().FromPawn(start, Two).ToClosestPlayerPawn(Neutral), Pathfinding::Unreachable)
        << "a side with no pawn";
    State.BoardManager.Walkable = {};
    EXPECT_EQ(walk(One), Pathfinding::Unreachable);
}

// A mod's board may fill the grid's first and last columns; a row's end does not lead on to the next row's start.
TEST(PathfindingTest, AWalkNeverWrapsRoundARowsEnd) {
    // Indices 23 and 24 belong to {7, 2} and {0, 3}, and 24 and 31 to {0, 3} and {7, 3}. Steps
    // change an index by 1, 7 or 8, so bare index arithmetic would join these pairs across the
    // grid.
    const std::pair<HexCoords, HexCoords> across[] = {
        {{7, 2}, {0, 3}}, {{0, 3}, {7, 2}}, {{0, 3}, {7, 3}}, {{7, 3}, {0, 3}}};
    for (const auto& [from, to] : across) {
        const BitBoard both = BitBoard::Of({from, to});
        EXPECT_EQ(Pathfinding::WalkDistance(both, BitBoard(from), BitBoard(to)), Pathfinding::Unreachable)
            << from.x << "," << from.y << " to " << to.x << "," << to.y;
    }
    // The last column itself can be walked: 23 to 31 is a true step down.
    EXPECT_EQ(
        Pathfinding::WalkDistance(BitBoard::Of({{7, 2}, {7, 3}}), BitBoard(HexCoords{7, 2}), BitBoard(HexCoords{7, 3})),
        1);
}

TEST_F(BoardTest, ASpawnerScheduleRepeatsItsLastTwoRoundsUntilTheFog) {
    SpawnerSequences schedule{
        .FogSpawn = 17, .Spawners = {{}, {{{}, {UnitReference(Db.Archer, 1), 2}, {UnitReference(Db.Archer, 3), 0}}}}};
    // Each count equals its round, so a count read back tells which round was replayed.
    for (int round = 0; round < 14; ++round)
        schedule.Spawners[0].SpawnerEvents.push_back({UnitReference(Db.Soldier), round});
    const SpawnerSequencesInstance instance = schedule.ToInstance(Db.Skirmish.Get(), {});

    // Fourteen rounds are listed, 0 to 13. Round 14 replays 12 and round 15 replays 13, until fog
    // starts at round 17 with nothing to spawn.
    for (const auto& [round, count] : {std::pair{11, 11}, {12, 12}, {13, 13}, {14, 12}, {15, 13}, {17, 0}}) {
        EXPECT_EQ(instance.Get({0}, round).Count, count);
        EXPECT_EQ(instance.Get({0}, round).IsFog(), round >= 17);
    }
    EXPECT_EQ(instance.Get({1}, 1).Pawn, Db.Archer);
    EXPECT_EQ(instance.Get({1}, 1).Level, 1);
    const SpawnerSequencesInstance::Element idle = instance.Spawners[1].SpawnerEvents[2];
    EXPECT_EQ(idle.Pawn, PawnCardId());
    EXPECT_EQ(idle.Level, 3) << "An entry that spawns nothing keeps its level";
    EXPECT_EQ(idle.TurnsToFog, 15);
    // Just the listed rounds 12 and 13 are added up; their later repeats are not.
    EXPECT_EQ(instance.GetSpawnsLeft(12), 12 + 13);
    // A round past a spawner's own three entries and a spawner that is not in the schedule both
    // give an empty element without fog.
    for (const auto unlisted : {instance.Get({1}, 5), instance.Get({2}, 1)}) {
        EXPECT_EQ(unlisted.Count, 0);
        EXPECT_FALSE(unlisted.IsFog());
    }
}

TEST_F(BoardTest, ASpellInASpawnerScheduleSpawnsNothing) {
    const SpawnerSequences schedule{.Spawners = {{{{UnitReference(LeveledCardId{SpellCardId(0)}), 2}}}}};
    const LogCapture log;
    EXPECT_EQ(schedule.ToInstance(Db.Skirmish.Get(), {}).Get({0}, 0).Count, 0);
    EXPECT_TRUE(log.Contains("Spell card in spawner sequence"));
}

TEST_F(BoardTest, SpawnFieldsComeRingByRingInAnOrderFixedByTheRound) {
    const HexCoords corner{6, 0};
    const auto distances = [&](int minCount, BitBoard reserved) {
        std::vector<int> result;
        for (const HexCoords hex : Spawner::FindSpawnFields(State, corner, minCount, reserved))
            result.push_back(Distance(corner, hex));
        return result;
    };
    Place(Db.Dummy, One, {5, 0});
    EXPECT_THAT(distances(1, {}), ElementsAre(1, 1));
    // Rings are added whole until the minimum is met. With {5, 0} occupied and {6, 1} reserved,
    // the first ring yields one hex, so the five hexes at distance 2 all follow.
    EXPECT_THAT(distances(2, BitBoard(HexCoords{6, 1})), ElementsAre(1, 2, 2, 2, 2, 2));

    const HexList thisRound = Spawner::FindSpawnFields(State, corner, 20, {});
    // Drawing from the battle's random state must not reshuffle the fields; advancing the turn
    // counter below must.
    State.RandBool();
    EXPECT_EQ(Spawner::FindSpawnFields(State, corner, 20, {}), thisRound);
    State.TurnCounter.Increment();
    EXPECT_NE(Spawner::FindSpawnFields(State, corner, 20, {}), thisRound);
}

} // namespace
} // namespace veyrun
