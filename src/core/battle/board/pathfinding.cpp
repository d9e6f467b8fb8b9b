/*
 * Measures walks by flood fill on bit boards: the reached hexes grow by one ring a step until they
 * touch the target. `Passable` first reduces the board and its pawns to one mask.
 * `PawnDistanceUtil` keeps the mask from its construction for all its answers but reads target
 * pawns when asked, so one made before a pawn moved still sees the old blockers.
 */
#include "core/battle/board/pathfinding.h"

#include "core/battle/battle_state.h"

namespace veyrun {

BitBoard Pathfinding::Passable(const BoardManager& board, const PawnsManager& pawns, PlayerId ignored) {
    BitBoard passable = board.Walkable;
    for (const Pawn* pawn : pawns.Pawns())
        if (ignored == PlayerId::Invalid || (pawn->Owner != ignored && pawn->PossibleToMoveByOwner()))
            passable.Clear(pawn->Coordinates);
    return passable;
}

int Pathfinding::WalkDistance(BitBoard passable, BitBoard start, BitBoard end) {
    // A pawn standing on an end hex would otherwise keep the fill out of it. Opening several end
    // hexes makes no shortcut, since the first one touched ends the search.
    const BitBoard allowed = passable | start | end;
    BitBoard reached = start;
    for (int steps = 0; steps <= MaxSteps; ++steps) {
        if (reached.Compare(end)) return steps;
        const BitBoard before = reached;
        reached.Expand(allowed);
        // A fill that has stopped growing is walled in, so further steps cannot reach anything
        // new.
        if (reached == before) break;
    }
    return Unreachable;
}

int Pathfinding::WalkDistance(const BoardManager& board, const PawnsManager& pawns, BitBoard start, BitBoard end,
                              PlayerId ignored) {
    return WalkDistance(Passable(board, pawns, ignored), start, end);
}

int Pathfinding::WalkDistance(const BoardManager& board, const PawnsManager& pawns, HexCoords start, HexCoords end,
                              PlayerId ignored) {
    return WalkDistance(board, pawns, BitBoard(start), BitBoard(end), ignored);
}

PawnDistanceUtil::PawnDistanceUtil(const BattleState& state, HexCoords from, PlayerId ignorePlayer)
    : _state(&state), _from(from),
      _passable(Pathfinding::Passable(state.BoardManager, state.PawnsManager, ignorePlayer)) {}

int PawnDistanceUtil::ToPawn(const Pawn& pawn) const {
    return Pathfinding::WalkDistance(_passable, BitBoard(_from), BitBoard(pawn.Coordinates));
}

int PawnDistanceUtil::ToClosestPlayerPawn(PlayerId player) const {
    return ToClosest(player, PawnFlags::None);
}

int PawnDistanceUtil::ToClosestNonShooter(PlayerId player) const {
    return ToClosest(player, PawnFlags::TempWasShooter);
}

int PawnDistanceUtil::ToClosest(PlayerId player, PawnFlags excluded) const {
    // One fill towards all the targets together finds the nearest, where separate distances would
    // need a fill for each pawn.
    BitBoard targets;
    for (const PawnHandle handle : _state->GetPlayer(player).Pawns)
        if (const Pawn& pawn = *_state->FindPawn(handle.Id); !pawn.HasFlagAny(excluded)) targets.Set(pawn.Coordinates);
    return Pathfinding::WalkDistance(_passable, BitBoard(_from), targets);
}

PawnDistanceUtil DistanceUtils::FromPawn(PawnHandle pawn, PlayerId ignorePlayer) const {
    return FromPawn(*pawn.Get(*_state), ignorePlayer);
}

PawnDistanceUtil DistanceUtils::FromPawn(const Pawn& pawn, PlayerId ignorePlayer) const {
    return PawnDistanceUtil(*_state, pawn.Coordinates, ignorePlayer);
}

} // namespace veyrun
