#include "core/ai/turn_search.h"

#include "core/battle/battle_state.h"
#include "core/util/arrays.h"

#include <algorithm>

namespace veyrun {

void AIPlayer::Plan::Consider(const AIMove& first, const Plan& rest) {
    if (!(rest.Score > Score)) return;
    Score = rest.Score;
    Moves.assign(1, first);
    Append(Moves, rest.Moves);
}

AIPlayer::AIPlayer(BattleState& state, const SerializedAIParams& params, std::stop_token stop)
    : _state(state), _weights(params.Params), _goals(TurnGoals::Create(state, params)), _stop(std::move(stop)) {}

GeneratedMoves AIPlayer::Candidates(BattleState& state) const {
    return MoveGeneration::GeneratePossibleMoves(state);
}

float AIPlayer::Evaluate(const BattleState& state) const {
    return EvaluateBoard(state, _weights, _goals);
}

void AIPlayer::ChooseMoves(const MoveSink& output) {
    for (MoveList step = ChooseStep(); !step.empty() && !_stop.stop_requested(); step = ChooseStep()) {
        for (const AIMove& move : step) {
            // A straightened walk is not quite the one that was scored, and may have ended differently.
            if (_state.GameFinished || !move.PawnsExistIn(_state)) break;
            output(move);
            move.Execute(_state);
        }
    }
    if (!_stop.stop_requested()) output(AIMove::EndTurn());
}

/// What to play next; nothing ends the turn.
MoveList AIPlayer::ChooseStep() const {
    const GeneratedMoves candidates = Candidates(_state);
    Plan best;
    Plan aggressive;
    for (const MoveList* list : {&candidates.Attacks, &candidates.Spawns, &candidates.AttackCards, &candidates.DirCards,
                                 &candidates.HeroSkills}) {
        for (const AIMove& action : *list) {
            if (_stop.stop_requested()) return {};
            const Plan outcome{ScoreAfter(_state, action)};
            best.Consider(action, outcome);
            if (action.Type != MoveType::Spawn && action.Type != MoveType::HeroSkill)
                aggressive.Consider(action, outcome);
        }
    }

    // A plan only has to beat the other choices, so pawns spend their moves even when standing still scores higher.
    if (Plan combo = ExploreMoveAttackCombos(candidates.Moves, best.Score); !combo.Moves.empty()) {
        StraightenWalk(combo.Moves);
        return combo.Moves;
    }
    // An enemy that has a blow to strike strikes it, even at a loss.
    return Evaluate(_state) < best.Score ? best.Moves : aggressive.Moves;
}

float AIPlayer::ScoreAfter(const BattleState& state, const AIMove& move) const {
    BattleState copy(state);
    move.Execute(copy);
    return Evaluate(copy);
}

/// The best plan that starts with a move; empty unless it beats `scoreToBeat`.
AIPlayer::Plan AIPlayer::ExploreMoveAttackCombos(const MoveList& moves, float scoreToBeat) const {
    Plan best{scoreToBeat};
    for (const AIMove& move : moves) {
        if (_stop.stop_requested()) break;
        BattleState copy(_state);
        move.Execute(copy);
        best.Consider(move, {Evaluate(copy)});

        const Pawn* moved = copy.FindPawn(move.Arg1);
        if (!moved) continue;
        // Of the six ways to arrive on a hex, only the one that keeps the facing is tried with further moves.
        const bool keepsFacing = move.Target().Direction == _state.FindPawn(move.Arg1)->Direction;
        best.Consider(move, keepsFacing ? ExploreAttackOrMoveAttack(copy, *moved, best.Score, 1)
                                        : ExploreAttacks(copy, *moved, best.Score));
    }
    return best;
}

AIPlayer::Plan AIPlayer::ExploreAttackOrMoveAttack(BattleState& state, const Pawn& pawn, float scoreToBeat,
                                                   int maxDepth) const {
    Plan best = ExploreAttacks(state, pawn, scoreToBeat);
    MoveList moves;
    MoveGeneration::GenerateMovesForPawn(state, pawn, moves);
    for (const AIMove& move : moves) {
        if (_stop.stop_requested()) break;
        BattleState copy(state);
        move.Execute(copy);
        best.Consider(move, {Evaluate(copy)});
        if (const Pawn* moved = copy.FindPawn(move.Arg1); moved && maxDepth > 0)
            best.Consider(move, ExploreAttackOrMoveAttack(copy, *moved, scoreToBeat, maxDepth - 1));
    }
    return best;
}

AIPlayer::Plan AIPlayer::ExploreAttacks(BattleState& state, const Pawn& pawn, float scoreToBeat) const {
    MoveList attacks;
    MoveGeneration::GenerateAttacksFor(state, pawn, attacks);
    Plan best{scoreToBeat};
    for (const AIMove& attack : attacks)
        best.Consider(attack, {ScoreAfter(state, attack)});
    return best;
}

/// A pawn that takes several steps turns on the last one only.
void AIPlayer::StraightenWalk(MoveList& plan) const {
    const auto steps = std::ranges::count(plan, MoveType::Move, &AIMove::Type);
    const Pawn& pawn = *_state.FindPawn(plan.front().Arg1);
    for (int i = 0; i + 1 < steps; ++i)
        plan[i] = AIMove::Move(pawn, {plan[i].Target().Coords, pawn.Direction});
}

void NeutralPlayer::ChooseMoves(BattleState& state, const NeutralAiRunAway& params, const MoveSink& output,
                                std::stop_token stop) {
    float score = EvaluateRunAway(state, params);
    while (!state.GameFinished) {
        std::optional<AIMove> best;
        for (const AIMove& move : MoveGeneration::GenerateMoves(state, state.CurrentPlayer())) {
            if (stop.stop_requested()) return;
            BattleState copy(state);
            move.Execute(copy);
            if (const float after = EvaluateRunAway(copy, params); after > score) {
                score = after;
                best = move;
            }
        }
        if (!best) break;
        output(*best);
        best->Execute(state);
    }
    if (!stop.stop_requested()) output(AIMove::EndTurn());
}

void ChooseComputerMoves(BattleState& state, const AIConfig& config, const MoveSink& output, std::stop_token stop) {
    if (state.CurrentPlayerId() != PlayerId::Neutral)
        AIPlayer(state, config.Enemy, std::move(stop)).ChooseMoves(output);
    else if (config.Neutral)
        NeutralPlayer::ChooseMoves(state, *config.Neutral, output, std::move(stop));
    else
        output(AIMove::EndTurn());
}

} // namespace veyrun
