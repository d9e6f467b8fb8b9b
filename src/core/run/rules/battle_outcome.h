#pragma once

#include "core/run/rules/run_flow.h"

/// What the end of a battle gives to the run.
namespace veyrun {

class BattleContext;
class BattleState;
struct BattleRewards;

/// What the end-of-battle screen shows. Outside a run, and in the tutorial, there is nothing but the outcome.
struct BattleSummary {
    bool InRun = false;
    int LumiBefore = 0;
    int VictoryLumi = 0;
    int RewardLumi = 0;
    int FoundLumi = 0;
    /// The player's cards that the battle exhausted, in deck order.
    std::vector<CardId> LostCards;
    /// For a victory.
    std::optional<ExperienceGain> Experience;
};

/// The lumi for winning the current node's battle; none for a battle that an event started.
int RollVictoryLumi(const RoguelikeRunState& run, const BattleDescriptor& battle);

// These hand the results to the run and the profile at once, before the player has seen them.
BattleSummary ConcludeVictory(BattleContext& context, const BattleState& state, const BattleRewards& rewards,
                              std::span<const int> achievementCounters);
BattleSummary ConcludeDefeat(BattleContext& context, const BattleState& state);

} // namespace veyrun
