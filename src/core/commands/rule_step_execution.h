#pragma once

/// What each rule step does when it executes, in line wherever a run executes one: in the queue's loops, and where a
/// command executes the step that it schedules at once.

#include "core/battle/battle_state.h"
#include "core/commands/combat/damage_commands.h"
#include "core/commands/pawns/pawn_state_commands.h"
#include "core/commands/rule_step.h"

namespace veyrun {

[[gnu::always_inline]] inline void RuleStep::Execute(BattleState& state, CommandContext& ctx) const {
    switch (_kind) {
    case Kind::ChangeHealth: return ModifyHealthCommand::Run(ctx, *_pawn, _value, _other);
    case Kind::CheckDeath: return CheckPawnDeathCommand::Run(ctx, *_pawn, _damage, _waitWithKillOn);
    case Kind::Kill: KillPawnCommand::Run(state, ctx, *_pawn, *_hit, _reason, nullptr); return;
    case Kind::AddStacks: AddModifierCommand::Run(state, ctx, *_pawn, _modifier, _value, _other, nullptr); return;
    case Kind::Remove: break;
    }
    state.RemovePawn(_handle);
}

} // namespace veyrun
