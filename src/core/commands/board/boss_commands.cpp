/*
 * Runs the special events of boss and elite fights: the loss of boss parts, the change to a second
 * phase, a charge by two units and a flight to another hex. Execute settles the rules at once and
 * schedules new pawns and cards through the context. The visuals follow in BeginEffects, and where
 * a command has to wait for them, EffectsCompleted is polled until it returns true. The state is
 * therefore ahead of the picture, and the commands keep the positions that their visuals need.
 */
#include "core/commands/board/boss_commands.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/commands/display/presentation_commands.h"
#include "core/commands/display/presenter_managers.h"
#include "core/commands/flow/turn_commands.h"
#include "core/commands/pawns/spawn_commands.h"
#include "core/data/card_data.h"
#include "core/data/game_constants.h"
#include "core/data/presentation_refs.h"
#include "core/data/specific_references.h"
#include "core/util/arrays.h"

#include <bit>
#include <vector>

namespace veyrun {
namespace {

constexpr std::size_t TwinChargeUnits = 2;
constexpr float HuntPauseSeconds = 0.5f;
constexpr float FlyoverSeconds = 1.0f;

// Does nothing while the boss has no presenter. Args is deduced from the method and from the
// values alike, so the types must match exactly: a presenter method that takes a const reference
// would not compile here.
template <class... Args>
void PlayOnBoss(PresenterManagers& presenters, void (IBossPresenter::*animation)(Args...), Args... args) {
    if (IBossPresenter* boss = presenters.Pawns().BossPresenter()) {
        (boss->*animation)(args...);
    }
}

/// The ends of a row's first run of walkable hexes, each unless a pawn stands there.
struct Line {
    std::optional<HexCoords> Start;
    std::optional<HexCoords> End;
};

// Bit x of the row stands for the hex at x. For 0b01101110 the first run starts at bit 1; shifted
// down by 1 the row ends in three ones, so the run ends at 1 + 3 - 1 = 3, and the second run at 5
// and 6 is ignored. A run of one hex gives the same hex for both ends.
Line OpenEndsOfRow(const BattleState& state, int y) {
    const unsigned row = state.BoardManager.Walkable.GetRow(y);
    // An empty row has no run, and its count of trailing zeros would be the full width of the
    // type, which is not a valid shift below.
    if (row == 0) {
        return {};
    }
    const auto ifFree = [&](int x) {
        return state.PawnsManager.TryGetPawn({x, y}) ? std::nullopt : std::optional(HexCoords{x, y});
    };
    const int start = std::countr_zero(row);
    return {ifFree(start), ifFree(start + std::countr_one(row >> start) - 1)};
}

// Rows where a human pawn stands come first, from the lowest y up, and the remaining rows fill the
// free places in random order. With human pawns in usable rows 1, 2 and 5, rows 1 and 2 are taken;
// with one in row 5 alone, row 5 is joined by a random other.
std::vector<Line> ChooseChargeLines(BattleState& state, int heroRow) {
    BitBoard humanHexes;
    for (const Pawn* pawn : state.Resolved(state.HumanPlayer().Pawns)) {
        humanHexes.Set(pawn->Coordinates);
    }
    std::vector<Line> preferred;
    std::vector<Line> others;
    for (int y = 0; y < Board::MaxSize; ++y) {
        const Line line = OpenEndsOfRow(state, y);
        // The hero's own row is left out, and so is a row with both ends taken. The caller relies
        // on each line having at least one free end.
        if (y != heroRow && (line.Start || line.End)) {
            (humanHexes.GetRow(y) != 0 ? preferred : others).push_back(line);
        }
    }
    // Uses the state's own generator, so the choice follows from the battle's seed and a replay
    // repeats it.
    Shuffle(others, state.Rand);
    Append(preferred, others);
    // The minimum matters when fewer than two rows qualify: resizing to two would add lines
    // without any end.
    preferred.resize(std::min(preferred.size(), TwinChargeUnits));
    return preferred;
}

} // namespace

void CreateBossVisCommand::Execute(BattleState& state, CommandContext& /*ctx*/) {
    if (const BossContext* boss = state.TryGetBossContext()) {
        _position = boss->GetBossCenter();
    }
}

void CreateBossVisCommand::BeginEffects(PresenterManagers& presenters) {
    if (_position) {
        presenters.Pawns().SpawnBossPresenter(*_position);
        // The panel starts with an empty deck; StartBossPhase2Command hands it the real one.
        presenters.EnemyPanel().InitializeSkills(EnemyDeck{});
    }
}

void BossPartAttackCommand::BeginEffects(PresenterManagers& presenters) {
    PlayOnBoss(presenters, &IBossPresenter::TriggerPartAttack, _idx);
}

void BossPartDeathCommand::Execute(BattleState& state, CommandContext& ctx) {
    if (BossContext* boss = state.TryGetBossContext()) {
        boss->OnP1PartDeath(state, _idx, ctx);
    } else {
        LogError("Missing boss context");
    }
}

void BossPartDeathCommand::BeginEffects(PresenterManagers& presenters) {
    PlayOnBoss(presenters, &IBossPresenter::TriggerPartDeath, _idx);
}

void SetBossStunnedCommand::BeginEffects(PresenterManagers& presenters) {
    PlayOnBoss(presenters, &IBossPresenter::EndPhase1);
}

void StartBossPhase2Command::Execute(BattleState& state, CommandContext& ctx) {
    Player& enemy = state.EnemyPlayer();
    // The new phase begins with full mana: the maximum, the slots and the mana all take the same
    // value.
    enemy.MaxManaSlots = enemy.ManaSlots = enemy.Mana = _maxMana;
    state.EnemyDeck = _enemyDeck;
    // The hexes are opened before the scheduled spawns run. The first position is for the proxy
    // and the second for the body, so the list needs at least two entries.
    state.BoardManager.Walkable.Set(_positions);

    const SpecificReferences& references = SpecificReferences::Load();
    const bool isExpert = state.DifficultyInfo().HasDifficultyMod(DifficultyMod::ElitesAndBossesAreStronger);
    constexpr PawnFlags Rooted = PawnFlags::CannotBeEntombed | PawnFlags::Immobile;
    // Forced, since a pawn can have been spawned on the hex of a dead part.
    ctx.ScheduleImmediately<SpawnPawnCommand>(SpawnRequest{
        .Owner = PlayerId::Two,
        .Unit = &references.ShamaPhase2Proxy.Get(),
        .Coords = _positions[0],
        .Facing = Direction::Dir5,
        .Flags = PawnFlags::BossProxy | Rooted,
        .Force = true,
    });
    // The body, not the proxy, is spawned as the hero of side Two. Difficulty decides which unit
    // record it uses, while the proxy is the same in both cases.
    ctx.ScheduleImmediately<SpawnPawnCommand>(SpawnRequest{
        .Owner = PlayerId::Two,
        .Unit = &(isExpert ? references.ShamaPhase2Expert : references.ShamaPhase2).Get(),
        .Coords = _positions[1],
        .Facing = Direction::Dir3,
        .IsHero = true,
        .Flags = PawnFlags::BossBody | Rooted,
        .Force = true,
    });
    // Comes after the deck was replaced above, so the draw finds the deck of the new phase.
    ctx.ScheduleImmediately<DrawEnemyCardCommand>();
}

void StartBossPhase2Command::BeginEffects(PresenterManagers& presenters) {
    _timer.Start(presenters);
    presenters.EnemyPanel().InitializeSkills(_enemyDeck);
    PlayOnBoss(presenters, &IBossPresenter::StartPhase2);
}

bool StartBossPhase2Command::EffectsCompleted(PresenterManagers& presenters) {
    // Holds the command open for the whole transition, counted from BeginEffects.
    return _timer.HasPassed(presenters, Config::BossPhaseTransitionDuration);
}

void BossFinalDeathCommand::Execute(BattleState& state, CommandContext& ctx) {
    // Judged by the card states at the moment of the final death: a single exhausted card is
    // enough to miss the achievement.
    if (!Contains(state.HumanPlayer().Deck.CardStates, CardState::Exhausted)) {
        ctx.ScheduleImmediately<UnlockAchievementCommand>(
            SpecificReferences::Load().Achievement.DefeatShamaWithoutExhaustingCards);
    }
}

void BossFinalDeathCommand::BeginEffects(PresenterManagers& presenters) {
    PlayOnBoss(presenters, &IBossPresenter::EndPhase2);
}

void ValleyEliteTwinChargeCommand::Execute(BattleState& state, CommandContext& ctx) {
    const std::optional<HexCoords> hero = state.EnemyPlayer().TryGetHeroPosition();
    if (!hero) {
        return;
    }
    for (const Line& line : ChooseChargeLines(state, hero->y)) {
        // With one free end there is no choice: a missing Start forces the End, and a missing End
        // gives the Start. The random draw is made when both ends are free and not otherwise, so a
        // blocked end also changes how many numbers the generator hands out.
        const bool fromEnd = !line.Start || (line.End && state.RandBool());
        ctx.ScheduleImmediately<SpawnPawnCommand>(SpawnRequest{
            .Owner = PlayerId::Two,
            .Unit = &_pawn.Get(),
            .Upgrades = CardUpgrades::WithLevel(_level),
            .Coords = fromEnd ? *line.End : *line.Start,
            .Facing = fromEnd ? Direction::Dir6 : Direction::Dir3,
        });
    }
}

void SwampBossHuntCommand::Execute(BattleState& state, CommandContext& /*ctx*/) {
    // Landing must not bring back a boss that has left play, nor put it on a hole or on another pawn.
    const Pawn* occupant = state.PawnsManager.TryGetPawn(_hex);
    // The boss itself may be the occupant: a hunt that lands on its present hex is allowed and can
    // still turn it.
    _canceled = !_boss.IsInPlay() || !state.BoardManager.FieldExists(_hex) || (occupant && occupant != &_boss);
    if (_canceled) {
        return;
    }
    // Must be read before the move, which overwrites it; the take-off effect plays on the hex the
    // boss left.
    _initialCoords = _boss.Coordinates;
    _boss.Move(_hex, _dir);
}

void SwampBossHuntCommand::BeginEffects(PresenterManagers& presenters) {
    if (_canceled) {
        return;
    }
    presenters.PlayEffect(_vfx->Address, _initialCoords);
    if (IPawnPresenter* view = presenters.Pawns().TryGetPawnPresenter(_boss)) {
        view->PlayPhaseOut();
    } else {
        LogError("The boss has no pawn presenter");
        // Without a presenter there is nothing to wait for, and this lets EffectsCompleted finish
        // on its first call. The move in the state stands.
        _canceled = true;
    }
}

bool SwampBossHuntCommand::EffectsCompleted(PresenterManagers& presenters) {
    if (_canceled) {
        return true;
    }
    // Looked up again on each poll, as the presenter may be gone by then. A missing one counts as
    // finished in the two phases that watch it, so the wait cannot hang.
    const IPawnPresenter* view = presenters.Pawns().TryGetPawnPresenter(_boss);
    // A poll advances by one phase at most: phase out, pause, flyover, pause, phase in. The two
    // pauses and the flyover end by the timer, the first and last phase when the presenter says
    // so.
    switch (_currentPhase) {
    case Phase::PhasingOut:
        if (!view || view->IsPhasedOut()) {
            Enter(Phase::Delay1, presenters);
        }
        break;
    case Phase::Delay1:
        if (_phaseTimer.HasPassed(presenters, HuntPauseSeconds)) {
            presenters.Pawns().HidePresenter(_boss);
            presenters.VFX().ShowBossFlyover(true);
            Enter(Phase::FlyOver, presenters);
        }
        break;
    case Phase::FlyOver:
        if (_phaseTimer.HasPassed(presenters, FlyoverSeconds)) {
            presenters.PlayEffect(_vfx->Address, _hex);
            Enter(Phase::Delay2, presenters);
        }
        break;
    case Phase::Delay2:
        if (_phaseTimer.HasPassed(presenters, HuntPauseSeconds)) {
            // Lands on the stored hex and facing rather than the pawn's current ones, which later
            // commands may already have changed.
            presenters.Pawns().PhaseIn(_boss, _hex, _dir);
            presenters.VFX().ShowBossFlyover(false);
            Enter(Phase::PhasingIn, presenters);
        }
        break;
    case Phase::PhasingIn: return !view || view->IsIdle();
    }
    return false;
}

void SwampBossHuntCommand::Enter(Phase phase, PresenterManagers& presenters) {
    _currentPhase = phase;
    // Restarted with every change of phase, so each duration counts from the start of its own
    // phase.
    _phaseTimer.Start(presenters);
}

} // namespace veyrun
