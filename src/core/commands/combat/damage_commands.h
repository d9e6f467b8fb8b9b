#pragma once

/// The commands that carry hits through the damage stages and turn a death into the removal of a pawn.
///
/// `waitWithKillOn` is the command, of the same run, whose visuals a resulting death waits for.

#include "core/battle/board/hex.h"
#include "core/battle/pawns/damage.h"
#include "core/battle/pawns/pawn.h"
#include "core/battle/sides.h"
#include "core/commands/display/visual_steps.h"
#include "core/commands/game_command.h"
#include "core/commands/rule_step.h"

#include <boost/container/small_vector.hpp>

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace veyrun {

class ApplyDamageCommand final : public IGameCommand {
public:
    explicit ApplyDamageCommand(const DamageInstance& damage, IGameCommand* waitWithKillOn = nullptr)
        : _damage(damage), _waitWithKillOn(waitWithKillOn) {
        static_assert(std::is_trivially_destructible_v<DamageInstance> &&
                      std::is_trivially_destructible_v<VisualTimer>);
        OwnOnlyBytes(true);
    }

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& presenters) override;

private:
    DamageInstance _damage;
    IGameCommand* _waitWithKillOn;
    bool _effectCanceled = true;
    VisualTimer _timer;
};

using DamageBatch = boost::container::small_vector<DamageInstance, 4>;

/// Hits that land together: each stage is run for all of them before the next, so none is spared by another's kill.
class ApplyDamageBatchCommand final : public IGameCommand {
public:
    explicit ApplyDamageBatchCommand(DamageBatch damageBatch, IGameCommand* waitWithKillOn = nullptr)
        : _damageBatch(std::move(damageBatch)), _waitWithKillOn(waitWithKillOn) {}
    /// A batch that its maker fills in place with `Add`, before it executes.
    explicit ApplyDamageBatchCommand(const DamageInstance& first) : _damageBatch{first}, _waitWithKillOn(nullptr) {}

    DamageInstance& Add(const DamageInstance& hit) { return _damageBatch.emplace_back(hit); }

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& presenters) override;

private:
    /// After execution: the hits that were not dropped.
    DamageBatch _damageBatch;
    IGameCommand* _waitWithKillOn;
    VisualTimer _timer;
};

/// Kills the pawn if it is no longer alive, casting the on-kill spell of the hit that did it.
class CheckPawnDeathCommand final : public IGameCommand {
public:
    CheckPawnDeathCommand(Pawn& pawn, const DamageInstance& damage, IGameCommand& waitWithKillOn)
        : CheckPawnDeathCommand(pawn, damage, &waitWithKillOn) {}
    /// Without `waitWithKillOn`, the kill waits for no visuals.
    CheckPawnDeathCommand(Pawn& pawn, const DamageInstance& damage, IGameCommand* waitWithKillOn)
        : _pawn(pawn), _damage(damage), _waitWithKillOn(waitWithKillOn) {}

    void Execute(BattleState& /*state*/, CommandContext& ctx) override { Run(ctx, _pawn, _damage, _waitWithKillOn); }

    bool Checks(const Pawn& pawn) const { return &_pawn == &pawn; }

    /// Every hit checks, and most leave the pawn alive. `damage` lives as long as the run, in the check's command or
    /// step or in the command that carries the hit, so that a kill kept as a step points at it. A pawn already reported
    /// dead is killed no second time, which would do nothing; only the spell of a killing hit is still cast.
    static void Run(CommandContext& ctx, Pawn& pawn, const DamageInstance& damage, IGameCommand* waitWithKillOn) {
        if (!pawn.IsAlive() && !pawn.IsEntombed && (!pawn.ReportedDead || CastsOnKill(damage)))
            ScheduleKill(ctx, pawn, damage, waitWithKillOn);
    }

    /// Whether the hit casts a spell on the kill it makes, which sets it apart from any other hit on a dead pawn.
    static bool CastsOnKill(const DamageInstance& damage) {
        return damage.HasFlag(DamageFlags::ApplySpellEffectOnKill) ||
               damage.HasFlag(DamageFlags::ApplySpellEffectOnOverkill);
    }

private:
    static void ScheduleKill(CommandContext& ctx, Pawn& pawn, const DamageInstance& damage,
                             IGameCommand* waitWithKillOn);

    Pawn& _pawn;
    DamageInstance _damage;
    IGameCommand* _waitWithKillOn;
};

/// Processes a death. The pawn leaves the board at once; its handle resolves until the end of the level being run.
/// A second kill of the same pawn does nothing.
class KillPawnCommand final : public IGameCommand {
public:
    KillPawnCommand(Pawn& pawn, const DamageInstance& damage, DeathReason reason)
        : _pawn(pawn), _damage(damage), _reason(reason) {}

    void Execute(BattleState& state, CommandContext& ctx) override {
        _canceled = !Run(state, ctx, _pawn, _damage, _reason, &_attachments);
    }
    void BeginEffects(PresenterManagers& presenters) override;

    /// False when the pawn had already been killed. The pawns attached to it, which die with it, are added to
    /// `attachments` where it is given.
    static bool Run(BattleState& state, CommandContext& ctx, Pawn& pawn, const DamageInstance& damage,
                    DeathReason reason, std::vector<Pawn*>* attachments);

    /// Feeds the objective counters that count deaths.
    static void IncrementDeathCounter(BattleState& state, const PawnCardData& pawnData, PlayerId owner, bool isHero);

    /// Takes a dead pawn out of the battle state. It is run at the end of the queue, so that handles of the dead
    /// still resolve until everything else has run.
    class RemovePawnFromBattleStateCommand;
    static CommandPtr MakeRemoval(PawnHandle pawn);

private:
    Pawn& _pawn;
    DamageInstance _damage;
    DeathReason _reason;
    std::vector<Pawn*> _attachments;
    bool _canceled = false;
};

/// Kills whatever stands on the hex when the command executes.
class KillPawnAtCoordsCommand final : public IGameCommand {
public:
    KillPawnAtCoordsCommand(HexCoords coords, const DamageInstance& damage, DeathReason reason)
        : _coords(coords), _damage(damage), _reason(reason) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    HexCoords _coords;
    DamageInstance _damage;
    DeathReason _reason;
    std::optional<KillPawnCommand> _cmd;
};

} // namespace veyrun
