#include "core/commands/combat/attack_command.h"

#include "core/battle/battle_state.h"
#include "core/battle/board/hex_patterns.h"
#include "core/battle/pawns/pawn_systems.h"
#include "core/commands/combat/attack_effects.h"
#include "core/commands/combat/damage_commands.h"
#include "core/commands/pawns/pawn_state_commands.h"
#include "core/util/arrays.h"

#include <boost/container/small_vector.hpp>

#include <optional>
#include <span>

namespace veyrun {
namespace {

constexpr int CleaveLineLength = 6;
constexpr PawnFlags AnyCleave = PawnFlags::Cleave | PawnFlags::CleaveLos | PawnFlags::CleaveLine;

using PawnList = boost::container::small_vector<Pawn*, 8>;

/// The pawns, friends included, that the blow of a cleaving `striker` at `target` sweeps over.
PawnList Sweep(BattleState& state, const Pawn& striker, const Pawn& target, const Pawn* except) {
    if (striker.HasFlagAny(PawnFlags::Cleave)) {
        PawnList pawns = striker.GetAvailableTargetsIncludingFriendly();
        pawns.erase(std::remove(pawns.begin(), pawns.end(), except), pawns.end());
        return pawns;
    }
    const Direction direction = GetEDirectionBetweenCoordinates(striker.Coordinates, target.Coordinates);
    const HexList hexes = striker.HasFlagAny(PawnFlags::CleaveLos)
                              ? striker.GetVisibleTargetFieldsInLos()
                              : LinePattern::Get(state, striker.Coordinates, direction, CleaveLineLength, false);
    PawnList pawns;
    for (const HexCoords hex : hexes) {
        Pawn* pawn = state.PawnsManager.TryGetPawn(hex);
        if (pawn && !(except && hex == except->Coordinates)) {
            pawns.push_back(pawn);
        }
    }
    return pawns;
}

/// A hit with the value that the attack triggers leave it.
DamageInstance Strike(BattleState& state, CommandContext& ctx, Pawn& striker, Pawn& target, int value,
                      DamageFlags flags, bool isOrder) {
    DamageInstance hit(&target, value, striker.Owner, striker.Coordinates, {}, flags);
    hit.Attacker = &striker;
    hit.Value = state.Scripts().OnAttack(state, hit, isOrder, ctx);
    return hit;
}

// The rarer parts of an attack lie out of line, so that the search's blow, which nearly always has one defender that
// neither cleaves nor spends a stack, runs through little code.

/// Adds the hits of the blow on the pawns that it sweeps over besides the defender and returns their damage.
[[gnu::noinline]] int StrikeCleaved(BattleState& state, CommandContext& ctx, Pawn& attacker,
                                    std::span<Pawn* const> targets, int value, ApplyDamageBatchCommand& hits) {
    int dealt = 0;
    for (Pawn* target : targets) {
        DamageInstance& hit = hits.Add(Strike(state, ctx, attacker, *target, value, DamageFlags::Attack, false));
        hit.SetFlag(DamageFlags::TriggerOutsmart);
        dealt += hit.Value;
    }
    return dealt;
}

constexpr DamageFlags CounterFlags = DamageFlags::Counterattack | DamageFlags::Attack;

/// Adds the hits of a cleaving defender's answer.
[[gnu::noinline]] void SweepBack(BattleState& state, CommandContext& ctx, Pawn& defender, Pawn& attacker, int value,
                                 ApplyDamageBatchCommand& hits) {
    for (Pawn* target : Sweep(state, defender, attacker, nullptr)) {
        hits.Add(Strike(state, ctx, defender, *target, value, CounterFlags, target == &attacker));
    }
}

/// Adds the hits of the defender's answer and returns their value before triggers.
int StrikeBack(BattleState& state, CommandContext& ctx, Pawn& defender, Pawn& attacker, ApplyDamageBatchCommand& hits) {
    const int value = defender.EffectiveAttack();
    // Most defenders answer the attacker alone, and then there is no sweep to list.
    if (!defender.HasFlagAny(AnyCleave)) {
        hits.Add(Strike(state, ctx, defender, attacker, value, CounterFlags, true));
    } else {
        SweepBack(state, ctx, defender, attacker, value, hits);
    }
    return value;
}

[[gnu::noinline]] void ClearAttackModifiers(BattleState& state, CommandContext& ctx, Pawn& striker, Pawn& opponent,
                                            IGameCommand& attack) {
    for (const Modifier::Kind kind : {Modifier::Kind::Strength, Modifier::Kind::Weakness}) {
        SetModifierCommand::RunImmediate(state, ctx, kind, 0, striker, attack, &opponent);
    }
}

/// Strength and weakness last for one blow. Most strikers have neither, and then there is nothing to write.
void SpendAttackModifiers(BattleState& state, CommandContext& ctx, Pawn& striker, Pawn& opponent,
                          IGameCommand& attack) {
    if (striker.ModifierStacks.Strength != 0 || striker.ModifierStacks.Weakness != 0) {
        ClearAttackModifiers(state, ctx, striker, opponent, attack);
    }
}

/// The swing, which only the screen shows, and so is whether it came from behind.
[[gnu::noinline]] AttackEffectsCommand* ShowSwing(CommandContext& ctx, Pawn& attacker, Pawn& defender,
                                                  const std::vector<Pawn*>& cleaved, int value, bool answered) {
    return ctx.ScheduleSimultanousWithCurrent<AttackEffectsCommand>(
        attacker, defender, cleaved, value, AttackCommand::IsBackstab(defender, attacker.Coordinates), answered);
}

} // namespace

// In line in the attack: most blows have their defender and no sweep, and nobody may guard against them.
[[gnu::always_inline]] inline bool AttackCommand::ChooseTargets(BattleState& state) {
    if (!_defender) {
        if (_cleaveTargets.empty()) {
            return false;
        }
        _defender = Pop(_cleaveTargets);
    } else if (_attacker.HasFlagAny(AnyCleave)) {
        Append(_cleaveTargets, Sweep(state, _attacker, *_defender, _defender));
    }
    // Only the attacker's enemy guards, and only once it has been given a guarding keyword in the battle.
    const PlayerId guarding = GetEnemy(_attacker.Owner);
    if (!AreEnemies(_attacker.Owner, guarding) || !state.PawnsManager.MayHaveGuards(guarding)) {
        return true;
    }
    _defender = &KeywordInfluenceSystem::OnAttack(_attacker, *_defender, state);
    for (Pawn*& target : _cleaveTargets) {
        target = &KeywordInfluenceSystem::OnAttack(_attacker, *target, state);
    }
    return true;
}

void AttackCommand::Execute(BattleState& state, CommandContext& ctx) {
    if (!ChooseTargets(state)) {
        return;
    }
    if (_isOrder) {
        SpendAttack(state);
    }
    Pawn& defender = *_defender;
    const bool answered = !_noCounterAttack && !_attacker.HasFlagAny(PawnFlags::CannotBeCounterattacked) &&
                          defender.CanCounterattack() && defender.InCounterAttackRange(_attacker.Coordinates);
    const int value = _attacker.EffectiveAttack() + _attacker.AttackOnlyBonus;

    const DamageFlags mainFlags = answered ? DamageFlags::Attack : DamageFlags::Attack | DamageFlags::TriggerOutsmart;
    const DamageInstance mainHit = Strike(state, ctx, _attacker, defender, value, mainFlags, _isOrder);
    // Hits that land together go in one batch, filled where it stands.
    std::unique_ptr<ApplyDamageBatchCommand> batch =
        answered || !_cleaveTargets.empty() ? MakeCommand<ApplyDamageBatchCommand>(mainHit) : nullptr;
    int dealt = mainHit.Value;
    if (!_cleaveTargets.empty()) {
        dealt += StrikeCleaved(state, ctx, _attacker, _cleaveTargets, value, *batch);
    }

    AttackEffectsCommand* swing =
        ctx.Shown() ? ShowSwing(ctx, _attacker, defender, _cleaveTargets, value, answered) : nullptr;
    SpendAttackModifiers(state, ctx, _attacker, defender, *this);

    // A defender killed by the blow still strikes back, so both hits go in one batch.
    int counterValue = 0;
    if (answered) {
        counterValue = StrikeBack(state, ctx, defender, _attacker, *batch);
        SpendAttackModifiers(state, ctx, defender, _attacker, *this);
    }
    CommandPtr damage = batch ? CommandPtr(std::move(batch)) : MakeCommand<ApplyDamageCommand>(mainHit);
    IGameCommand& damageCommand = *damage;
    ctx.ScheduleSimultanousAfterVisuals(std::move(damage), swing);
    if (answered) {
        ctx.Schedule([&] { return RuleStep::CheckDeath(defender, mainHit, damageCommand); });
        ctx.ScheduleSimultanousWithCurrent<CounterAttackCommand>(_attacker, defender, counterValue);
    } else {
        _attacker.HasBackstabed = true;
    }
    _attacker.HasAttackedFor += dealt;
}

bool AttackCommand::IsBackstab(const Pawn& defender, HexCoords attackerCoords) {
    return !defender.InCounterAttackRange(attackerCoords);
}

void AttackCommand::SpendAttack(BattleState& state) {
    _attacker.ClearFlag(PawnFlags::HasAttackAvailable);
    if (!_attacker.HasFlagAny(PawnFlags::CanAttackAndMove) &&
        !state.GetPlayer(_attacker.Owner).HasFlagAny(PlayerFlags::CanMoveAfterAttack)) {
        _attacker.ClearFlag(PawnFlags::HasStandardMoveAvailable | PawnFlags::HasBonusMoveAvailable);
        _attacker.SetFlag(PawnFlags::CantMoveThisTurn);
    }
}

} // namespace veyrun
