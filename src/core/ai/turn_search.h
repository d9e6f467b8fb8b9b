#pragma once

#include "core/ai/ai_params.h"
#include "core/ai/board_evaluation.h"
#include "core/ai/move_generation.h"

#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <stop_token>

namespace veyrun {

/// Receives each move of a turn as it is chosen.
using MoveSink = std::function<void(const AIMove&)>;

namespace AIMoveSelection {

/// One scored candidate, named by its list and its place in it.
struct MoveChoice {
    MoveType Type = MoveType::None;
    int Idx = 0;
    /// The evaluation of the state after it.
    float Score = 0;

    float TotalScore() const { return Score; }
    /// The candidate as a record to replay; `None` gives `Noop`, and an unknown type an all-zero record.
    AIMove ToMove(const GeneratedMoves& possibleMoves) const;
    std::string ToString() const;

    bool operator==(const MoveChoice&) const = default;
};

using MoveChoices = std::vector<MoveChoice>;

} // namespace AIMoveSelection

/// Chooses the current player's whole turn, greedily: each step tries every single action, and every plan of one
/// pawn's moves and attack, on a copy of the state, plays the best and starts over. Among equal scores the first one
/// generated wins.
class AIPlayer {
public:
    /// The search plays on `state` itself.
    AIPlayer(BattleState& state, const SerializedAIParams& params, std::stop_token stop = {});
    virtual ~AIPlayer() = default;

    /// Ends with an `EndTurn`, which is not played on the state. A search that is stopped just returns.
    void ChooseMoves(const MoveSink& output);

    /// Scores each candidate of one list on its own copy of the state, appending a choice for each.
    void EvaluateMoves(const MoveList& moves, MoveType type, AIMoveSelection::MoveChoices& results) const;
    void EvaluateMove(int idx, const AIMove& move, MoveType type, AIMoveSelection::MoveChoices& results) const;

protected:
    virtual GeneratedMoves Candidates(BattleState& state) const;
    /// Whether `Candidates` would find anything.
    virtual bool HasCandidates(BattleState& state) const;
    virtual float Evaluate(const BattleState& state) const;

private:
    /// Actions to be played in order, and the score that they reach.
    struct Plan {
        float Score = -std::numeric_limits<float>::infinity();
        MoveList Moves{};

        /// Becomes `first` followed by `rest` if that scores strictly higher.
        void Consider(const AIMove& first, const Plan& rest);
    };

    /// Whether an exploration may play its last candidate on the state that it is given, which is a copy that nothing
    /// reads after it, instead of on a copy of that copy.
    enum class Spend : bool { No, Last };

    MoveList ChooseStep() const;
    float ScoreAfter(const BattleState& state, const AIMove& move) const;
    Plan ExploreMoveAttackCombos(const MoveList& moves, float scoreToBeat) const;
    Plan ExploreAttackOrMoveAttack(BattleState& state, const Pawn& pawn, float scoreToBeat, int maxDepth,
                                   Spend spend) const;
    Plan ExploreAttacks(BattleState& state, const Pawn& pawn, float scoreToBeat, Spend spend) const;
    void StraightenWalk(MoveList& plan) const;
    /// The score of the board after `attack`, on which the search plays nothing more.
    float ScoreAttack(const BattleState& state, const AIMove& attack) const;

    BattleState& _state;
    const BoardEvaluator _evaluate;
    const std::stop_token _stop;
    /// The attacks that an exploration weighs, refilled by each.
    mutable MoveList _attacks;
    /// The imprints of the last boards on which an attacker fell, and their scores.
    struct Fallen {
        std::vector<std::byte> Imprint;
        float Score = 0;
    };
    mutable std::array<Fallen, 2> _fallen;
    mutable std::size_t _nextFallen = 0;
};

/// The neutral side only walks and turns, for as long as that takes its pawns farther from the enemy.
namespace NeutralPlayer {

void ChooseMoves(BattleState& state, const NeutralAiRunAway& params, const MoveSink& output, std::stop_token stop = {});

/// Scores each move by the flight on its own copy of the state, appending a choice for each.
void EvaluateMoves(const BattleState& state, const NeutralAiRunAway& params, const MoveList& moves, MoveType type,
                   AIMoveSelection::MoveChoices& results, const std::stop_token& stop = {});

/// The first of the highest choices, if it scores strictly above `scoreToBeat`.
std::optional<AIMoveSelection::MoveChoice> TrySelectBestMove(const AIMoveSelection::MoveChoices& choices,
                                                             float scoreToBeat);

} // namespace NeutralPlayer

/// Chooses the turn of whichever computer side is to move, playing it on `state`, which is the search's own and is
/// marked as unseen.
void ChooseComputerMoves(BattleState& state, const AIConfig& config, const MoveSink& output, std::stop_token stop = {});

} // namespace veyrun
