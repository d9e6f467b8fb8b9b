#pragma once

#include "core/battle/board/bit_board.h"
#include "core/battle/sides.h"

#include <limits>

namespace veyrun {

class BoardManager;
class Pawn;
class PawnsManager;

/// Walking distances, found by growing the reachable set one ring at a time.
namespace Pathfinding {

inline constexpr int MaxSteps = 19;
/// The distance to what cannot be reached in `MaxSteps`.
inline constexpr int Unreachable = std::numeric_limits<int>::max();

/// The hexes that a walk may cross. With `ignored` as `Invalid` every pawn blocks; otherwise neither that side's pawns
/// nor those that their owner cannot move do.
BitBoard Passable(const BoardManager& board, const PawnsManager& pawns, PlayerId ignored);

/// Steps from `start` to the nearest hex of `end`. Both count as passable whatever stands there.
int WalkDistance(BitBoard passable, BitBoard start, BitBoard end);
int WalkDistance(const BoardManager& board, const PawnsManager& pawns, BitBoard start, BitBoard end, PlayerId ignored);
/// A hex off the grid is unreachable.
int WalkDistance(const BoardManager& board, const PawnsManager& pawns, HexCoords start, HexCoords end,
                 PlayerId ignored);

} // namespace Pathfinding

/// Walking distances from the hex on which a pawn stands.
class PawnDistanceUtil {
public:
    PawnDistanceUtil(const Pawn& from, PlayerId ignorePlayer);

    int ToPawn(const Pawn& pawn) const;
    int ToClosestPlayerPawn(PlayerId player) const;
    int ToClosestNonShooter(PlayerId player) const;

private:
    int ToClosest(PlayerId player, bool includeShooters) const;

    const BattleState& _state;
    HexCoords _from;
    PlayerId _ignorePlayer;
};

} // namespace veyrun
