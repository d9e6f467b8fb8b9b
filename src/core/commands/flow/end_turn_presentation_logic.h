#pragma once

/// Plays the rest of the round once the human has ended the turn.

#include "core/commands/game_command.h"
#include "core/util/frame_task.h"

#include <memory>
#include <string_view>

namespace veyrun {

class IComputerPlayer;

/// Lets the computer play each of its sides in turn, showing every move before taking the next, until the human is to
/// move again or the battle is over. An AI that fails or stalls has its turn ended for it.
class EndTurnPresentationLogic {
public:
    EndTurnPresentationLogic(PresenterManagers& presenters, IComputerPlayer& computer)
        : _presenters(presenters), _computer(computer) {}
    EndTurnPresentationLogic(const EndTurnPresentationLogic&) = delete;
    EndTurnPresentationLogic& operator=(const EndTurnPresentationLogic&) = delete;
    ~EndTurnPresentationLogic() { Abandon(); }

    /// Ends the human's turn and returns at once. Ignored while a round is already being played.
    void EndTurn();
    /// To be called once per frame, after the dispatcher.
    void Update();

    bool IsRunning() const { return _running; }

private:
    /// The round, from the human's end of turn on.
    FrameTask Play(BattleState& state);
    /// One computer side's turn, shown move by move.
    FrameTask PlaySide(BattleState& state);
    void Finish();
    void Abandon();

    PresenterManagers& _presenters;
    IComputerPlayer& _computer;
    /// The state that was displayed when the round began; the round ends if another is.
    std::weak_ptr<BattleState> _state;
    FrameTask _round;
    bool _running = false;
    /// A side's turn has begun and not yet ended: the computer may be thinking.
    bool _sideRunning = false;
};

} // namespace veyrun
