#include "core/commands/pawns/spawn_commands.h"

#include "core/battle/battle_state.h"
#include "core/battle/board/hex_patterns.h"
#include "core/battle/pawns/pawn_systems.h"
#include "core/commands/combat/damage_commands.h"
#include "core/commands/display/command_display_dispatcher.h"
#include "core/commands/display/presentation_commands.h"
#include "core/commands/display/presenter_managers.h"
#include "core/commands/pawns/pawn_state_commands.h"
#include "core/data/card_data.h"
#include "core/data/game_constants.h"

#include <ranges>

namespace veyrun {
namespace {

template <class Keywords>
void ScheduleKeywords(CommandContext& ctx, Pawn& pawn, const Keywords& keywords) {
    for (const KeywordId keyword : keywords) {
        ctx.Schedule<AddKeywordCommand>(pawn, keyword);
    }
}

void ShakeGroundAround(PresenterManagers& presenters, HexCoords coords) {
    const HexList free = AdjacentPattern(presenters.State()).GetPatternFields(coords, Direction::None, 0, true);
    // The landing hex leads the pattern; only the free ground around it shakes.
    for (const HexCoords neighbour : free | std::views::drop(1)) {
        presenters.Board().PlayShakeAnimation(neighbour);
    }
    presenters.Camera().Shake();
}

} // namespace

void SpawnPawnCommand::Execute(BattleState& state, CommandContext& ctx) {
    if (!Board::CoordsValid(_request.Coords)) {
        return;
    }
    if (Pawn* occupant = state.PawnsManager.TryGetPawn(_request.Coords)) {
        if (_request.Force) {
            // The second attempt is not forced: a hex that the kill does not free cancels the spawn.
            auto retry = MakeCommand<SpawnPawnCommand>(_request);
            retry->_request.Force = false;
            _retry = retry.get();
            ctx.ScheduleTransactionImmediately(MakeCommandList(
                MakeCommand<KillPawnCommand>(*occupant, DamageInstance(), DeathReason::Damage), std::move(retry)));
        }
        return;
    }

    Pawn& pawn = CreatePawn(state);
    state.Scripts().OnPawnCreated(state, pawn, ctx);
    pawn.Unstable = _request.Unstable;
    pawn.CorrespondingCard = _request.CardUsed;
    _createdPawn = &pawn;

    if (pawn.Upgrades->OverrideKeywords) {
        ScheduleKeywords(ctx, pawn, *pawn.Upgrades->OverrideKeywords);
    } else {
        ScheduleKeywords(ctx, pawn, pawn.Data->Keywords);
    }
    ScheduleKeywords(ctx, pawn, pawn.Upgrades->Keywords);
    ctx.ScheduleTransaction(Step([&pawn](BattleState& battle, CommandContext& stepCtx) {
        battle.Scripts().OnPawnSummoned(battle, pawn, stepCtx);
        EmbersSystem::ConsumeEmbers(battle, pawn, stepCtx);
    }));
    ctx.ScheduleTransaction(Step([&pawn](BattleState& battle, CommandContext& stepCtx) {
        battle.Scripts().OnLatePawnSummoned(battle, pawn, stepCtx);
    }));
    ctx.Schedule<UpdatePawnStatusDisplayCommand>(pawn);
}

Pawn& SpawnPawnCommand::CreatePawn(BattleState& state) const {
    const PawnCardData& unit = *_request.Unit;
    Pawn& pawn = state.AddNewPawn(_request.Owner);
    pawn.Data = &unit;
    CardUpgrades upgrades = _request.Upgrades;
    if (pawn.Owner == PlayerId::Two) {
        upgrades.Level = state.DifficultyInfo().AdjustEnemyLevel(unit, upgrades.Level);
    }
    // A card lives as long as the battle and its upgrades never change, so a pawn that keeps them as played points at
    // the card's own instead of looking them up among the kept ones, under the table's lock.
    const Card* played = _request.CardUsed.get();
    pawn.Upgrades = played && played->Upgrades == upgrades ? &played->Upgrades : &state.Cards().KeepUpgrades(upgrades);
    pawn.BaseMaxHp = unit.GetBaseHealth(upgrades);
    pawn.Health = pawn.BaseMaxHp - upgrades.Fatigue;
    pawn.ModifierStacks.Set(Modifier::Kind::Fatigue, upgrades.Fatigue);
    pawn.BaseAttack = unit.GetAttack(upgrades);
    pawn.Attack = pawn.BaseAttack;
    pawn.IsHero = _request.IsHero;
    pawn.Move(_request.Coords, _request.Facing);
    pawn.Flags = _request.Flags | static_cast<PawnFlags>(unit.InitialFlags) | PawnFlags::SummoningSickness;

    Player& owner = state.GetPlayer(pawn.Owner);
    if (pawn.IsHero) {
        owner.HeroHandle = pawn.Handle;
    }
    owner.Pawns.push_back(pawn.Handle);
    state.PawnsManager.ListPawn(pawn.Handle);
    return pawn;
}

void SpawnPawnCommand::BeginEffects(PresenterManagers& presenters) {
    if (!_createdPawn) {
        return;
    }
    presenters.Pawns().CreatePawnPresenter(*_createdPawn, _request.Coords, presenters.Actions().InMulligan());
    _timer.Start(presenters);
    if (_createdPawn->Health >= Config::ShakeOnSpawnHP) {
        ShakeGroundAround(presenters, _request.Coords);
    }
    presenters.Board().UpdateSpawners();

    // The new stat bar has buffs to settle once the list being played is over.
    BattleState& state = presenters.State();
    state.CommandQueue.ResolveBuffsAtTheEnd = true;
    presenters.CmdDispatch().ExecuteAndDispatch(state);
    presenters.PlaySound(_request.Unit->OnSummonSfx);
}

bool SpawnPawnCommand::EffectsCompleted(PresenterManagers& presenters) {
    return _timer.HasPassed(presenters, Config::PawnSpawnEffectDelay);
}

class SpawnAttachmentCommand::SpawnAttachmentInternalCommand final : public IGameCommand {
public:
    SpawnAttachmentInternalCommand(const Pawn& parent, const SpawnPawnCommand& spawn)
        : _parent(parent.Handle), _spawn(spawn) {}

    void Execute(BattleState& state, CommandContext& /*ctx*/) override {
        if (Pawn* attachment = _spawn.CreatedPawn()) {
            attachment->Parent = _parent;
            // It stands for its parent and is no unit of its own.
            state.PawnsManager.UnitsChanged();
            state.PawnsManager.AttachmentJoined();
        }
    }

private:
    PawnHandle _parent;
    const SpawnPawnCommand& _spawn;
};

void SpawnAttachmentCommand::Execute(BattleState& /*state*/, CommandContext& ctx) {
    ctx.ScheduleTransaction(Step([this](BattleState&, CommandContext& stepCtx) {
        // The script that summons the attachment may have killed the parent by now.
        if (_parentPawn.ReportedDead) {
            return;
        }
        const auto& spawn = stepCtx.Schedule<SpawnPawnCommand>(_request);
        stepCtx.Schedule<SpawnAttachmentInternalCommand>(_parentPawn, spawn);
    }));
}

} // namespace veyrun
