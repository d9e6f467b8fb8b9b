#include "core/commands/flow/end_turn_presentation_logic.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/commands/display/command_display_dispatcher.h"
#include "core/commands/display/presenter_managers.h"
#include "core/commands/flow/computer_player.h"
#include "core/commands/flow/game_manager.h"
#include "core/data/game_constants.h"

namespace veyrun {

void EndTurnPresentationLogic::EndTurn() {
    const std::shared_ptr<BattleState> state = BattleState::DisplayedState();
    if (IsRunning() || !state) {
        return;
    }
    _presenters.UI().DisableButtons();
    _state = state;
    _stage = Stage::ChooseSide;
    _presenters.CmdDispatch().Dispatch(state->Actions().EndTurn());
}

void EndTurnPresentationLogic::Update() {
    while (IsRunning()) {
        const std::shared_ptr<BattleState> state = _state.lock();
        if (!state || !state->IsDisplayed()) {
            Abandon();
        } else if (!_presenters.CmdDispatch().IsIdle() || !Advance(*state)) {
            return;
        }
    }
}

bool EndTurnPresentationLogic::Advance(BattleState& state) {
    switch (_stage) {
    case Stage::ChooseSide:
        if (GameManager::DEBUG_AI_DISABLED || state.CurrentPlayerId() == PlayerId::One) {
            _stage = Stage::Idle;
        } else {
            _computer.BeginTurn(state);
            _jobStartTime = _presenters.Clock().RealTime();
            _stage = Stage::PlayMoves;
        }
        return true;
    case Stage::PlayMoves: return PlayNextMove(state);
    case Stage::FinishSide:
        _stage = Stage::SideShown;
        _presenters.CmdDispatch().ExecuteAndDispatch(state);
        return true;
    case Stage::SideShown: _stage = state.GameFinished ? Stage::Idle : Stage::ChooseSide; return true;
    case Stage::Idle: break;
    }
    return false;
}

bool EndTurnPresentationLogic::PlayNextMove(BattleState& state) {
    if (_computer.IsTurnComplete()) {
        _stage = Stage::FinishSide;
        return true;
    }
    // Once the battle is over, the moves still to come are taken on a copy: on the battle itself they would play
    // behind the end screen and change it after its results were settled.
    if (state.GameFinished) {
        const std::shared_ptr<BattleState> discarded = state.Copy();
        if (_computer.TryExecuteNextMove(*discarded)) return true;
    } else if (std::optional<CommandList> executed = _computer.TryExecuteNextMove(state)) {
        _presenters.CmdDispatch().Dispatch(std::move(*executed));
        return true;
    }
    if (const std::optional<std::string> error = _computer.TakeError()) {
        GiveUpTurn(state, *error);
    } else if (_presenters.Clock().RealTime() - _jobStartTime > Config::AITimeoutSeconds) {
        GiveUpTurn(state, "AI Time out");
    } else {
        return false;
    }
    return true;
}

void EndTurnPresentationLogic::GiveUpTurn(BattleState& state, std::string_view reason) {
    LogError("{}", reason);
    _computer.Stop();
    _stage = Stage::FinishSide;
    // A decided battle takes no further turn: it would start the human's next turn behind the end screen.
    if (!state.GameFinished) _presenters.CmdDispatch().Dispatch(state.Actions().EndTurn());
}

void EndTurnPresentationLogic::Abandon() {
    if (_stage == Stage::PlayMoves) {
        _computer.Stop();
    }
    _stage = Stage::Idle;
}

} // namespace veyrun
