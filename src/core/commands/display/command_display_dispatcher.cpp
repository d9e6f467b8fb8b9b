#include "core/commands/display/command_display_dispatcher.h"

#include "core/battle/battle_state.h"
#include "core/commands/command_queue.h"

#include <utility>

namespace veyrun {
namespace {

/// Holds a flag up for a scope, also when a presentation step throws.
class RaisedFlag {
public:
    explicit RaisedFlag(bool& flag) : _flag(flag) { _flag = true; }
    RaisedFlag(const RaisedFlag&) = delete;
    RaisedFlag& operator=(const RaisedFlag&) = delete;
    ~RaisedFlag() { _flag = false; }

private:
    bool& _flag;
};

} // namespace

void CommandDisplayDispatcher::Dispatch(CommandList commands) {
    if (commands.empty()) {
        return;
    }
    const bool wasIdle = IsIdle();
    _awaitingQueues.push_back({BattleState::DisplayedState(), std::move(commands)});
    if (wasIdle) {
        Update();
    }
}

void CommandDisplayDispatcher::ExecuteAndDispatch(BattleState& state) {
    Dispatch(state.CommandQueue.Execute(state));
}

FrameTask CommandDisplayDispatcher::DispatchAsync(CommandList commands) {
    Dispatch(std::move(commands));
    co_await WaitUntil([this] { return IsIdle(); });
}

FrameTask CommandDisplayDispatcher::ExecuteAndDispatchAsync(BattleState& state) {
    return DispatchAsync(state.CommandQueue.Execute(state));
}

void CommandDisplayDispatcher::Update() {
    if (_updating) {
        return;
    }
    const RaisedFlag updating(_updating);
    while (true) {
        // In no-wait mode a command is still polled once, right after it begins, since polling advances the visuals of
        // some; the one that opens a list is not.
        const bool poll = _current && (!_dontWaitMode || !_opensList);
        if (poll && !_current->EffectsCompleted(_presenters) && !_dontWaitMode) {
            return;
        }
        _opensList = false;
        _current = TakeNextCommand();
        if (!_current) {
            return;
        }
        _current->BeginEffects(_presenters);
    }
}

void CommandDisplayDispatcher::StopDispatch() {
    // The list itself stays until the next one is taken: the caller may be one of its commands.
    _awaitingQueues.clear();
    _current = nullptr;
    if (!_levels.empty()) {
        _levels.pop_back();
    }
}

IGameCommand* CommandDisplayDispatcher::TakeNextCommand() {
    while (!IsIdle()) {
        if (_levels.empty()) {
            _active = std::move(_awaitingQueues.front());
            _awaitingQueues.pop_front();
            _levels.push_back({&_active.Commands});
            _opensList = true;
        }
        Level& level = _levels.back();
        if (level.Next == level.Commands->size()) {
            _levels.pop_back();
            continue;
        }
        IGameCommand& command = *(*level.Commands)[level.Next++];
        TransactionCommand* transaction = command.AsTransaction();
        if (!transaction) {
            return &command;
        }
        _levels.push_back({&transaction->Commands});
    }
    _active = {};
    return nullptr;
}

} // namespace veyrun
