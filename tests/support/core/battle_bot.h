#pragma once

#include "core/ai/move_generation.h"

#include <array>

/// Plays player `One` with the enemy's search, but only what a player's hand could do: every move passes
/// `PlayerChecks`. Unlike the enemy it plays its commander, aims its skills and looks after its hero.
namespace veyrun::BattleBot {

/// Gives back the opening cards that are too dear for the first turns.
std::array<bool, 4> ChooseMulligan(const BattleState& state);

/// The current player's whole turn, ending with `EndTurn`, to be executed in order on `state`.
MoveList PlanTurn(const BattleState& state);

/// Everything that the current player may do, ending the turn aside.
GeneratedMoves LegalMoves(BattleState& state);

} // namespace veyrun::BattleBot
