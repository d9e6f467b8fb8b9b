#pragma once

#include "core/ai/ai_move.h"
#include "core/ai/ai_params.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace veyrun {

struct GeneratedMoves;
namespace AIMoveSelection {
struct MoveChoice;
}

/// The moves of one computer turn, streamed from the worker thread to whoever posted the turn.
class AIJob {
public:
    /// The next move to replay, if one is waiting.
    std::optional<AIMove> TryDequeue();
    bool HasMoves() const;
    /// True once the turn's last move, its one `EndTurn`, has been queued. A failed or stopped job never completes.
    bool IsCompleted() const;

    /// An `EndTurn` completes the job.
    void Enqueue(AIMove move);

private:
    mutable std::mutex _mutex;
    std::deque<AIMove> _moves;
    bool _completed = false;
};

/// Plays the computer sides on one worker thread, so that the screen keeps moving while they think. These functions
/// are for the main thread.
namespace AIRunner {

/// Posts the current player's turn and returns at once. The search works on a copy of `state` taken here.
std::shared_ptr<AIJob> ExecuteAllAIMovesAsync(const BattleState& state, const AIConfig& config);

/// Returns once every move of the posted turn has been queued, or the worker has failed.
void WaitUntilIdle();

/// An error ends the worker: no further job runs until `StopThread`.
bool HasError();
/// The error's text. Reading it clears it.
std::string GetError();

/// For debugging: the chosen candidate's text, "End turn" for the end of the turn and "Error" for anything else.
/// `state` is the one that the candidates were generated on.
std::string PrintMoveSelection(const GeneratedMoves& moves, const AIMoveSelection::MoveChoice& selected,
                               const BattleState& state);

/// Abandons the job in hand and waits for the worker to end. The next post starts a new one.
void StopThread();

} // namespace AIRunner

} // namespace veyrun
