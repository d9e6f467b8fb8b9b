#pragma once

/// A pawn walks, jumps or turns; two pawns trade places.

#include "core/battle/board/hex.h"
#include "core/commands/display/visual_steps.h"
#include "core/commands/game_command.h"

namespace veyrun {

class IPawnPresenter;
class Pawn;

/// Moves and turns a pawn from where it stands when the command is made. A commanded move (`playerAction`) spends the
/// pawn's move; a forced one does not. An entombed or immovable pawn, or a taken hex, cancels it.
class MovePawnCommand final : public IGameCommand {
public:
    MovePawnCommand(Pawn& pawn, HexCoords coords, Direction direction, bool playerAction);

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& presenters) override;

private:
    enum class Visuals { Animation, PhasingOut, PhasingIn, Done };

    bool IsRefused(BattleState& state) const;
    void FireTriggers(BattleState& state, CommandContext& ctx);

    Pawn& _pawn;
    HexCoords _coords;
    Direction _direction;
    bool _playerAction;
    HexCoords _from;
    Direction _fromDirection;
    bool _longJump = false;
    Visuals _visuals = Visuals::Animation;
    PendingVisuals _animation;
};

/// Exchanges the hexes of two pawns and, `withRotations`, their facings. Even immovable pawns are swapped.
class SwapPawnsCommand final : public IGameCommand {
public:
    SwapPawnsCommand(Pawn& pawn1, Pawn& pawn2, bool withRotations)
        : _pawn1(pawn1), _pawn2(pawn2), _withRotations(withRotations) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& presenters) override;

private:
    Pawn& _pawn1;
    Pawn& _pawn2;
    bool _withRotations;
    // Each hex with the facing of the pawn that ends up on it.
    HexCoords _coords1{};
    HexCoords _coords2{};
    Direction _direction1 = Direction::None;
    Direction _direction2 = Direction::None;
    bool _canceled = false;
    PendingVisuals _animations;
};

} // namespace veyrun
