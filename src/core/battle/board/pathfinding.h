#pragma once

#include "core/battle/board/bit_board.h"
#include "core/battle/pawns/pawn_flags.h"
#include "core/battle/sides.h"

#include <limits>

namespace veyrun {

class BattleState;
class BoardManager;
class Pawn;
struct PawnHandle;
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

/// Walking distances from the hex where a pawn stood when this was made, around the blockers that
/// `Pathfinding::Passable` finds then: the ignored side's pawns do not block.
class PawnDistanceUtil {
public:
    PawnDistanceUtil(const BattleState& state, HexCoords from, PlayerId ignorePlayer);

    int ToPawn(const Pawn& pawn) const;
    /// To the nearest pawn of `player` on the board.
    int ToClosestPlayerPawn(PlayerId player) const;
    /// The same, leaving out pawns flagged `TempWasShooter`.
    int ToClosestNonShooter(PlayerId player) const;

private:
    int ToClosest(PlayerId player, PawnFlags excluded) const;

    const BattleState* _state;
    HexCoords _from;
    /// What the walk may cross, with the ignored side's pawns not blocking.
    BitBoard _passable;
};

/// The battle state's view for walking distances between its pawns.
class DistanceUtils {
public:
    explicit DistanceUtils(const BattleState& state) : _state(&state) {}

    PawnDistanceUtil FromPawn(PawnHandle pawn, PlayerId ignorePlayer) const;
    PawnDistanceUtil FromPawn(const Pawn& pawn, PlayerId ignorePlayer) const;

private:
    const BattleState* _state;
};

} // namespace veyrun
