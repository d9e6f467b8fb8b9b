#include "core/ai/turn_search.h"

#include "base/log.h"
#include "core/ai/ai_runner.h"
#include "core/battle/battle_state.h"
#include "core/util/arrays.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <optional>

namespace veyrun {
namespace {

/// Built with `VEYRUN_LOG_AI` defined, the search logs each single action that it chooses.
#ifdef VEYRUN_LOG_AI
constexpr bool LogAI = true;
#else
constexpr bool LogAI = false;
#endif

constexpr std::string_view MoveTypeNames[] = {"None",       "Move",    "Attack",  "Spawn",
                                              "AttackCard", "DirCard", "EndTurn", "HeroSkill"};

/// Plays `move` on a copy of `state`, made in `copy`, and returns the copy; or, where the state is `spent` and nothing
/// reads it afterwards, plays it on the state itself as it would be played on a copy of it.
BattleState& PlayOnCopy(BattleState& state, const AIMove& move, bool spent,
                        std::optional<BattleState::ScratchCopy>& copy) {
    // A copy starts with no reward for the spells cast before it; what else it would not take over (the queue, the
    // listeners of the screen, a boss's push of the action) is empty or reset at the end of every action.
    if (spent) state.AIScoreTracker = {};
    BattleState& after = spent ? state : *copy.emplace(state);
    move.Execute(after);
    return after;
}

} // namespace

void AIPlayer::Plan::Consider(const AIMove& first, const Plan& rest) {
    if (!(rest.Score > Score)) return;
    Score = rest.Score;
    Moves.assign(1, first);
    Append(Moves, rest.Moves);
}

AIMove AIMoveSelection::MoveChoice::ToMove(const GeneratedMoves& possibleMoves) const {
    if (Type == MoveType::None) return AIMove::Noop();
    if (Type == MoveType::EndTurn) return AIMove::EndTurn();
    if (const MoveList* list = possibleMoves.ListOf(Type)) return list->at(Idx);
    LogError("Invalid move type {}", static_cast<int>(Type));
    return {};
}

std::string AIMoveSelection::MoveChoice::ToString() const {
    const auto type = static_cast<std::size_t>(Type);
    return type < std::size(MoveTypeNames) ? fmt::format("{}[{}] : {}", MoveTypeNames[type], Idx, Score)
                                           : fmt::format("{}[{}] : {}", type, Idx, Score);
}

AIPlayer::AIPlayer(BattleState& state, const SerializedAIParams& params, std::stop_token stop)
    : _state(state), _evaluate(params.Params, TurnGoals::Create(state, params)), _stop(std::move(stop)) {}

GeneratedMoves AIPlayer::Candidates(BattleState& state) const {
    return MoveGeneration::GeneratePossibleMoves(state);
}

float AIPlayer::Evaluate(const BattleState& state) const {
    return _evaluate(state);
}

bool AIPlayer::HasCandidates(BattleState& state) const {
    return MoveGeneration::ValidMovesExist(state);
}

void AIPlayer::ChooseMoves(const MoveSink& output) {
    while (!_stop.stop_requested() && HasCandidates(_state)) {
        const MoveList step = ChooseStep();
        if (step.empty()) break;
        for (const AIMove& move : step) {
            // A straightened walk is not quite the one that was scored, and may have ended differently.
            if (_state.GameFinished || !move.PawnsExistIn(_state)) break;
            output(move);
            move.Execute(_state);
        }
    }
    if (!_stop.stop_requested()) output(AIMove::EndTurn());
}

void AIPlayer::EvaluateMoves(const MoveList& moves, MoveType type, AIMoveSelection::MoveChoices& results) const {
    for (int idx = 0; idx < Count(moves) && !_stop.stop_requested(); ++idx)
        EvaluateMove(idx, moves[idx], type, results);
}

void AIPlayer::EvaluateMove(int idx, const AIMove& move, MoveType type, AIMoveSelection::MoveChoices& results) const {
    results.push_back({type, idx, ScoreAfter(_state, move)});
}

/// What to play next; nothing ends the turn.
MoveList AIPlayer::ChooseStep() const {
    using AIMoveSelection::MoveChoice;
    const GeneratedMoves candidates = Candidates(_state);
    AIMoveSelection::MoveChoices results;
    for (const MoveType type :
         {MoveType::Attack, MoveType::Spawn, MoveType::AttackCard, MoveType::DirCard, MoveType::HeroSkill})
        EvaluateMoves(*candidates.ListOf(type), type, results);
    if (_stop.stop_requested()) return {};

    // Strictly higher only, so that of equal scores the first one generated stays.
    const auto bestOf = [&](auto&& eligible) {
        const MoveChoice* best = nullptr;
        for (const MoveChoice& choice : results)
            if (eligible(choice) && choice.Score > (best ? best->Score : -std::numeric_limits<float>::infinity()))
                best = &choice;
        return best;
    };
    const MoveChoice* best = bestOf([](const MoveChoice&) { return true; });
    // An enemy that has a blow to strike strikes it, even at a loss.
    const MoveChoice* aggressive = bestOf(
        [](const MoveChoice& choice) { return choice.Type != MoveType::Spawn && choice.Type != MoveType::HeroSkill; });
    const float bestScore = best ? best->Score : -std::numeric_limits<float>::infinity();

    // A plan only has to beat the other choices, so pawns spend their moves even when standing still scores higher.
    if (Plan combo = ExploreMoveAttackCombos(candidates.Moves, bestScore); !combo.Moves.empty()) {
        StraightenWalk(combo.Moves);
        return combo.Moves;
    }
    const MoveChoice* chosen = Evaluate(_state) < bestScore ? best : aggressive;
    if (!chosen) return {};
    if constexpr (LogAI)
        LogInfo("{}: {}", chosen->ToString(), AIRunner::PrintMoveSelection(candidates, *chosen, _state));
    return {chosen->ToMove(candidates)};
}

float AIPlayer::ScoreAfter(const BattleState& state, const AIMove& move) const {
    const BattleState::ScratchCopy copy(state);
    move.Execute(*copy);
    return Evaluate(*copy);
}

/// The best plan that starts with a move; empty unless it beats `scoreToBeat`.
AIPlayer::Plan AIPlayer::ExploreMoveAttackCombos(const MoveList& moves, float scoreToBeat) const {
    Plan best{scoreToBeat};
    for (const AIMove& move : moves) {
        if (_stop.stop_requested()) break;
        const BattleState::ScratchCopy copy(_state);
        move.Execute(*copy);
        best.Consider(move, {Evaluate(*copy)});

        const Pawn* moved = copy->FindPawn(move.Arg1);
        if (!moved) continue;
        // Of the six ways to arrive on a hex, only the one that keeps the facing is tried with further moves.
        const bool keepsFacing = move.Target().Direction == _state.FindPawn(move.Arg1)->Direction;
        best.Consider(move, keepsFacing ? ExploreAttackOrMoveAttack(*copy, *moved, best.Score, 1, Spend::Last)
                                        : ExploreAttacks(*copy, *moved, best.Score, Spend::Last));
    }
    return best;
}

AIPlayer::Plan AIPlayer::ExploreAttackOrMoveAttack(BattleState& state, const Pawn& pawn, float scoreToBeat,
                                                   int maxDepth, Spend spend) const {
    // The moves are listed first, so that the attacks may spend the state where there are none.
    MoveList moves;
    MoveGeneration::GenerateMovesForPawn(state, pawn, moves);
    Plan best = ExploreAttacks(state, pawn, scoreToBeat, moves.empty() ? spend : Spend::No);
    for (const AIMove& move : moves) {
        if (_stop.stop_requested()) break;
        std::optional<BattleState::ScratchCopy> copy;
        BattleState& after = PlayOnCopy(state, move, spend == Spend::Last && &move == &moves.back(), copy);
        best.Consider(move, {Evaluate(after)});
        if (const Pawn* moved = after.FindPawn(move.Arg1); moved && maxDepth > 0)
            best.Consider(move, ExploreAttackOrMoveAttack(after, *moved, scoreToBeat, maxDepth - 1, Spend::Last));
    }
    return best;
}

AIPlayer::Plan AIPlayer::ExploreAttacks(BattleState& state, const Pawn& pawn, float scoreToBeat, Spend spend) const {
    // One list serves every exploration of the search: each is done with it before the next begins.
    _attacks.clear();
    MoveGeneration::GenerateAttacksFor(state, pawn, _attacks);
    Plan best{scoreToBeat};
    for (const AIMove& attack : _attacks) {
        std::optional<BattleState::ScratchCopy> copy;
        const BattleState& after = PlayOnCopy(state, attack, spend == Spend::Last && &attack == &_attacks.back(), copy);
        best.Consider(attack, {ScoreAttack(after, attack)});
    }
    return best;
}

float AIPlayer::ScoreAttack(const BattleState& state, const AIMove& attack) const {
    if (state.FindPawn(attack.Arg1)) return Evaluate(state);
    // An attacker that falls to the answer often leaves the same board whichever way it faced on the hex that it
    // walked to, and the copies that the walks are played on are written over the same few state objects in turn.
    // The scoring may refresh the state's table of who stands where, so the board is imprinted before it is scored.
    for (Fallen& fallen : _fallen)
        if (state.MatchesImprint(fallen.Imprint)) {
            assert(std::bit_cast<std::uint32_t>(Evaluate(state)) == std::bit_cast<std::uint32_t>(fallen.Score) &&
                   "a board imprinted as another scores what the other scored");
            return fallen.Score;
        }
    Fallen& fallen = _fallen[_nextFallen];
    _nextFallen = (_nextFallen + 1) % _fallen.size();
    state.Imprint(fallen.Imprint);
    fallen.Score = Evaluate(state);
    return fallen.Score;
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
        const MoveList moves = MoveGeneration::GenerateMoves(state, state.CurrentPlayer());
        if (moves.empty()) break;
        AIMoveSelection::MoveChoices results;
        EvaluateMoves(state, params, moves, MoveType::Move, results, stop);
        if (stop.stop_requested()) return;
        const std::optional<AIMoveSelection::MoveChoice> best = TrySelectBestMove(results, score);
        if (!best) break;
        const AIMove& move = moves[static_cast<std::size_t>(best->Idx)];
        output(move);
        score = best->Score;
        move.Execute(state);
    }
    if (!stop.stop_requested()) output(AIMove::EndTurn());
}

void NeutralPlayer::EvaluateMoves(const BattleState& state, const NeutralAiRunAway& params, const MoveList& moves,
                                  MoveType type, AIMoveSelection::MoveChoices& results, const std::stop_token& stop) {
    for (int idx = 0; idx < Count(moves) && !stop.stop_requested(); ++idx) {
        const BattleState::ScratchCopy copy(state);
        moves[static_cast<std::size_t>(idx)].Execute(*copy);
        results.push_back({type, idx, EvaluateRunAway(*copy, params)});
    }
}

std::optional<AIMoveSelection::MoveChoice> NeutralPlayer::TrySelectBestMove(const AIMoveSelection::MoveChoices& choices,
                                                                            float scoreToBeat) {
    const AIMoveSelection::MoveChoice* best = nullptr;
    for (const AIMoveSelection::MoveChoice& choice : choices)
        if (!best || choice.Score > best->Score) best = &choice;
    if (!best || !(best->Score > scoreToBeat)) return std::nullopt;
    return *best;
}

void ChooseComputerMoves(BattleState& state, const AIConfig& config, const MoveSink& output, std::stop_token stop) {
    // The computer thinks on a state of its own, which nobody shows: the moves are shown when the displayed state
    // plays them.
    state.Unseen = true;
    if (state.CurrentPlayerId() != PlayerId::Neutral)
        AIPlayer(state, config.Enemy, std::move(stop)).ChooseMoves(output);
    else if (config.Neutral)
        NeutralPlayer::ChooseMoves(state, *config.Neutral, output, std::move(stop));
    else
        output(AIMove::EndTurn());
}

} // namespace veyrun
