/*
 * Checks the hex arithmetic under the board: sets of hexes, directions between hexes, the wedge a
 * direction covers and the match with world positions. Some tests use literal hexes, while others
 * recompute the answer from a simple rule and compare it over many hexes or steps. Both kinds
 * matter, since the literals settle ties and edges that a reader can verify by hand.
 */
#include "core/battle/board/bit_board.h"
#include "core/battle/board/board_region.h"
#include "core/battle/board/terrain_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace veyrun {
namespace {

TEST(BitBoard, ExpandingReachesExactlyThePlayableNeighbours) {
    for (const HexCoords centre : BitBoard::Valid) {
        // The playable board is the hexagon of radius 3 around {3, 3}.
        EXPECT_LE(Distance(centre, {3, 3}), 3);
        BitBoard grown(centre);
        grown.Expand(BitBoard::Valid);
        // The complement of an empty set is the whole grid, so hexes outside the playable area are
        // checked for leaks too.
        for (const HexCoords hex : ~BitBoard())
            EXPECT_EQ(grown[hex], BitBoard::Valid[hex] && Distance(hex, centre) <= 1);
    }
}

TEST(BitBoard, AHexOffTheGridIsNeverAMember) {
    // {8, 0} and {0, 8} are one step past the grid. Neither building a set from such a hex nor
    // inverting a set may make it a member.
    for (const HexCoords hex : {OffBoard, HexCoords{8, 0}, HexCoords{0, 8}}) {
        EXPECT_TRUE(BitBoard(hex).IsEmpty());
        EXPECT_FALSE((~BitBoard())[hex]);
    }
}

TEST(BoardRegion, KeepsItsNameAndHexesAsGiven) {
    const BoardRegion region("ridge", {{4, 3}, {3, 3}, {4, 3}});
    EXPECT_EQ(region.Id, "ridge");
    EXPECT_EQ(region.Fields, (std::vector<HexCoords>{{4, 3}, {3, 3}, {4, 3}}))
        << "a list, not a set: order and repeats stay";
}

TEST(Hex, DirectionsBetweenHexes) {
    EXPECT_EQ(GetEDirectionBetweenCoordinates({3, 3}, {3, 0}), Direction::Dir1);
    // The step {2, -1} lies exactly between Dir2 and Dir3, and the earlier direction wins. The
    // function returning an offset settles the same step as {1, 0}, so the two are not
    // interchangeable.
    EXPECT_EQ(GetEDirectionBetweenCoordinates({3, 3}, {5, 2}), Direction::Dir2);
    EXPECT_EQ(GetEDirectionBetweenCoordinates({3, 3}, {4, 4}), Direction::Dir3);
    EXPECT_EQ(GetEDirectionBetweenCoordinates({3, 3}, {3, 3}), Direction::None);
    EXPECT_EQ(GetDirectionBetweenCoordinates({3, 3}, {5, 2}), (HexCoords{1, 0}));
    EXPECT_EQ(GetDirectionFromOffset({1, 1}), Direction::None);
    for (int x = -2; x <= 2; ++x)
        for (int y = -2; y <= 2; ++y) {
            // A step that is not found gives the index past the last offset, which has to be the
            // value of None.
            const auto step = std::ranges::find(DirectionOffsets, HexCoords{x, y});
            EXPECT_EQ(GetDirectionFromOffset({x, y}), Direction(step - DirectionOffsets.begin())) << x << ", " << y;
        }
    EXPECT_EQ(TryParseDirection("DIR4"), Direction::Dir4);
    EXPECT_EQ(Opposite(Direction::None), Direction::Dir1);
}

TEST(Hex, TheWedgeOfADirectionLeavesOutItsBoundary) {
    BitBoard inside;
    for (const HexCoords hex : BitBoard::Valid)
        if (MatchDirection({3, 3}, hex, Direction::Dir3).first) inside.Set(hex);
    // {4, 2} and {5, 1} lie on the edge of the wedge, as do {3, 4} and {3, 5}, and are left out.
    EXPECT_EQ(inside, BitBoard::Of({{4, 3}, {5, 2}, {5, 3}, {6, 1}, {6, 2}, {6, 3}, {4, 4}, {5, 4}, {4, 5}}));
}

/// Every pair of grid hexes, a pawn off the board, and steps longer than any on the board answer as the rule says: the
/// direction whose line at the step's reach misses it least, and the wedge where both of a direction's cube axes agree.
TEST(Hex, DirectionsAndWedgesHoldForEveryStep) {
    std::vector<HexCoords> hexes{OffBoard, {-9, 4}, {12, -3}};
    for (const HexCoords hex : ~BitBoard())
        hexes.push_back(hex);
    for (const HexCoords from : hexes)
        for (const HexCoords to : hexes) {
            const HexCoords delta = to - from;
            const int reach = std::max(std::abs(delta.x), std::abs(delta.y));
            Direction best = Direction::None;
            int bestError = 0;
            for (const Direction direction : AllDirections) {
                // For the step {3, -1} the reach is 3: Dir2 would end at {3, -3} and miss by 2,
                // Dir3 at {3, 0} and miss by 1, so Dir3 is chosen.
                const int error = std::abs(ToOffset(direction).x * reach - delta.x) +
                                  std::abs(ToOffset(direction).y * reach - delta.y);
                // The strict comparison keeps the earlier direction on a tie, and a step of zero
                // length leaves None.
                if (reach > 0 && (best == Direction::None || error < bestError)) {
                    best = direction;
                    bestError = error;
                }
            }
            ASSERT_EQ(GetEDirectionBetweenCoordinates(from, to), best)
                << from.x << "," << from.y << " " << to.x << "," << to.y;

            const CubeCoords cube = AxialToCube(delta);
            for (const Direction direction : {Direction::Dir1, Direction::Dir2, Direction::Dir3, Direction::Dir4,
                                              Direction::Dir5, Direction::Dir6, Direction::None}) {
                const CubeCoords facing = AxialToCube(ToOffset(direction));
                int agreeing = 0;
                for (size_t axis = 0; axis < 3; ++axis)
                    agreeing += cube[axis] * facing[axis] > 0;
                const auto [inside, distance] = MatchDirection(from, to, direction);
                ASSERT_EQ(inside, agreeing == 2) << from.x << "," << from.y << " " << to.x << "," << to.y;
                // The distance is filled in even when the hex lies outside the wedge.
                ASSERT_EQ(distance, float(Distance(from, to)));
            }
        }
}

TEST(TerrainData, WorldDirectionsAgreeWithHexPositions) {
    for (const Direction direction : AllDirections) {
        // The position is compared without subtracting that of {3, 3}, so this hex has to sit at
        // the world origin in x and z.
        const Vector3 position = TerrainData::GetFieldPosition(GetFieldInDirection({3, 3}, direction));
        EXPECT_NEAR(position.x, ToWorldDirection3D(direction).x * TerrainData::DistanceX, 1e-3);
        EXPECT_NEAR(position.z, ToWorldDirection3D(direction).z * TerrainData::DistanceX, 1e-3);
    }
}

} // namespace
} // namespace veyrun
