#pragma once

/// Runs compiled scripts. An action either changes the state or the context at once, or makes battle commands; the
/// engine never executes a command itself.

#include "core/commands/game_command.h"

namespace veyrun {

struct Script;
struct ScriptContext;

/// The commands that a run made.
struct ScriptCommands {
    /// Run as one transaction right after the command that fired the script.
    CommandList Main;
    /// Summons, attacks and embers. They join the firing command's group, and so run before `Main`.
    CommandList Simultaneous;
    /// Commands that only the screen uses and that were not made, nobody being about to show the run. Such a run
    /// still counts as one that made commands, as it does where it is shown.
    bool LeftOut = false;
    /// Commands that the run scheduled itself as it made them, having been given the context to schedule them on.
    bool Scheduled = false;

    bool Empty() const { return Main.empty() && Simultaneous.empty() && !LeftOut && !Scheduled; }
};

namespace ScriptEngine {

/// Runs the script and schedules its commands on the context of the command being executed.
void Run(const Script& script, ScriptContext& ctx, CommandContext& cmd);

/// Runs the script and returns its commands unscheduled. `activationDepth` counts the `activate` actions that this
/// run is nested in.
ScriptCommands RunIntoCommandLists(const Script& script, ScriptContext& ctx, int activationDepth = 0);

} // namespace ScriptEngine
} // namespace veyrun
