/*
 * Pushes pawns by one hex, slides them until something stops them, and does either to a whole
 * group. PushPawnCommand settles on a move, a collision or nothing and records which, so that its
 * visuals match. A slide repeats itself: while the way is free, each leg schedules one such push
 * and then the next leg, and a blocked leg can collide through the same DoCollision. The group
 * commands schedule their pushes from the front row backwards.
 */
#include "core/commands/movement/push_commands.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/battle/board/hex_patterns.h"
#include "core/battle/pawns/pawn_systems.h"
#include "core/commands/combat/damage_commands.h"
#include "core/commands/display/presenter_managers.h"
#include "core/data/game_constants.h"
#include "core/scripts/run_effect_script_command.h"
#include "core/util/arrays.h"

namespace veyrun {
namespace {

/// The boss collides once per action, however many pushes that action makes.
bool ClaimBossCollision(BattleState& state) {
    BossContext* boss = state.TryGetBossContext();
    if (!boss) {
        LogError("Boss Proxy/Body found on a level with no boss context - this is a bug");
        return true;
    }
    // Reads and sets the mark in one step: the first push finds it false and may collide, while
    // later ones find it set and may not.
    return !std::exchange(boss->PushedThisAction, true);
}

bool IsOutOfReach(const Pawn& pawn) {
    return !pawn.IsInPlay() || pawn.Parent;
}

/// Visits the pawns that still exist, beginning with the row that lies furthest along `direction`.
template <class Visitor>
void ForEachFrontToBack(const BattleState& state, const std::vector<PawnHandle>& pawns, Direction direction,
                        Visitor visit) {
    if (!IsValid(direction)) {
        return;
    }
    // Of two pawns in line, the front one is scheduled first, so that it can leave its hex before
    // the other is pushed into it. In the other order the rear one would find the hex taken and
    // collide.
    for (const HexPatterns::Row& row : HexPatterns::OrthogonalRowsForDirection.Get(Opposite(direction))) {
        for (const PawnHandle handle : pawns) {
            Pawn* pawn = handle.Get(state);
            // The validity test must come before the index, because a pawn off the board stands at
            // (-1, -1) and belongs to no row.
            if (pawn && Board::CoordsValid(pawn->Coordinates) && Contains(row, Board::CoordsToIdx(pawn->Coordinates))) {
                visit(*pawn);
            }
        }
    }
}

} // namespace

// Scripts are asked separately for the pushed pawn and the one it hits, so either can be spared
// alone. The pushed pawn's hit is given the hex behind it: at (3, 2) with a pushDirection of (1,
// 0), that is (2, 2). The prediction notes the collision even when the damage is prevented.
void PushPawnCommand::DoCollision(BattleState& state, CommandContext& ctx, Pawn& pawn, HexCoords to,
                                  HexCoords pushDirection, bool targetWalkable, bool targetPawnExists,
                                  bool showPrediction, Pawn* targetPawn, IGameCommand& callingCommand) {
    const ScriptManager& scripts = state.Scripts();
    if (const auto [damage, prevented] = scripts.OnCollision(state, pawn, to, Config::CollisionDamage, ctx);
        !prevented) {
        ApplyCollisionDamage(pawn, pawn.Coordinates - pushDirection, damage, ctx, callingCommand);
    }
    if (state.PredictionLog && showPrediction) {
        state.PredictionLog->Collisions.push_back({pawn.Handle, pawn.Coordinates, to});
    }
    // Callers pass targetPawnExists as false for a pawn that does not budge; then only that pawn
    // is hurt, even if another stands on the target hex.
    if (!targetWalkable || !targetPawnExists || !targetPawn) {
        return;
    }
    if (const auto [damage, prevented] =
            scripts.OnCollision(state, *targetPawn, pawn.Coordinates, Config::CollisionDamage, ctx);
        !prevented) {
        ApplyCollisionDamage(*targetPawn, pawn.Coordinates, damage, ctx, callingCommand);
    }
}

void PushPawnCommand::ApplyCollisionDamage(Pawn& pawn, HexCoords colliderCoords, int damage, CommandContext& ctx,
                                           IGameCommand& callingCommand) {
    const DamageInstance hit(&pawn, damage, PlayerId::Neutral, colliderCoords);
    ctx.ScheduleSimultanousAfterVisuals(MakeCommand<ApplyDamageCommand>(hit, &callingCommand), &callingCommand);
}

void PushPawnCommand::Execute(BattleState& state, CommandContext& ctx) {
    if (IsOutOfReach(_pawn)) {
        _prevented = true;
        return;
    }
    const bool isBoss = _pawn.HasFlagAny(PawnFlags::BossBody | PawnFlags::BossProxy);
    _immovable = isBoss || _pawn.HasFlagAny(PawnFlags::ImmovableMask);
    // An immovable pawn or a boss counts as colliding even when it is pushed towards a free hex.
    _collision =
        _immovable || !state.BoardManager.IsWalkable(_targetCoords) || state.PawnsManager.TryGetPawn(_targetCoords);
    if (!_collision) {
        ScheduleMove(state, ctx);
    } else if (isBoss && !ClaimBossCollision(state)) {
        _prevented = true;
    } else {
        Pawn* target = state.PawnsManager.TryGetPawn(_targetCoords);
        DoCollision(state, ctx, _pawn, _targetCoords, _targetCoords - _pawn.Coordinates,
                    state.BoardManager.IsWalkable(_targetCoords), target && !_immovable, !_immovable, target, *this);
    }
}

void PushPawnCommand::ScheduleMove(BattleState& state, CommandContext& ctx) {
    const HexCoords from = _pawn.Coordinates;
    if (state.PredictionLog) {
        state.PredictionLog->Pushes.push_back({_pawn.Handle, from, _targetCoords});
    }
    // `from` is captured beforehand because Move overwrites the coordinates that the scripts need.
    // The legs of a slide leave OnPush out here, since the slide fires it itself.
    ctx.ScheduleSimultanousWithCurrent(Step([this, from](BattleState& battle, CommandContext& stepCtx) {
        _pawn.Move(_targetCoords, _pawn.Direction);
        EmbersSystem::ConsumeEmbers(battle, _pawn, stepCtx);
        battle.Scripts().OnAnyMove(battle, _pawn, stepCtx, from, _targetCoords);
        if (_triggerPushCommand) {
            battle.Scripts().OnPush(battle, _pawn, stepCtx, from, _targetCoords);
        }
        battle.Scripts().OnForcedMove(battle, _pawn, stepCtx, from, _targetCoords);
    }));
}

void PushPawnCommand::BeginEffects(PresenterManagers& presenters) {
    if (_prevented) {
        return;
    }
    IPawnPresenter* view = presenters.Pawns().TryGetPawnPresenter(_pawn);
    if (!view) {
        LogError("Tried to push pawn with no presenter");
        return;
    }
    // Tested before _collision, which is also true for an immovable pawn.
    if (_immovable) {
        view->AnimatePushUp(_animation.Add(), {});
    } else if (_collision) {
        view->AnimateCollision(_targetCoords, _animation.Add());
    } else {
        view->AnimatePush(_targetCoords, _animation.Add());
    }
    presenters.PlaySound(_collision ? "Play_Pawn_collide" : "Play_Pawn_pushback");
    presenters.UI().ShowTutorialBubble(_targetCoords, TutorialPrompt::Push, false);
    presenters.Board().UpdateSpawners();
}

bool PushPawnCommand::EffectsCompleted(PresenterManagers& presenters) {
    return _animation.Completed() || !presenters.Pawns().TryGetPawnPresenter(_pawn);
}

void PushPawnUntilBlockedCommand::Execute(BattleState& state, CommandContext& ctx) {
    if (_pawn.IsEntombed || IsOutOfReach(_pawn)) {
        return;
    }
    const HexCoords to = _pawn.Coordinates + _direction;
    // The proxy is held too: its single push never moves it, so it would be pushed for ever.
    if (_pawn.HasFlagAny(PawnFlags::ImmovableMask | PawnFlags::BossMask)) {
        // Only the held pawn is hurt, and the return below also skips the end effect.
        if (_doCollision) {
            PushPawnCommand::DoCollision(state, ctx, _pawn, to, _direction, /*targetWalkable=*/false,
                                         /*targetPawnExists=*/false, /*showPrediction=*/false, nullptr, *this);
        }
        return;
    }
    // Later legs are made with this flag off, so the script runs at most once per slide, even if
    // the first leg is already blocked.
    if (_triggerPushScript) {
        state.Scripts().OnPush(state, _pawn, ctx, _pawn.Coordinates, to);
    }
    const bool walkable = state.BoardManager.IsWalkable(to);
    if (walkable && !state.PawnsManager.TryGetPawn(to)) {
        // Each leg looks at the board afresh. With two free hexes ahead, the command executes
        // three times: two legs push and the third finds the way blocked. A pawn that is no longer
        // alive stops here, without collision or end effect.
        if (_pawn.IsAlive()) {
            ctx.ScheduleTransaction<PushPawnCommand>(_pawn, to, /*triggerPushCommand=*/false);
            ctx.Schedule<PushPawnUntilBlockedCommand>(_pawn, _direction, _doCollision, _onEndEffect,
                                                      /*triggerPushScript=*/false);
        }
        return;
    }
    if (_doCollision) {
        Pawn* target = walkable ? state.PawnsManager.TryGetPawn(to) : nullptr;
        PushPawnCommand::DoCollision(state, ctx, _pawn, to, _direction, walkable, target != nullptr,
                                     /*showPrediction=*/true, target, *this);
    }
    // A slide that merely peters out at the edge of the board sets nothing off.
    if (_onEndEffect && (walkable || _doCollision)) {
        // A walkable hex at this point holds a pawn, as a free one has returned above. The effect
        // is cast on the pushed pawn's own hex, not on the one that blocked it.
        ctx.ScheduleImmediately<RunEffectScriptCommand>(*_onEndEffect, _pawn.Owner, _pawn.Coordinates);
    }
}

void BatchPushCommand::Execute(BattleState& state, CommandContext& ctx) {
    ForEachFrontToBack(state, _pawns, _direction, [&](Pawn& pawn) {
        // The target is worked out from where the pawn stands when the batch executes.
        ctx.ScheduleTransaction<PushPawnCommand>(pawn, GetFieldInDirection(pawn.Coordinates, _direction),
                                                 /*triggerPushCommand=*/true);
    });
}

void BatchPushUntilCollideCommand::Execute(BattleState& state, CommandContext& ctx) {
    ForEachFrontToBack(state, _pawns, _direction, [&](Pawn& pawn) {
        ctx.ScheduleTransaction<PushPawnUntilBlockedCommand>(pawn, ToOffset(_direction), /*doCollision=*/true,
                                                             std::nullopt);
    });
}

void PushPawnUpCommand::BeginEffects(PresenterManagers& presenters) {
    if (IPawnPresenter* view = presenters.Pawns().TryGetPawnPresenter(_pawn)) {
        view->AnimatePushUp({}, _animation.Add());
    }
}

bool PushPawnUpCommand::EffectsCompleted(PresenterManagers& presenters) {
    // A pawn whose view is gone counts as finished, so that nothing waits for its animation.
    return _animation.Completed() || !presenters.Pawns().TryGetPawnPresenter(_pawn);
}

} // namespace veyrun
