#pragma once

#include "core/battle/board/bit_board.h"
#include "core/battle/pawns/pawn_flags.h"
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

/// Walking distances between pawns, around the blockers that `Pathfinding::Passable` finds when this is made.
class PawnDistanceUtil {
public:
    PawnDistanceUtil(const BattleState& state, PlayerId ignorePlayer);

    int ToClosestPlayerPawn(const Pawn& from, PlayerId player) const;
    int ToClosestNonShooter(const Pawn& from, PlayerId player) const;

private:
    int ToClosest(const Pawn& from, PlayerId player, PawnFlags excluded) const;

    const BattleState& _state;
    BitBoard _passable;
};

} // namespace veyrun
