#include "core/commands/movement/move_commands.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/battle/pawns/pawn_systems.h"
#include "core/commands/display/command_display_dispatcher.h"
#include "core/commands/display/presenter_managers.h"
#include "core/commands/flow/game_manager.h"
#include "core/data/card_data.h"

#include <utility>

namespace veyrun {
namespace {

constexpr std::string_view MoveSound = "Play_Pawn_move";

/// The view turns to stone and comes back on another hex.
void Reappear(IPawnPresenter& view, HexCoords coords, Direction direction, Callback onComplete) {
    view.OutlineOff();
    view.StonificateOutIn([&view, coords, direction] { view.PlaceAt(coords, direction); },
                          [&view, onComplete = std::move(onComplete)] {
                              onComplete();
                              view.OutlineActive();
                          });
}

} // namespace

MovePawnCommand::MovePawnCommand(Pawn& pawn, HexCoords coords, Direction direction, bool playerAction)
    : _pawn(pawn), _coords(coords), _direction(direction), _playerAction(playerAction), _from(pawn.Coordinates),
      _fromDirection(pawn.Direction) {}

void MovePawnCommand::Execute(BattleState& state, CommandContext& ctx) {
    if (IsRefused(state)) {
        _visuals = Visuals::Done;
        return;
    }
    _longJump = Distance(_pawn.Coordinates, _coords) > 1;
    if (_playerAction) {
        const bool hasBonusMove = _pawn.HasFlagAny(PawnFlags::HasBonusMoveAvailable);
        _pawn.ClearFlag(hasBonusMove ? PawnFlags::HasBonusMoveAvailable : PawnFlags::HasStandardMoveAvailable);
    }
    _pawn.Move(_coords, _direction);
    if (_from != _coords) {
        FireTriggers(state, ctx);
    } else if (_playerAction) {
        state.Scripts().OnRotateInPlace(state, _pawn, ctx);
    }
}

bool MovePawnCommand::IsRefused(BattleState& state) const {
    // A pawn that has died or left the board earlier in the list would be put back on a hex without being in play.
    if (!_pawn.IsInPlay() || _pawn.IsEntombed || _pawn.HasFlagAny(PawnFlags::ImmovableMask)) {
        return true;
    }
    // Selectors such as `front` leave the grid at the board's edge.
    if (!Board::CoordsValid(_coords)) {
        return true;
    }
    // Two steps of one script can have chosen the same free hex.
    const Pawn* occupant = _coords != _pawn.Coordinates ? state.PawnsManager.TryGetPawn(_coords) : nullptr;
    return occupant && !occupant->ReportedDead;
}

void MovePawnCommand::FireTriggers(BattleState& state, CommandContext& ctx) {
    const ScriptManager& scripts = state.Scripts();
    if (_playerAction) {
        scripts.OnBeforeCommandedMove(state, _pawn, ctx, _from, _coords);
    }
    EmbersSystem::ConsumeEmbers(state, _pawn, ctx);
    scripts.OnAnyMove(state, _pawn, ctx, _from, _coords);
    if (_playerAction) {
        scripts.OnCommandedMove(state, _pawn, ctx, _from, _coords);
        scripts.OnAfterCommandedMove(state, _pawn, ctx);
    } else {
        scripts.OnForcedMove(state, _pawn, ctx, _from, _coords);
    }
}

void MovePawnCommand::BeginEffects(PresenterManagers& presenters) {
    IPawnPresenter* view = presenters.Pawns().TryGetPawnPresenter(_pawn);
    if (_visuals == Visuals::Done || !view) {
        return;
    }
    presenters.PlaySound(MoveSound);
    if (!_longJump) {
        // An enemy ends its walk facing the way that it faces by now, which saves showing a turn after it.
        const bool isComputerEnemy = _pawn.Owner == PlayerId::Two && !GameManager::DEBUG_AI_DISABLED;
        view->OnPawnAnimateMove(_from, _fromDirection, _coords, isComputerEnemy ? _pawn.Direction : _direction,
                                _animation.Add());
    } else if (_pawn.Data->HasLongJumpAnimation && !presenters.CmdDispatch().DontWait()) {
        // The phase-in starts from a later poll, which the no-wait mode may never make: the view would stay away.
        view->PlayPhaseOut();
        _visuals = Visuals::PhasingOut;
    } else {
        Reappear(*view, _coords, _direction, _animation.Add());
    }
    presenters.Board().UpdateSpawners();
}

bool MovePawnCommand::EffectsCompleted(PresenterManagers& presenters) {
    if (_visuals == Visuals::Done) {
        return true;
    }
    IPawnPresenter* view = presenters.Pawns().TryGetPawnPresenter(_pawn);
    if (!view) {
        LogError("Missing presenter for pawn {} while trying to push it", _pawn.ToString());
        _visuals = Visuals::Done;
        return true;
    }
    if (_visuals == Visuals::PhasingOut && view->IsPhasedOut()) {
        view->PlaceAt(_coords, _direction);
        view->PlayPhaseIn();
        _visuals = Visuals::PhasingIn;
    }
    if (_visuals == Visuals::Animation ? _animation.Completed() : _visuals == Visuals::PhasingIn && view->IsIdle()) {
        _visuals = Visuals::Done;
    }
    return _visuals == Visuals::Done;
}

void SwapPawnsCommand::Execute(BattleState& state, CommandContext& ctx) {
    // A pawn that has died or left the board would otherwise be brought onto the other's hex, out of every list.
    if (!_pawn1.IsInPlay() || !_pawn2.IsInPlay()) {
        _canceled = true;
        return;
    }
    _coords1 = _pawn1.Coordinates;
    _coords2 = _pawn2.Coordinates;
    _direction1 = _withRotations ? _pawn1.Direction : _pawn2.Direction;
    _direction2 = _withRotations ? _pawn2.Direction : _pawn1.Direction;
    _pawn1.Move(_coords2, _direction2);
    _pawn2.Move(_coords1, _direction1);
    state.Scripts().OnAnyMove(state, _pawn1, ctx, _coords1, _coords2);
    state.Scripts().OnAnyMove(state, _pawn2, ctx, _coords2, _coords1);
}

void SwapPawnsCommand::BeginEffects(PresenterManagers& presenters) {
    IPawnPresenter* view1 = presenters.Pawns().TryGetPawnPresenter(_pawn1);
    IPawnPresenter* view2 = presenters.Pawns().TryGetPawnPresenter(_pawn2);
    if (_canceled || !view1 || !view2) {
        return;
    }
    presenters.PlaySound(MoveSound);
    Reappear(*view1, _coords2, _direction2, _animations.Add());
    if (view2 != view1) {
        Reappear(*view2, _coords1, _direction1, _animations.Add());
    }
    presenters.Board().UpdateSpawners();
}

bool SwapPawnsCommand::EffectsCompleted(PresenterManagers& presenters) {
    return _animations.Completed() || !presenters.Pawns().TryGetPawnPresenter(_pawn1) ||
           !presenters.Pawns().TryGetPawnPresenter(_pawn2);
}

} // namespace veyrun
