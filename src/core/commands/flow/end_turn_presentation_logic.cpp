#include "core/commands/flow/end_turn_presentation_logic.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/commands/display/command_display_dispatcher.h"
#include "core/commands/display/presenter_managers.h"
#include "core/commands/flow/computer_player.h"
#include "core/commands/flow/game_manager.h"
#include "core/data/game_constants.h"

#include <exception>

namespace veyrun {

void EndTurnPresentationLogic::EndTurn() {
    const std::shared_ptr<BattleState> state = BattleState::DisplayedState();
    if (_running || !state) {
        return;
    }
    // Raised before the round starts, since a step that the round shows at once may end the turn again.
    _running = true;
    _state = state;
    _round = Play(*state);
    if (_round.Done()) {
        Finish();
    }
}

void EndTurnPresentationLogic::Update() {
    if (!_running) {
        return;
    }
    const std::shared_ptr<BattleState> state = _state.lock();
    if (!state || !state->IsDisplayed()) {
        Abandon();
    } else if (_round.Step()) {
        Finish();
    }
}

// The state is taken by reference: `Update` abandons the round before a step once the state is no longer displayed.
FrameTask EndTurnPresentationLogic::Play(BattleState& state) {
    _presenters.UI().DisableButtons();
    CommandList humanEnd = state.Actions().EndTurn();
    FrameTask shown = _presenters.CmdDispatch().DispatchAsync(std::move(humanEnd));
    co_await shown;
    if (GameManager::DEBUG_AI_DISABLED) {
        co_return;
    }
    // The end of each turn chooses who plays next; the human's turn ends the round.
    while (state.CurrentPlayerId() != PlayerId::One) {
        FrameTask side = PlaySide(state);
        co_await side;
        FrameTask pending = _presenters.CmdDispatch().ExecuteAndDispatchAsync(state);
        co_await pending;
        if (state.GameFinished) {
            co_return;
        }
    }
}

FrameTask EndTurnPresentationLogic::PlaySide(BattleState& state) {
    _computer.BeginTurn(state);
    _sideRunning = true;
    // The limit runs from the start of the side's thinking, and is looked at only while no move is waiting.
    const float jobStartTime = _presenters.Clock().RealTime();
    while (!_computer.IsTurnComplete()) {
        // Once the battle is over, the moves still to come are taken on a copy: on the battle itself they would play
        // behind the end screen and change it after its results were settled.
        if (state.GameFinished) {
            const std::shared_ptr<BattleState> discarded = state.Copy();
            if (_computer.TryExecuteNextMove(*discarded)) continue;
        } else if (std::optional<CommandList> executed = _computer.TryExecuteNextMove(state)) {
            FrameTask shown = _presenters.CmdDispatch().DispatchAsync(std::move(*executed));
            co_await shown;
            continue;
        }
        std::optional<std::string> error = _computer.TakeError();
        if (!error && _presenters.Clock().RealTime() - jobStartTime > Config::AITimeoutSeconds) {
            error = "AI Time out";
        }
        if (error) {
            LogError("{}", *error);
            _computer.Stop();
            _sideRunning = false;
            // A decided battle takes no further turn: it would start the human's next turn behind the end screen.
            if (!state.GameFinished) {
                CommandList sideEnd = state.Actions().EndTurn();
                FrameTask ended = _presenters.CmdDispatch().DispatchAsync(std::move(sideEnd));
                co_await ended;
            }
            co_return;
        }
        co_await WaitFrame{};
    }
    _sideRunning = false;
}

void EndTurnPresentationLogic::Finish() {
    const std::exception_ptr failure = _round.Failure();
    Abandon();
    if (!failure) {
        return;
    }
    // A round that raised ends there, its computer side stopped; the dispatcher plays on the step that raised.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& raised) {
        LogError("Task failed: {}", raised.what());
    }
}

void EndTurnPresentationLogic::Abandon() {
    if (_sideRunning) {
        _computer.Stop();
    }
    _sideRunning = false;
    _round = {};
    _running = false;
}

} // namespace veyrun
