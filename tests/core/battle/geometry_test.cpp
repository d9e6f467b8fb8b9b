#include "core/battle/board/bit_board.h"
#include "core/battle/board/terrain_data.h"

#include <gtest/gtest.h>

namespace veyrun {
namespace {

TEST(BitBoard, ExpandingReachesExactlyThePlayableNeighbours) {
    for (const HexCoords centre : BitBoard::Valid) {
        EXPECT_LE(Distance(centre, {3, 3}), 3);
        BitBoard grown(centre);
        grown.Expand(BitBoard::Valid);
        for (const HexCoords hex : ~BitBoard())
            EXPECT_EQ(grown[hex], BitBoard::Valid[hex] && Distance(hex, centre) <= 1);
    }
}

TEST(BitBoard, AHexOffTheGridIsNeverAMember) {
    for (const HexCoords hex : {OffBoard, HexCoords{8, 0}, HexCoords{0, 8}}) {
        EXPECT_TRUE(BitBoard(hex).IsEmpty());
        EXPECT_FALSE((~BitBoard())[hex]);
    }
}

TEST(Hex, DirectionsBetweenHexes) {
    EXPECT_EQ(GetEDirectionBetweenCoordinates({3, 3}, {3, 0}), Direction::Dir1);
    EXPECT_EQ(GetEDirectionBetweenCoordinates({3, 3}, {5, 2}), Direction::Dir2);
    EXPECT_EQ(GetEDirectionBetweenCoordinates({3, 3}, {4, 4}), Direction::Dir3);
    EXPECT_EQ(GetEDirectionBetweenCoordinates({3, 3}, {3, 3}), Direction::None);
    EXPECT_EQ(GetDirectionBetweenCoordinates({3, 3}, {5, 2}), (HexCoords{1, 0}));
    EXPECT_EQ(GetDirectionFromOffset({1, 1}), Direction::None);
    EXPECT_EQ(TryParseDirection("DIR4"), Direction::Dir4);
    EXPECT_EQ(Opposite(Direction::None), Direction::Dir1);
}

TEST(Hex, TheWedgeOfADirectionLeavesOutItsBoundary) {
    BitBoard inside;
    for (const HexCoords hex : BitBoard::Valid)
        if (MatchDirection({3, 3}, hex, Direction::Dir3).first) inside.Set(hex);
    EXPECT_EQ(inside, BitBoard::Of({{4, 3}, {5, 2}, {5, 3}, {6, 1}, {6, 2}, {6, 3}, {4, 4}, {5, 4}, {4, 5}}));
}

TEST(TerrainData, WorldDirectionsAgreeWithHexPositions) {
    for (const Direction direction : AllDirections) {
        const Vector3 position = TerrainData::GetFieldPosition(GetFieldInDirection({3, 3}, direction));
        EXPECT_NEAR(position.x, ToWorldDirection3D(direction).x * TerrainData::DistanceX, 1e-3);
        EXPECT_NEAR(position.z, ToWorldDirection3D(direction).z * TerrainData::DistanceX, 1e-3);
    }
}

} // namespace
} // namespace veyrun
