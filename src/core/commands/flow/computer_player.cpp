/*
 * Plays the computer's turns through the AI runner. BeginTurn starts a job that looks for moves in
 * the background, TryExecuteNextMove takes them off its queue one by one and executes them on the
 * caller's state, and errors are read from the runner instead of the job.
 */
#include "core/commands/flow/computer_player.h"

#include "core/ai/ai_runner.h"
#include "core/data/map_gen_config.h"

namespace veyrun {
namespace {

class ThreadedComputerPlayer final : public IComputerPlayer {
public:
    void BeginTurn(const BattleState& state) override {
        _job = AIRunner::ExecuteAllAIMovesAsync(state, MapGenConfig::Load().AIParameters);
    }

    // In this order, so that a move queued between the two questions is not lost.
    bool IsTurnComplete() const override { return _job->IsCompleted() && !_job->HasMoves(); }

    std::optional<CommandList> TryExecuteNextMove(BattleState& state) override {
        const std::optional<AIMove> move = _job->TryDequeue();
        return move ? std::optional(move->Execute(state)) : std::nullopt;
    }

    std::optional<std::string> TakeError() override {
        return AIRunner::HasError() ? std::optional(AIRunner::GetError()) : std::nullopt;
    }

    void Stop() override { AIRunner::StopThread(); }

private:
    // Null until the first BeginTurn, which must therefore precede IsTurnComplete and
    // TryExecuteNextMove.
    std::shared_ptr<AIJob> _job;
};

} // namespace

std::unique_ptr<IComputerPlayer> MakeThreadedComputerPlayer() {
    return std::make_unique<ThreadedComputerPlayer>();
}

} // namespace veyrun
