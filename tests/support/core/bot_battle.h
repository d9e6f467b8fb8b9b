#pragma once

#include "core/commands/display/presenters.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace veyrun {

class BattleContext;
class BattleState;

struct BotBattleReport {
    /// As the battle ended.
    std::shared_ptr<BattleState> State;
    /// What the victory screen was handed.
    BattleRewards Rewards;
    /// Broken invariants, views that differ from the state, turns without end, and turns whose replay differed from
    /// their search.
    std::vector<std::string> Faults;
    /// The processor time that the search took for each turn of the enemy.
    std::vector<float> EnemyTurnMilliseconds;
    /// The ids of the cards and skills played, and of the units and keywords that stood on the board.
    std::set<std::string> Used;
};

/// Plays a whole battle without a screen, the bot against the AI, auditing the state after every action. It stops at
/// the first fault, or undecided after `maxRounds`. Reporting the outcome to the context is left to the caller.
BotBattleReport PlayBotBattle(std::shared_ptr<BattleContext> context, int maxRounds = 40);

} // namespace veyrun
