#include "core/ai/ai_runner.h"

#include "core/ai/turn_search.h"
#include "core/battle/battle_state.h"
#include "core/util/arrays.h"

#include <condition_variable>
#include <thread>
#include <utility>

namespace veyrun {
namespace {

/// The thread on which the computer thinks. Destroying it stops the search in hand and waits for the thread to end.
class Worker {
public:
    struct Turn {
        std::shared_ptr<BattleState> State;
        AIConfig Config;
        std::shared_ptr<AIJob> Job;
    };

    /// Replaces a turn that has not been started yet.
    void Post(Turn turn) {
        const std::scoped_lock lock(_mutex);
        _posted = std::move(turn);
        _wake.notify_all();
    }

    void WaitUntilIdle() {
        std::unique_lock lock(_mutex);
        _wake.wait(lock, [this] { return _ended || (_waiting && !_posted); });
    }

    bool HasError() {
        const std::scoped_lock lock(_mutex);
        return _error.has_value();
    }

    std::string TakeError() {
        const std::scoped_lock lock(_mutex);
        return std::exchange(_error, std::nullopt).value_or("");
    }

private:
    void Run(const std::stop_token& stop) {
        try {
            while (const std::optional<Turn> turn = WaitForTurn(stop))
                ChooseComputerMoves(
                    *turn->State, turn->Config, [&](const AIMove& move) { turn->Job->Enqueue(move); }, stop);
        } catch (const std::exception& error) {
            const std::scoped_lock lock(_mutex);
            _error = std::string(error.what()) + '\n';
            _ended = true;
            _wake.notify_all();
        }
    }

    std::optional<Turn> WaitForTurn(const std::stop_token& stop) {
        std::unique_lock lock(_mutex);
        _waiting = true;
        _wake.notify_all();
        _wake.wait(lock, stop, [this] { return _posted.has_value(); });
        _waiting = false;
        return stop.stop_requested() ? std::nullopt : std::exchange(_posted, std::nullopt);
    }

    std::mutex _mutex;
    std::condition_variable_any _wake;
    std::optional<Turn> _posted;
    std::optional<std::string> _error;
    bool _waiting = false;
    bool _ended = false;
    /// Last, so that it starts after the other members exist and ends before they go.
    std::jthread _thread{[this](const std::stop_token& stop) { Run(stop); }};
};

/// Made on first use, after the database, so that at exit the thread ends before the database goes.
std::optional<Worker>& TheWorker() {
    static std::optional<Worker> worker;
    return worker;
}

} // namespace

std::optional<AIMove> AIJob::TryDequeue() {
    const std::scoped_lock lock(_mutex);
    if (_moves.empty()) return std::nullopt;
    AIMove move = std::move(_moves.front());
    _moves.pop_front();
    return move;
}

bool AIJob::HasMoves() const {
    const std::scoped_lock lock(_mutex);
    return !_moves.empty();
}

bool AIJob::IsCompleted() const {
    const std::scoped_lock lock(_mutex);
    return _completed;
}

void AIJob::Enqueue(AIMove move) {
    const std::scoped_lock lock(_mutex);
    _completed = move.Type == MoveType::EndTurn;
    _moves.push_back(std::move(move));
}

std::shared_ptr<AIJob> AIRunner::ExecuteAllAIMovesAsync(const BattleState& state, const AIConfig& config) {
    auto job = std::make_shared<AIJob>();
    if (state.CurrentPlayerId() == PlayerId::Neutral && !config.Neutral) {
        job->Enqueue(AIMove::EndTurn());
        return job;
    }
    if (!TheWorker()) TheWorker().emplace();
    // Copied here rather than by the worker, so that the caller may go on changing its state at once: otherwise the
    // two threads would meet on it until the worker had woken up and taken its copy.
    TheWorker()->Post({state.Copy(), config, job});
    return job;
}

void AIRunner::WaitUntilIdle() {
    if (TheWorker()) TheWorker()->WaitUntilIdle();
}

bool AIRunner::HasError() {
    return TheWorker() && TheWorker()->HasError();
}

std::string AIRunner::GetError() {
    return TheWorker() ? TheWorker()->TakeError() : "";
}

std::string AIRunner::PrintMoveSelection(const GeneratedMoves& moves, const AIMoveSelection::MoveChoice& selected,
                                         const BattleState& state) {
    if (selected.Type == MoveType::EndTurn) return "End turn";
    const MoveList* list = moves.ListOf(selected.Type);
    return list && IsValidIndex(*list, selected.Idx) ? (*list)[selected.Idx].Print(state) : "Error";
}

void AIRunner::StopThread() {
    TheWorker().reset();
}

} // namespace veyrun
