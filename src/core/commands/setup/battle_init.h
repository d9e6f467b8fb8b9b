#pragma once

/// Builds the first state of a battle, and the board that the start of the match places on it.

#include <memory>

namespace veyrun {

class BattleState;
class CommandContext;
struct BattleDescriptor;
struct InitLevelData;

namespace BattleInit {

/// The hexes, the players with their shuffled decks and the human's first hand, the objectives, rules and
/// enhancements; nothing stands on the board yet. Empties the move log.
std::shared_ptr<BattleState> CreateBattle(const BattleDescriptor& descriptor,
                                          std::shared_ptr<const InitLevelData> levelData);

/// Schedules, in this order, the shaped hexes, special hexes, shrines, units and lumi objects of the state's level.
void SpawnInitialObjects(BattleState& state, CommandContext& ctx);

} // namespace BattleInit
} // namespace veyrun
