#pragma once

/// The visuals of an attack and of its answer. Both are shown at the same time, and the damage after them.

#include "core/battle/board/hex.h"
#include "core/commands/display/visual_steps.h"
#include "core/commands/game_command.h"

#include <vector>

namespace veyrun {

class Pawn;

/// The camera shake, the particle and the duration that every blow has.
class SwingVisuals {
public:
    /// Notes where the target stands now. `value` is the blow's before triggers.
    SwingVisuals(const Pawn& striker, const Pawn& target, int value, bool isCounterattack);

    void Begin(PresenterManagers& presenters);
    /// Plays the particle when its time has come; true once the blow has landed.
    bool Update(PresenterManagers& presenters);

private:
    const Pawn& _striker;
    HexCoords _target;
    int _value;
    bool _isCounterattack;
    bool _particlePending = false;
    VisualTimer _timer;
};

/// The attacker's swing or shot, and the reactions of those it hits.
class AttackEffectsCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    AttackEffectsCommand(const Pawn& attacker, const Pawn& defender, std::vector<Pawn*> additionalDefenders,
                         int attackerDamage, bool backstab, bool counterattack);

    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& presenters) override;

private:
    std::function<void()> HitReactions(PresenterManagers& presenters) const;

    const Pawn& _attacker;
    const Pawn& _defender;
    std::vector<Pawn*> _additionalDefenders;
    HexCoords _attackerCoords;
    HexCoords _defenderCoords;
    bool _backstab;
    bool _counterattack;
    SwingVisuals _swing;
    EffectsHandle _projectile;
};

class CounterAttackCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    CounterAttackCommand(const Pawn& attacker, const Pawn& defender, int defenderAttack)
        : _defender(defender), _swing(defender, attacker, defenderAttack, true) {}

    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& presenters) override { return _swing.Update(presenters); }

private:
    const Pawn& _defender;
    SwingVisuals _swing;
};

} // namespace veyrun
