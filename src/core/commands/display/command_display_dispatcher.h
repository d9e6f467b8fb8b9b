#pragma once

/// Plays what has happened to the displayed state, in order, at the pace of the animations.

#include "core/commands/display/presenter_managers.h"
#include "core/commands/game_command.h"
#include "core/util/frame_task.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace veyrun {

/// Starts each executed command's visuals and moves on once it reports them complete. Lists handed over meanwhile wait
/// their turn, also those that a presentation step dispatches.
class CommandDisplayDispatcher {
public:
    /// Takes the scene whose views every presentation step is handed; before the first list is dispatched.
    void Init(IBattleScene& scene) { _presenters = PresenterManagers(scene); }

    /// Takes a list executed on the displayed state, and keeps that state alive until the list has been played.
    void Dispatch(CommandList commands);
    void ExecuteAndDispatch(BattleState& state);
    /// `Dispatch`, then waits frame by frame until nothing is being played: also the lists that were waiting already
    /// and those that join meanwhile. Its owner steps it after the dispatcher's `Update`.
    FrameTask DispatchAsync(CommandList commands);
    /// Executes the state's queue, and waits as `DispatchAsync` does for what was executed.
    FrameTask ExecuteAndDispatchAsync(BattleState& state);

    /// To be called once per frame.
    void Update();

    bool IsIdle() const { return _levels.empty() && _awaitingQueues.empty(); }

    /// Drops the waiting lists and the rest of the list being played. Inside a transaction that is the transaction's
    /// list only: the enclosing list plays on.
    void StopDispatch();

    /// Whether commands are begun without waiting for each other. On at first, so that the opening board appears at
    /// once.
    void SetDontWait(bool value) { _dontWaitMode = value; }
    /// In this mode a command is polled only once, so it must not leave a lasting change of the views for later.
    bool DontWait() const { return _dontWaitMode; }

private:
    struct ExecutedList {
        std::shared_ptr<BattleState> State;
        CommandList Commands;
    };

    /// The list being played, or one of the transactions open inside it.
    struct Level {
        CommandList* Commands;
        std::size_t Next = 0;
    };

    IGameCommand* TakeNextCommand();

    PresenterManagers _presenters;
    ExecutedList _active;
    std::vector<Level> _levels;
    std::deque<ExecutedList> _awaitingQueues;
    /// Begun, and not yet complete.
    IGameCommand* _current = nullptr;
    /// `_current` was the first command begun of the list being played.
    bool _opensList = false;
    bool _dontWaitMode = true;
    bool _updating = false;
};

} // namespace veyrun
