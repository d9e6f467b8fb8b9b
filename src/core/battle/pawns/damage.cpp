/*
 * Fills in where a hit came from and builds the command that casts its spell effect on the damaged
 * pawn.
 */
#include "core/battle/pawns/damage.h"

#include "core/battle/battle_state.h"
#include "core/commands/cards/card_commands.h"

namespace veyrun {

DamageInstance::DamageInstance(veyrun::Pawn* pawn, int damage, PlayerId source, veyrun::Pawn* attacker,
                               SpellEffectId spellEffect, DamageFlags flags)
    : DamageInstance(pawn, damage, source, spellEffect, flags) {
    Attacker = attacker;
    if (attacker) OriginField = attacker->Coordinates;
}

// A living pointer to the attacker wins over the stored origin, so its present hex counts; `Pawn`
// must be set.
CommandPtr DamageInstance::GetSpellCommand(int value) const {
    const HexCoords origin = Attacker ? Attacker->Coordinates : OriginField.value_or(HexCoords{});
    return MakeCommand<CastSpellCommand>(SpellEffect, Source, origin, Pawn->Coordinates, value);
}

} // namespace veyrun
