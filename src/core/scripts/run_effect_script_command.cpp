/*
 * Gathers what the command stored into a fresh script context and runs the spell effect's script
 * on it.
 */
#include "core/scripts/run_effect_script_command.h"

#include "core/battle/battle_state.h"
#include "core/scripts/script_context.h"
#include "core/scripts/script_engine.h"
#include "core/scripts/spell_effect.h"

namespace veyrun {

void RunEffectScriptCommand::Execute(BattleState& state, CommandContext& ctx) {
    // When no source was given and the player has no hero position, a default-constructed hex
    // stands in.
    const HexCoords source = _source ? *_source : state.GetPlayer(_player).TryGetHeroPosition().value_or(HexCoords{});
    ScriptContext context{
        .State = state,
        .Values = {.Source = source, .Target = _coords, .Self = source, .Direction = _direction, .ThisPlayer = _player},
        .Value = _value,
    };
    ScriptEngine::Run(_spell->Script, context, ctx);
}

} // namespace veyrun
