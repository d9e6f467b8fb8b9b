#pragma once

#include "core/commands/setup/battle_context.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

/// What the console's commands need of the screens. The console's window implements it, and so can a test.
class IConsoleHost {
public:
    virtual ~IConsoleHost() = default;

    /// That of the displayed battle; null while there is none or it is still being set up.
    virtual BattlePlayback* Playback() = 0;
    virtual void BeginBattle(std::shared_ptr<BattleContext> context) = 0;
    /// Begins the battle and then plays these lines of its log, from "MoveLog:" on.
    virtual void Replay(std::shared_ptr<BattleContext> context, std::vector<std::string> lines) = 0;
    /// Lets the player act for whichever side is to move.
    virtual void AllowAllActions(bool allow) = 0;

    virtual bool IsInRunScene() const = 0;
    /// Opens the screen that the run is due after a change.
    virtual void ContinueRun() = 0;
    /// Starts over as a new player, in the main menu.
    virtual void ClearProfile() = 0;

    virtual void ToggleCoords(bool cellIndices) = 0;
    virtual void ToggleCounters() = 0;
    virtual void SetFreeCam(bool on) = 0;
    virtual void PostSound(std::string_view event) = 0;
};

} // namespace veyrun
