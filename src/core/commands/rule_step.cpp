/*
 * Builds the command that stands for a rule step kept as a value, one command type per kind of
 * step.
 */
#include "core/commands/rule_step.h"

#include "core/commands/combat/damage_commands.h"
#include "core/commands/pawns/pawn_state_commands.h"

namespace veyrun {

CommandPtr RuleStep::MakeCommand() const {
    switch (_kind) {
    case Kind::ChangeHealth: return veyrun::MakeCommand<ModifyHealthCommand>(*_pawn, _value, _other);
    case Kind::CheckDeath: return veyrun::MakeCommand<CheckPawnDeathCommand>(*_pawn, _damage, _waitWithKillOn);
    case Kind::Kill: return veyrun::MakeCommand<KillPawnCommand>(*_pawn, *_hit, _reason);
    case Kind::AddStacks: return veyrun::MakeCommand<AddModifierCommand>(*_pawn, _modifier, _value, _other);
    case Kind::Remove: break;
    }
    // `Remove` leaves the switch for this line and uses the handle, because its step has no pawn.
    return KillPawnCommand::MakeRemoval(_handle);
}

} // namespace veyrun
