#pragma once

#include "core/battle/board/hex.h"
#include "core/commands/game_command.h"

// Small rules that the commands apply to pawns: the end-of-turn tick, embers, guards and the living flame.

namespace veyrun {

class Pawn;
class Player;

namespace ModifierSystem {

/// Schedules the end-of-turn tick of regeneration and poison for each pawn of `currentPlayer`.
void ApplyRegen(const Player& currentPlayer, CommandContext& ctx, IGameCommand& schedulingCommand);

} // namespace ModifierSystem

namespace EmbersSystem {

/// An enemy pawn destroys the embers on its hex; any other collects them for the human player's hero.
void ConsumeEmbers(BattleState& state, Pawn& pawn, CommandContext& ctx);

} // namespace EmbersSystem

namespace KeywordInfluenceSystem {

/// The pawn that takes an attack aimed at `defender`: the first guard that covers its hex, else `defender`.
[[nodiscard]] Pawn& OnAttack(const Pawn& attacker, Pawn& defender, BattleState& state);

} // namespace KeywordInfluenceSystem

namespace LFlame {

/// Appends the commands that shape a hex for the current player and burn every pawn connected to it.
void DoLFlame(BattleState& state, HexCoords coords, CommandList& outCmds);

} // namespace LFlame

} // namespace veyrun
