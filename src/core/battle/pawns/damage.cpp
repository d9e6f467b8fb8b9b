#include "core/battle/pawns/damage.h"

#include "core/battle/battle_state.h"
#include "core/commands/cards/card_commands.h"
#include "core/commands/combat/damage_commands.h"
#include "core/commands/pawns/pawn_state_commands.h"

#include <algorithm>

namespace veyrun {

DamageInstance::DamageInstance(veyrun::Pawn* pawn, int damage, PlayerId source, SpellEffectId spellEffect,
                               DamageFlags flags)
    : Pawn(pawn), Value(damage), Flags(flags), SpellEffect(spellEffect), Source(source) {}

DamageInstance::DamageInstance(veyrun::Pawn* pawn, int damage, PlayerId source, veyrun::Pawn* attacker,
                               SpellEffectId spellEffect, DamageFlags flags)
    : DamageInstance(pawn, damage, source, spellEffect, flags) {
    Attacker = attacker;
    if (attacker) OriginField = attacker->Coordinates;
}

DamageInstance::DamageInstance(veyrun::Pawn* pawn, int damage, PlayerId source, HexCoords originField,
                               SpellEffectId spellEffect, DamageFlags flags)
    : DamageInstance(pawn, damage, source, spellEffect, flags) {
    OriginField = originField;
}

CommandPtr DamageInstance::GetSpellCommand(int value) const {
    const HexCoords origin = Attacker ? Attacker->Coordinates : OriginField.value_or(HexCoords{});
    return MakeCommand<CastSpellCommand>(SpellEffect, Source, origin, Pawn->Coordinates, value);
}

bool DamageSystem::ApplyBeforeDamage(BattleState& state, CommandContext& ctx, DamageInstance& damage) {
    if (!damage.Pawn->IsAlive()) return false;
    const ScriptManager& scripts = state.Scripts();
    if (damage.Attacker) damage.Value = scripts.OnBeforeDamageDone(state, damage, ctx);
    damage.Value = scripts.OnBeforeDamageTaken(state, damage, ctx);
    return true;
}

bool DamageSystem::EvaluateDamage(BattleState& state, CommandContext& ctx, DamageInstance& damage,
                                  DamageInstance& previousDamage, IGameCommand& parentCommand) {
    Pawn& target = *damage.Pawn;
    damage.Value = std::max(0, damage.Value + target.ModifierStacks.DamageTakenMod());
    // Most targets have neither, and then there is nothing to spend.
    if (target.ModifierStacks.Shield != 0 || target.ModifierStacks.Exposed != 0)
        for (const Modifier::Kind spent : {Modifier::Kind::Shield, Modifier::Kind::Exposed})
            SetModifierCommand::RunImmediate(state, ctx, spent, 0, target, parentCommand, nullptr);

    // In an exchange of blows, whoever alone draws blood has outsmarted the other.
    const bool counterattack = damage.HasFlag(DamageFlags::Counterattack);
    if (damage.Value <= 0) {
        if (counterattack) previousDamage.SetFlag(DamageFlags::TriggerOutsmart);
        return false;
    }
    if (counterattack && previousDamage.Value <= 0) damage.SetFlag(DamageFlags::TriggerOutsmart);

    const ScriptManager& scripts = state.Scripts();
    if (damage.Attacker) damage.Value = scripts.OnDamageDone(state, damage, ctx);
    damage.Value = scripts.OnDamageTaken(state, damage, ctx);
    return true;
}

void DamageSystem::ProcessDamage(BattleState& state, CommandContext& ctx, const DamageInstance& damage) {
    using Kind = CounterDefinition::CounterKind;
    Pawn& target = *damage.Pawn;
    ctx.ScheduleImmediately(
        RuleStep::ChangeHealth(target, -damage.Value, damage.HasFlag(DamageFlags::Drain) ? damage.Attacker : nullptr));
    if (state.PredictionLog) state.PredictionLog->DamagedPawns.push_back({target.Handle, damage.Value});

    GameStateManager& game = state.GameStateManager;
    for (const int idx : game.ObjectiveSet->DamageCounters) {
        const CounterDefinition& counter = game.ObjectiveSet->CounterDefs[idx];
        if (counter.TargetPlayer != target.Owner) continue;
        if (counter.Kind == Kind::DamageTakenAny || game.CounterWatches(idx, target))
            game.AddToCounter(idx, damage.Value);
    }
}

void DamageSystem::AfterDamageDone(BattleState& state, CommandContext& ctx, const DamageInstance& damage,
                                   IGameCommand* waitWithKillOn, IGameCommand& parentCommand) {
    Pawn& target = *damage.Pawn;
    Pawn* attacker = damage.Attacker;
    const ScriptManager& scripts = state.Scripts();
    if (attacker) scripts.OnAfterDamageDone(state, damage, ctx);
    scripts.OnAfterDamageTaken(state, damage, ctx);

    if (damage.HasFlag(DamageFlags::ApplyFatigue))
        ctx.ScheduleImmediately<AddModifierCommand>(target, Modifier::Kind::Fatigue, 1, attacker);
    // Both triggers run the attacker's own keyword scripts, so a hit without an attacker has none to fire.
    if (attacker && damage.HasFlag(DamageFlags::TriggerOutsmart)) {
        scripts.OnOutsmart(state, *attacker, target, damage.Value, ctx);
    } else if (attacker && damage.HasFlag(DamageFlags::Attack)) {
        scripts.OnNotOutsmart(state, *attacker, target, damage.Value, ctx);
    }
    if (damage.HasFlag(DamageFlags::ApplySpellEffect))
        ctx.Schedule<CastSpellCommand>(damage.SpellEffect, damage.Source,
                                       attacker ? attacker->Coordinates : HexCoords{}, target.Coordinates, 0);

    ctx.Schedule(RuleStep::CheckDeath(target, damage, waitWithKillOn ? *waitWithKillOn : parentCommand));
}

} // namespace veyrun
