#pragma once

#include "core/run/rules/run_flow.h"

/// What the end of a battle gives to the run.
namespace veyrun {

class BattleState;
struct BattleResults;

/// The lumi for winning the current node's battle; none for a battle that an event started.
int RollVictoryLumi(const RoguelikeRunState& run, const BattleDescriptor& battle);

BattleResults CollectBattleResults(const BattleState& state, int lumiChange, std::vector<int> achievementCounters);

/// The player's cards that the battle exhausted, in deck order.
std::vector<CardId> LostCards(const BattleState& state);

} // namespace veyrun
