// Actions that hurt, kill and heal pawns, and that make them attack.

#include "base/log.h"
#include "core/commands/combat/attack_command.h"
#include "core/commands/combat/damage_commands.h"
#include "core/commands/pawns/pawn_state_commands.h"
#include "core/scripts/actions/script_run.h"

namespace veyrun {
namespace {

/// Hits every selected pawn in one batch. `origin` is the attacker, or the hex that the damage comes from.
template <class Origin>
void DamageTogether(ScriptRun& run, const ActionArgs& args, Origin origin, DamageFlags flags) {
    // All hits are gathered first and handed over as one command, which is what sets this apart
    // from DamageInTurn. An empty selector still adds a batch, with no hits in it.
    DamageBatch batch;
    for (Pawn* pawn : run.Pawns(args.Selector)) {
        // The amount is resolved anew for each pawn. The effect in Arg2 always travels along, and
        // the flags tell what is to become of it.
        batch.emplace_back(pawn, run.Int(args.Arg1), run.ThisPlayer(), origin, SpellEffectId(args.Arg2), flags);
    }
    run.Add<ApplyDamageBatchCommand>(std::move(batch));
}

/// Hits the selected pawns one after another.
void DamageInTurn(ScriptRun& run, const ActionArgs& args, Pawn* attacker, DamageFlags flags) {
    // Adds one command per pawn, in the selector's order, so each hit is a command of its own.
    for (Pawn* pawn : run.Pawns(args.Selector)) {
        run.Add<ApplyDamageCommand>(
            DamageInstance(pawn, run.Int(args.Arg1), run.ThisPlayer(), attacker, SpellEffectId(args.Arg2), flags));
    }
}

// Passes a hex as the origin, so the damage has a place it comes from but names no attacking pawn.
template <DamageFlags Flags>
void DamageFromSource(ScriptRun& run, const ActionArgs& args) {
    DamageTogether(run, args, run.Context.SourceCoords(), Flags);
}

template <DamageFlags Flags>
void DamageFromNowhere(ScriptRun& run, const ActionArgs& args) {
    DamageInTurn(run, args, nullptr, Flags);
}

template <DamageFlags Flags>
void Drain(ScriptRun& run, const ActionArgs& args) {
    // A hero away from the board takes in nothing: the damage lands without an attacker.
    Pawn* hero = run.Owner().Hero();
    // The null test comes first, since an owner may have no hero. The Drain flag is always present
    // and the template adds to it, so `Drain<DamageFlags::None>` passes Drain alone.
    DamageInTurn(run, args, hero && hero->IsOnBoard() ? hero : nullptr, DamageFlags::Drain | Flags);
}

void DamageTriggeringSlay(ScriptRun& run, const ActionArgs& args) {
    Pawn* attacker = run.PawnAt(run.Context.SelfCoords());
    // Logged, but the action goes on: the pawns are still hit, with a null attacker.
    if (!attacker) LogError("damage_triggering_slay executed but `self` has no pawn");
    DamageTogether(run, args, attacker, DamageFlags::None);
}

void Attack(ScriptRun& run, const ActionArgs& args) {
    // Resolved once, ahead of the loops, so all attackers face the same defenders.
    const SelectedPawns defenders = run.Pawns(args.Arg1);
    for (Pawn* attacker : run.Pawns(args.Selector)) {
        // Pairs each attacker with each defender: two attackers and three defenders make six
        // attacks.
        for (Pawn* defender : defenders) {
            run.AddSimultaneous<AttackCommand>(*attacker, *defender, /*isOrder=*/false,
                                               /*noCounterAttack=*/args.Arg2 != 0);
        }
    }
}

// Unlike Attack, this adds one command per attacker, aimed at all targets together: two attackers
// and three targets make two attacks.
void AttackCleave(ScriptRun& run, const ActionArgs& args) {
    const SelectedPawns targets = run.Pawns(args.Arg1);
    for (Pawn* attacker : run.Pawns(args.Selector)) {
        // A new vector is built on each pass, so each command owns its list and none shares or
        // empties another's. As in Attack, any Arg2 other than 0 rules out the counter-attack.
        run.AddSimultaneous<AttackCommand>(*attacker, std::vector<Pawn*>(targets.begin(), targets.end()),
                                           /*isOrder=*/false, /*noCounterAttack=*/args.Arg2 != 0);
    }
}

void Kill(ScriptRun& run, const ActionArgs& args) {
    // No hit caused this death, so the command gets an empty DamageInstance next to the reason.
    for (Pawn* pawn : run.Pawns(args.Selector))
        run.Add<KillPawnCommand>(*pawn, DamageInstance{}, DeathReason::Damage);
}

void Heal(ScriptRun& run, const ActionArgs& args) {
    // Create returns a finished command, so it goes straight onto the main list, where `run.Add`
    // would want the arguments to build one.
    for (Pawn* pawn : run.Pawns(args.Selector))
        run.Commands().Main.push_back(HealPawnCommand::Create(*pawn, run.Int(args.Arg1)));
}

// The damage actions differ only in their flags and in the origin they pass, so most of them are
// instances of a few templates. A new variant usually needs just another line here.
constexpr ActionHandler CombatHandlers[] = {
    {ActionType::Damage, DamageFromSource<DamageFlags::None>},
    {ActionType::DamageAndApply, DamageFromSource<DamageFlags::ApplySpellEffect>},
    {ActionType::DamageAndIfKillCast, DamageFromSource<DamageFlags::ApplySpellEffectOnKill>},
    {ActionType::DamageAndFatigue, DamageFromNowhere<DamageFlags::ApplyFatigue>},
    {ActionType::DamageAndOverkill, DamageFromNowhere<DamageFlags::ApplySpellEffectOnOverkill>},
    {ActionType::DamageTriggeringSlay, DamageTriggeringSlay},
    {ActionType::Drain, Drain<DamageFlags::None>},
    {ActionType::DrainAndIfKill, Drain<DamageFlags::ApplySpellEffectOnKill>},
    {ActionType::Attack, Attack},
    {ActionType::AttackCleave, AttackCleave},
    {ActionType::Kill, Kill},
    {ActionType::KillNoFarewell, Kill},
    {ActionType::Heal, Heal},
};

} // namespace

std::span<const ActionHandler> CombatActions() {
    return CombatHandlers;
}

} // namespace veyrun
