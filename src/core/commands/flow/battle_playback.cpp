#include "core/commands/flow/battle_playback.h"

#include "core/battle/battle_state.h"

namespace veyrun {

void BattlePlayback::Update() {
    // A battle that has been left has nothing more to show, though its scene may linger behind the loading screen.
    if (BattleState::DisplayedState()) {
        Dispatcher.Update();
    }
    EndTurnLogic.Update();
}

} // namespace veyrun
