#pragma once

/// Pushes move a pawn against its will. A blocked push is a collision, which hurts both the pawn and what it runs into.

#include "core/battle/board/hex.h"
#include "core/battle/pawns/pawn_handle.h"
#include "core/commands/display/visual_steps.h"
#include "core/commands/game_command.h"
#include "core/data/ids.h"

#include <optional>
#include <utility>
#include <vector>

namespace veyrun {

class Pawn;

/// Pushes a pawn onto a neighbouring hex.
class PushPawnCommand final : public IGameCommand {
public:
    PushPawnCommand(Pawn& pawn, HexCoords targetCoords, bool triggerPushCommand)
        : _pawn(pawn), _targetCoords(targetCoords), _triggerPushCommand(triggerPushCommand) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& presenters) override;

    /// `pawn`, pushed by `pushDirection`, meets the hex `to`: its collision hurts it and, when `to` is walkable and
    /// holds `targetPawn`, that pawn too. The damage shows once `callingCommand` has been shown.
    static void DoCollision(BattleState& state, CommandContext& ctx, Pawn& pawn, HexCoords to, HexCoords pushDirection,
                            bool targetWalkable, bool targetPawnExists, bool showPrediction, Pawn* targetPawn,
                            IGameCommand& callingCommand);
    /// Hurts `pawn` as from the hex `colliderCoords`, once `callingCommand` has been shown.
    static void ApplyCollisionDamage(Pawn& pawn, HexCoords colliderCoords, int damage, CommandContext& ctx,
                                     IGameCommand& callingCommand);

private:
    void ScheduleMove(BattleState& state, CommandContext& ctx);

    Pawn& _pawn;
    HexCoords _targetCoords;
    bool _triggerPushCommand;
    bool _prevented = false;
    bool _collision = false;
    bool _immovable = false;
    PendingVisuals _animation;
};

/// Pushes a pawn hex after hex, looking at the board anew after each step, and may cast a spell where it stops.
class PushPawnUntilBlockedCommand final : public IGameCommand {
public:
    /// `dir` is the offset of one step.
    PushPawnUntilBlockedCommand(Pawn& pawn, HexCoords dir, bool doCollision, std::optional<SpellEffectId> onEndEffect,
                                bool triggerPushScript = true)
        : _pawn(pawn), _direction(dir), _doCollision(doCollision), _onEndEffect(onEndEffect),
          _triggerPushScript(triggerPushScript) {}

    void Execute(BattleState& state, CommandContext& ctx) override;

private:
    Pawn& _pawn;
    HexCoords _direction;
    bool _doCollision;
    std::optional<SpellEffectId> _onEndEffect;
    bool _triggerPushScript;
};

/// Pushes several pawns one hex the same way, those in front first so that they make room.
class BatchPushCommand final : public IGameCommand {
public:
    BatchPushCommand(std::vector<PawnHandle> pawns, Direction direction)
        : _pawns(std::move(pawns)), _direction(direction) {}

    void Execute(BattleState& state, CommandContext& ctx) override;

private:
    std::vector<PawnHandle> _pawns;
    Direction _direction;
};

/// Pushes several pawns the same way until each collides, those in front first.
class BatchPushUntilCollideCommand final : public IGameCommand {
public:
    BatchPushUntilCollideCommand(std::vector<PawnHandle> pawns, Direction direction)
        : _pawns(std::move(pawns)), _direction(direction) {}

    void Execute(BattleState& state, CommandContext& ctx) override;

private:
    std::vector<PawnHandle> _pawns;
    Direction _direction;
};

/// Tosses a pawn's figure into the air; the model does not change.
class PushPawnUpCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    explicit PushPawnUpCommand(const Pawn& pawn) : _pawn(pawn) {}

    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& presenters) override;

private:
    const Pawn& _pawn;
    PendingVisuals _animation;
};

} // namespace veyrun
