/*
 * Takes pawns off the board and lands them again, replaces a pawn by a tomb, and turns a pawn
 * neutral. A phase-out and a tomb both remove the pawn through TakeOffBoard, and Land undoes that.
 * A phase-out leaves an entry in PhaseInQueue; a PhaseInCommand opens a transaction of landing
 * attempts. What happened is recorded in members such as _canceled and _landedOn, because the
 * visuals play after the board has moved on.
 */
#include "core/commands/movement/phase_commands.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/commands/combat/damage_commands.h"
#include "core/commands/display/command_display_dispatcher.h"
#include "core/commands/display/presenter_managers.h"
#include "core/commands/pawns/pawn_state_commands.h"
#include "core/commands/pawns/spawn_commands.h"
#include "core/data/card_data.h"
#include "core/data/specific_references.h"
#include "core/scripts/run_effect_script_command.h"
#include "core/util/arrays.h"

#include <ranges>
#include <utility>

namespace veyrun {
namespace {

/// Deaths can refill a hex without end, so a forced return gives up after this many.
constexpr int MaxKillsPerReturn = 8;

// The scripts run while the pawn still has its hex and its place in the lists. It must then leave
// both lists, since Land adds it to both again.
void TakeOffBoard(BattleState& state, CommandContext& ctx, Pawn& pawn) {
    state.Scripts().OnLeaveHexIntoVoid(state, pawn, pawn.Coordinates, ctx);
    pawn.Place(OffBoard);
    state.PawnsManager.RemovePawn(pawn);
    TryRemove(state.GetPlayer(pawn.Owner).Pawns, pawn.Handle);
}

} // namespace

void PhaseOutCommand::Execute(BattleState& state, CommandContext& ctx) {
    // A pawn already away would be queued to come back twice, and a dead one would come back to life.
    if (!_pawn.IsInPlay()) {
        _nothingToShow = true;
        return;
    }
    TakeOffBoard(state, ctx, _pawn);
    // The entry holds the round of the return, not a countdown: a pawn that leaves in round 3 with
    // a _turnCount of 2 is entered for round 5.
    state.PawnsManager.PhaseInQueue.push_back(
        {_pawn.Handle, _target, state.TurnCounter.RoundNumber + _turnCount, _force, _effect, _findNearest});
}

void PhaseOutCommand::BeginEffects(PresenterManagers& presenters) {
    if (_nothingToShow) {
        return;
    }
    IPawnPresenter* view = presenters.Pawns().TryGetPawnPresenter(_pawn);
    if (!view) {
        LogError("Failed to find presenter for phased out pawn {}", _pawn.ToString());
        _nothingToShow = true;
        return;
    }
    presenters.PlaySound(_pawn.Data->OnPhaseOutSfx);
    view->PlayPhaseOut();
}

bool PhaseOutCommand::EffectsCompleted(PresenterManagers& presenters) {
    const IPawnPresenter* view = _nothingToShow ? nullptr : presenters.Pawns().TryGetPawnPresenter(_pawn);
    if (!view) {
        return true;
    }
    // The no-wait mode polls a command at most once, so the view is hidden then or it would stay on the board.
    if (view->IsPhasedOut() || presenters.CmdDispatch().DontWait()) {
        presenters.Pawns().HidePresenter(_pawn);
        // Later polls then answer true at once and cannot hide a pawn that has come back
        // meanwhile.
        _nothingToShow = true;
    }
    return _nothingToShow;
}

/// One attempt to land.
class PhaseInCommand::PhaseInInternalCommand final : public IGameCommand {
public:
    PhaseInInternalCommand(Pawn& pawn, Landing landing, int kills) : _pawn(pawn), _landing(landing), _kills(kills) {}

    void Execute(BattleState& state, CommandContext& ctx) override {
        // A pawn freed from its tomb can die of old wounds before it has landed.
        if (_pawn.ReportedDead) {
            return;
        }
        Pawn* occupant = state.PawnsManager.TryGetPawn(_landing.Coords);
        if (!occupant) {
            Land(state, ctx, _landing.Coords);
            return;
        }
        _pawn.Place(OffBoard);
        // FindNearest takes precedence over Force: if both are set and no free hex is found,
        // nobody is crushed and the pawn stays off the board.
        if (_landing.FindNearest) {
            const BitBoard taken = ~state.BoardManager.GetFreeBitboard(state.PawnsManager);
            const HexList nearest = Spawner::FindSpawnFields(state, _landing.Coords, 1, taken);
            if (!nearest.empty()) {
                Land(state, ctx, nearest.front());
            }
        } else if (_landing.Force && _kills < MaxKillsPerReturn) {
            // The damage equals the occupant's whole health. The next attempt follows the kill
            // because it must look at the hex again. With _kills starting at 0, the attempts
            // numbered 0 to 7 may crush an occupant, while number 8 can only land on a free hex.
            ctx.Schedule<KillPawnCommand>(*occupant, DamageInstance(occupant, occupant->Health, _pawn.Owner),
                                          DeathReason::Damage);
            ctx.Schedule<PhaseInInternalCommand>(_pawn, _landing, _kills + 1);
        }
    }

    void BeginEffects(PresenterManagers& presenters) override {
        if (_landedOn) {
            presenters.Pawns().PhaseIn(_pawn, _landedOn->Coords, _landedOn->Direction);
            presenters.PlaySound(_pawn.Data->OnPhaseInSfx);
        }
    }

private:
    // The facing is chosen before _landedOn is recorded, and that happens before the enter scripts
    // run, so the visuals show the landing itself even if a script then moves or turns the pawn.
    void Land(BattleState& state, CommandContext& ctx, HexCoords hex) {
        state.PawnsManager.ListPawn(_pawn.Handle);
        state.GetPlayer(_pawn.Owner).Pawns.push_back(_pawn.Handle);
        _pawn.Place(hex);
        if (_landing.UseOptimalDirection) {
            _pawn.Direction = BoardManager::FindOptimalEnemyDirection(state, hex);
        }
        _landedOn = HexTarget{hex, _pawn.Direction};
        state.Scripts().OnEnterHexFromVoid(state, _pawn, hex, ctx);
        ctx.ScheduleEndOfQueue<CheckPawnDeathCommand>(_pawn, DamageInstance(), *this);
    }

    Pawn& _pawn;
    Landing _landing;
    int _kills;
    std::optional<HexTarget> _landedOn;
};

// The early return drops the effect along with the landing. Otherwise the effect aims at the
// requested hex, even when the pawn came down elsewhere or not at all.
void PhaseInCommand::Execute(BattleState& /*state*/, CommandContext& ctx) {
    if (!_pawn || _pawn->ReportedDead || !Board::CoordsValid(_landing.Coords)) {
        return;
    }
    ctx.ScheduleTransaction<PhaseInInternalCommand>(*_pawn, _landing, 0);
    if (_effect) {
        ctx.Schedule<RunEffectScriptCommand>(*_effect, _pawn->Owner, _landing.Coords);
    }
}

EntombCommand::EntombCommand(Pawn& pawn, PawnCardId replacement, PlayerId player)
    : _pawn(pawn), _replacement(replacement), _player(player) {
    pawn.IsEntombed = true;
}

void EntombCommand::Execute(BattleState& state, CommandContext& ctx) {
    if (!_pawn.IsInPlay()) {
        // A pawn that has phased out meanwhile escapes the tomb.
        if (Contains(state.PawnsManager.PhaseInQueue | std::views::transform(&PhaseIn::Pawn), _pawn.Handle)) {
            _pawn.IsEntombed = false;
        }
        _canceled = true;
        return;
    }
    // Kept because TakeOffBoard overwrites the pawn's coordinates, while the tomb must stand where
    // the pawn stood.
    const HexCoords hex = _pawn.Coordinates;
    TakeOffBoard(state, ctx, _pawn);
    ctx.Schedule<SpawnPawnCommand>(SpawnRequest{
        .Owner = _player, .Unit = &_replacement.Get(), .Coords = hex, .Facing = _pawn.Direction, .Force = true});
    // Scheduled behind the spawn, and ties the tomb to its pawn only if the hex then holds the
    // replacement unit. The step captures `this`, so the command has to outlive it.
    ctx.Schedule(Step([this, hex](BattleState& battle, CommandContext&) {
        const Pawn* tomb = battle.PawnsManager.TryGetPawn(hex);
        if (tomb && tomb->Data == &_replacement.Get()) {
            battle.PawnsManager.EntombedPawns.push_back({tomb->Handle, _pawn.Handle, hex});
            battle.PawnsManager.UnitsChanged();
        }
    }));
}

void EntombCommand::BeginEffects(PresenterManagers& presenters) {
    if (!_canceled) {
        presenters.Pawns().HidePresenter(_pawn);
    }
}

void EntombAtCoordsCommand::Execute(BattleState& state, CommandContext& ctx) {
    if (Pawn* pawn = state.PawnsManager.TryGetPawn(_coords)) {
        // The inner command is made only here, so the pawn counts as entombed from now on and not
        // earlier. It is kept in _cmd because the step that it schedules points at it and
        // BeginEffects needs it later.
        _cmd.emplace(*pawn, _replacement, _player).Execute(state, ctx);
    }
}

void EntombAtCoordsCommand::BeginEffects(PresenterManagers& presenters) {
    if (_cmd) {
        _cmd->BeginEffects(presenters);
    }
}

void SingCommand::Execute(BattleState& state, CommandContext& ctx) {
    if (_pawn.ReportedDead) {
        _canceled = true;
        return;
    }
    // The old owner is kept because the list and the death counter below still need it once Owner
    // says Neutral.
    const PlayerId oldOwner = std::exchange(_pawn.Owner, PlayerId::Neutral);
    state.PawnsManager.UnitsChanged();
    // A pawn that is off the board joins its new side's list when it returns.
    if (TryRemove(state.GetPlayer(oldOwner).Pawns, _pawn.Handle)) {
        state.NeutralPlayer().Pawns.push_back(_pawn.Handle);
    }
    const SpecificReferences& references = SpecificReferences::Load();
    for (const KeywordId keyword : _pawn.Keywords) {
        if (keyword != references.ObjectKeyword && keyword != references.ImmobileKeyword) {
            ctx.ScheduleImmediately<RemoveKeywordCommand>(_pawn, keyword);
        }
    }
    if (_pawn.HasFlagAny(PawnFlags::SingCountsAsKill)) {
        KillPawnCommand::IncrementDeathCounter(state, *_pawn.Data, oldOwner, _pawn.IsHero);
    }
    state.Scripts().OnSing(_pawn, state, ctx);
}

void SingCommand::BeginEffects(PresenterManagers& presenters) {
    if (!_canceled) {
        presenters.Pawns().ReplaceFactionObjects(_pawn, Faction::Neutral);
    }
}

} // namespace veyrun
