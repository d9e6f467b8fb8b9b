#pragma once

#include "core/ai/ai_params.h"
#include "core/battle/sides.h"

#include <memory>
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

/// Scores the states of one search as `EvaluateBoard` does, to the last bit. Between evaluations it keeps the parts of
/// each pawn's score that depend only on what stands near it, and finds them again while that stays the same. Only
/// on the thread that made it, whose room it shares with the evaluators made there after it.
class BoardEvaluator {
public:
    BoardEvaluator(const AIWeights& weights, TurnGoals goals);
    ~BoardEvaluator();
    BoardEvaluator(BoardEvaluator&&) noexcept = default;

    float operator()(const BattleState& state) const;
    const TurnGoals& Goals() const { return _goals; }

private:
    struct Memo;

    AIWeights _weights;
    TurnGoals _goals;
    std::unique_ptr<Memo> _memo;
};

/// How well the neutral pawns have fled from the enemy and scattered.
float EvaluateRunAway(const BattleState& state, const NeutralAiRunAway& params);

} // namespace veyrun
