#pragma once

/// What keeps a displayed battle moving from frame to frame.

#include "core/commands/display/command_display_dispatcher.h"
#include "core/commands/display/presenter_managers.h"
#include "core/commands/flow/end_turn_presentation_logic.h"

namespace veyrun {

/// Owned by the battle scene, so that the display and the computer's turn end with it. The scene and the computer
/// player must outlive it.
struct BattlePlayback {
    BattlePlayback(IBattleScene& scene, IComputerPlayer& computer)
        : Scene(scene), Presenters(scene), EndTurnLogic(Presenters, computer) {}

    /// To be called once per frame.
    void Update();

    /// Nothing is being shown and the computer is not playing.
    bool IsIdle() const { return Dispatcher.IsIdle() && !EndTurnLogic.IsRunning(); }

    /// The battle scene whose views the battle is shown on.
    IBattleScene& Scene;
    PresenterManagers Presenters;
    CommandDisplayDispatcher Dispatcher;
    EndTurnPresentationLogic EndTurnLogic;
};

} // namespace veyrun
