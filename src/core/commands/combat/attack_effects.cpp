/*
 * Turns a blow into sounds, animations, particles and projectiles on the presenters, without
 * changing any pawn. Both commands set everything off in BeginEffects, which also starts the timer
 * of their SwingVisuals. EffectsCompleted then calls Update, which plays the particle when it is
 * due and reports when the blow's critical point has passed. Pawns without a view are skipped
 * throughout.
 */
#include "core/commands/combat/attack_effects.h"

#include "core/battle/pawns/pawn.h"
#include "core/commands/display/presenter_managers.h"
#include "core/data/card_data.h"
#include "core/data/game_constants.h"

#include <utility>

namespace veyrun {
namespace {

void PlayBossHit(IPawnsPresenter& pawns, const Pawn& defender, bool counter) {
    IBossPresenter* boss = pawns.BossPresenter();
    if (boss && defender.HasFlagAny(PawnFlags::BossPart | PawnFlags::BossBody)) {
        boss->OnBossHit(counter);
    }
}

void PlayOnView(IPawnsPresenter& pawns, const Pawn& pawn, void (IPawnPresenter::*reaction)()) {
    if (IPawnPresenter* view = pawns.TryGetPawnPresenter(pawn)) {
        (view->*reaction)();
    }
}

} // namespace

SwingVisuals::SwingVisuals(const Pawn& striker, const Pawn& target, int value, bool isCounterattack)
    : _striker(striker), _target(target.Coordinates), _value(value), _isCounterattack(isCounterattack) {}

void SwingVisuals::Begin(PresenterManagers& presenters) {
    _timer.Start(presenters);
    _particlePending = !_striker.HasFlagAny(PawnFlags::NoAttackVFX);
    if (_striker.EffectiveAttack() >= Config::ShakeOnAttackAtk) {
        presenters.Camera().Shake();
    }
}

// A striker without a view leaves the particle pending but does not delay the result, which
// depends on the timer alone. Clearing the flag before playing keeps later calls from repeating
// the particle.
bool SwingVisuals::Update(PresenterManagers& presenters) {
    IPawnPresenter* view = _particlePending ? presenters.Pawns().TryGetPawnPresenter(_striker) : nullptr;
    if (view && _timer.HasPassed(presenters, view->AttackParticleStartTime(_isCounterattack))) {
        _particlePending = false;
        view->PlayAttackParticle(_target, _value >= Config::HeavyAttackParticle);
    }
    return _timer.HasPassed(presenters, Config::AttackAnimationCriticalPoint);
}

// The swing is given false even when `counterattack` is set: it shows the attacker's own blow,
// while CounterAttackCommand builds the answering one with true.
AttackEffectsCommand::AttackEffectsCommand(const Pawn& attacker, const Pawn& defender,
                                           std::vector<Pawn*> additionalDefenders, int attackerDamage, bool backstab,
                                           bool counterattack)
    : _attacker(attacker), _defender(defender), _additionalDefenders(std::move(additionalDefenders)),
      _attackerCoords(attacker.Coordinates), _defenderCoords(defender.Coordinates), _backstab(backstab),
      _counterattack(counterattack), _swing(attacker, defender, attackerDamage, false) {}

void AttackEffectsCommand::BeginEffects(PresenterManagers& presenters) {
    presenters.PlaySound(_attacker.Data->OnAttackSfx);
    if (_counterattack) {
        PlayBossHit(presenters.Pawns(), _defender, true);
        presenters.PlaySound(_defender.Data->OnAttackSfx);
    }
    if (IPawnPresenter* view = presenters.Pawns().TryGetPawnPresenter(_attacker)) {
        // In an exchange the defender's view plays its own attack, so no hit reactions are handed
        // over.
        view->PlayAttack(_counterattack, _counterattack ? Callback() : HitReactions(presenters));
    }
    _swing.Begin(presenters);
    // Neighbouring hexes are at distance 1 and launch nothing; at distance 2 a shot flies.
    if (!_counterattack && Distance(_attackerCoords, _defenderCoords) > 1) {
        _projectile = presenters.LaunchProjectile(_attacker.Data->RangedProjectile, _attackerCoords, _defenderCoords);
    }
}

bool AttackEffectsCommand::EffectsCompleted(PresenterManagers& presenters) {
    // Update must stand first: it also plays the particle, and would be skipped while a projectile
    // was still in flight.
    return _swing.Update(presenters) && _projectile.Complete();
}

Callback AttackEffectsCommand::HitReactions(PresenterManagers& presenters) const {
    // The attacker's view holds the callback, and with its state the pawns named here; this command may be gone.
    IPawnsPresenter& pawns = presenters.Pawns();
    const Pawn& defender = _defender;
    // A backstab shows a reaction on the defender alone, with no boss hit and nothing for the
    // additional defenders.
    if (_backstab) {
        return [&pawns, &defender] { PlayOnView(pawns, defender, &IPawnPresenter::PlayBackstab); };
    }
    return [&pawns, &defender, others = _additionalDefenders] {
        PlayOnView(pawns, defender, &IPawnPresenter::PlayHitReact);
        PlayBossHit(pawns, defender, false);
        for (const Pawn* other : others) {
            PlayOnView(pawns, *other, &IPawnPresenter::PlayHitReact);
        }
    };
}

// The defender is the striker here, and its particle goes to the hex where the attacker stood when
// the command was built.
void CounterAttackCommand::BeginEffects(PresenterManagers& presenters) {
    if (IPawnPresenter* view = presenters.Pawns().TryGetPawnPresenter(_defender)) {
        view->PlayAttack(true, {});
    }
    _swing.Begin(presenters);
}

} // namespace veyrun
