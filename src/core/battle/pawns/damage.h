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
                   SpellEffectId spellEffect = {}, DamageFlags flags = DamageFlags::None);
    DamageInstance(veyrun::Pawn* pawn, int damage, PlayerId source, SpellEffectId spellEffect = {},
                   DamageFlags flags = DamageFlags::None);

    bool HasFlag(DamageFlags flag) const { return (Flags & flag) == flag; }
    void SetFlag(DamageFlags flag) { Flags = Flags | flag; }

    /// Casts `SpellEffect` at the damaged pawn.
    CommandPtr GetSpellCommand(int value) const;
};

/// The four stages that the damage commands take every hit through, in this order.
namespace DamageSystem {

/// Lets the "before" triggers change the amount. False when the target is dead and the hit is dropped.
[[nodiscard]] bool ApplyBeforeDamage(BattleState& state, CommandContext& ctx, DamageInstance& damage);

/// Spends the target's shield and exposure, settles who was outsmarted and lets the plain triggers change the amount.
/// `previousDamage` is the last hit of the same batch to have come through this stage. False when nothing is left of
/// the hit and it is dropped.
[[nodiscard]] bool EvaluateDamage(BattleState& state, CommandContext& ctx, DamageInstance& damage,
                                  DamageInstance& previousDamage, IGameCommand& parentCommand);

/// Schedules the loss of health and records it for predictions and objectives.
void ProcessDamage(BattleState& state, CommandContext& ctx, const DamageInstance& damage);

/// Fires what follows the hit and schedules the death check, whose visuals wait for `waitWithKillOn` or, without one,
/// for `parentCommand`.
void AfterDamageDone(BattleState& state, CommandContext& ctx, const DamageInstance& damage,
                     IGameCommand* waitWithKillOn, IGameCommand& parentCommand);

} // namespace DamageSystem

} // namespace veyrun
