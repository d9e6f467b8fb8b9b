#pragma once

#include "core/battle/battle_state.h"

namespace veyrun {

/// The battle on the screen. An undo replaces it, so it is fetched for every use.
inline BattleState& Displayed() {
    return *BattleState::DisplayedState();
}

} // namespace veyrun
