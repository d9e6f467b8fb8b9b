#pragma once

#include "core/ai/ai_move.h"

#include <vector>

namespace veyrun {

using MoveList = std::vector<AIMove>;

/// What the side to move can do. The order within each list breaks the search's ties.
struct GeneratedMoves {
    MoveList Moves;
    MoveList Attacks;
    MoveList Spawns;
    MoveList AttackCards;
    MoveList DirCards;
    MoveList HeroSkills;

    /// Room for the usual number of each kind of action on a board of `pawns`; the walks are reserved as they are
    /// listed.
    void Reserve(std::size_t pawns);
    bool IsEmpty() const;
    /// Files an action under its type.
    void Add(AIMove move);
    /// The list of a candidate type, or null for `None`, `EndTurn` and unknown types.
    const MoveList* ListOf(MoveType type) const;
    MoveList* ListOf(MoveType type);
};

/// Lists the legal actions of a computer side. None of this changes the state.
namespace MoveGeneration {

/// Nothing once the battle is over. While a `ForceCast` spell is in hand and some spell can be cast, spells alone;
/// `CastAfterMove` spells only once the hero can neither move nor attack.
GeneratedMoves GeneratePossibleMoves(BattleState& state);

/// Whether the current player can do anything at all, spells held back or not. False once the battle is over.
bool ValidMovesExist(BattleState& state);

/// Walks and turns, without the one that would leave a pawn as it stands.
MoveList GenerateMoves(BattleState& state, const Player& player);
void GenerateMovesForPawn(BattleState& state, const Pawn& pawn, MoveList& result);
void GenerateAttacksFor(BattleState& state, const Pawn& attacker, MoveList& result);

} // namespace MoveGeneration

} // namespace veyrun
