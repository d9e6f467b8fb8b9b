#pragma once

#include "core/scripts/script_triggers.h"

/// What can be told of a compiled script without running it.
namespace veyrun {

struct StaticData;

/// Those of every block, whether or not a condition guards it.
std::vector<const ScriptAction*> AllActions(const Script& script);

/// Whether the action summons or moves to hexes that were reached by a step which does not look at the board.
bool MayPlaceOffBoard(const Script& script, const ScriptAction& action);

/// Whether every run of a keyword's script sets the same script off again.
bool AlwaysSetsItselfOff(const ScriptTriggers::ScriptAndTrigger& slot);

/// Whether every cast of the effect leads to another cast of it.
bool AlwaysCastsItself(SpellEffectId effect, const StaticData& data);

} // namespace veyrun
