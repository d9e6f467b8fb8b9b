#pragma once

#include "core/ai/ai_params.h"
#include "core/battle/sides.h"

#include <vector>

// Turns a battle state into one number. Terms as small as 1e-4 decide between moves, so the order of the additions is
// part of how the AI plays.

namespace veyrun {

/// A pawn that the searching side wants dead, as it was when the turn began.
struct KillGoal {
    float Weight = 0;
    int PawnIdx = 0;
    float InitialMaxHp = 0;
    float InitialHp = 0;
};

/// What one side is after during one turn.
struct TurnGoals {
    PlayerId Side = PlayerId::Two;
    std::vector<KillGoal> Kills;
    /// Added to the worth of each hex that the side has shaped.
    float OwnHexBonus = 0;

    /// For the current player: every opposing pawn, and the neutral ones that the level's goals name.
    static TurnGoals Create(const BattleState& state, const SerializedAIParams& params);
};

inline constexpr float WinningScore = 1e9f;

/// How good the state is for the side whose turn it is; a finished battle scores plus or minus `WinningScore`.
float EvaluateBoard(const BattleState& state, const AIWeights& weights, const TurnGoals& goals);

/// How well the neutral pawns have fled from the enemy and scattered.
float EvaluateRunAway(const BattleState& state, const NeutralAiRunAway& params);

} // namespace veyrun
