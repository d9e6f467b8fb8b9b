#pragma once

#include "base/flags.h"
#include "core/battle/board/hex.h"
#include "core/battle/sides.h"
#include "core/commands/game_command.h"
#include "core/data/ids.h"

#include <cstdint>
#include <optional>

namespace veyrun {

class Pawn;

/// What a hit is and what follows it.
enum class DamageFlags : std::int32_t {
    None = 0,
    Counterattack = 1,
    /// Counter-attacks carry this too.
    Attack = 2,
    Drain = 4,
    TriggerOutsmart = 8,
    ApplyFatigue = 16,
    ApplySpellEffect = 32,
    ApplySpellEffectOnOverkill = 64,
    ApplySpellEffectOnKill = 128,
    DontResolveKill = 256,
};
VEYRUN_FLAGS(DamageFlags)

/// One hit on one pawn. A default record stands for no damage.
struct DamageInstance {
    veyrun::Pawn* Pawn = nullptr;
    int Value = 0;
    DamageFlags Flags = DamageFlags::None;
    /// Cast by the `ApplySpellEffect` flags.
    SpellEffectId SpellEffect{};
    /// Null for poison, collisions and most spells.
    veyrun::Pawn* Attacker = nullptr;
    PlayerId Source = PlayerId::One;
    std::optional<HexCoords> OriginField;

    DamageInstance() = default;
    /// The origin is where the attacker, if any, stands now.
    DamageInstance(veyrun::Pawn* pawn, int damage, PlayerId source, veyrun::Pawn* attacker,
                   SpellEffectId spellEffect = {}, DamageFlags flags = DamageFlags::None);
    DamageInstance(veyrun::Pawn* pawn, int damage, PlayerId source, HexCoords originField,
                   SpellEffectId spellEffect = {}, DamageFlags flags = DamageFlags::None)
        : DamageInstance(pawn, damage, source, spellEffect, flags) {
        OriginField = originField;
    }
    DamageInstance(veyrun::Pawn* pawn, int damage, PlayerId source, SpellEffectId spellEffect = {},
                   DamageFlags flags = DamageFlags::None)
        : Pawn(pawn), Value(damage), Flags(flags), SpellEffect(spellEffect), Source(source) {}

    bool HasFlag(DamageFlags flag) const { return (Flags & flag) == flag; }
    void SetFlag(DamageFlags flag) { Flags = Flags | flag; }

    /// Casts `SpellEffect` at the damaged pawn.
    CommandPtr GetSpellCommand(int value) const;
};

} // namespace veyrun
