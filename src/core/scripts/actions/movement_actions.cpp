// Actions that push, turn, move, swap and phase out pawns.

#include "base/log.h"
#include "core/commands/cards/card_commands.h"
#include "core/commands/combat/attack_command.h"
#include "core/commands/movement/move_commands.h"
#include "core/commands/movement/phase_commands.h"
#include "core/commands/movement/push_commands.h"
#include "core/scripts/actions/script_run.h"

#include <algorithm>
#include <string_view>

namespace veyrun {
namespace {

// Both kinds of move together, so that a charge can use them up in one call.
constexpr PawnFlags Moves = PawnFlags::HasStandardMoveAvailable | PawnFlags::HasBonusMoveAvailable;

/// A pawn keeps its facing where the script's direction points nowhere.
CommandPtr MakeMove(Pawn& pawn, HexCoords to, Direction facing, bool playerAction = false) {
    return MakeCommand<MovePawnCommand>(pawn, to, facing == Direction::None ? pawn.Direction : facing, playerAction);
}

// A move to the pawn's own coordinates is how this file turns a pawn in place: Rotate,
// RotateTowards and the charges all pass `pawn.Coordinates` as the destination.
void Move(ScriptRun& run, Pawn& pawn, HexCoords to, Direction facing, bool playerAction = false) {
    run.Commands().Main.push_back(MakeMove(pawn, to, facing, playerAction));
}

/// Hands out the hexes that one action's pawns step onto. All steps are chosen before any pawn moves, so a hex that
/// was given away counts as occupied.
class FreeHexes {
public:
    // Keeps a reference to the run, so it must not outlive the action. Each action makes a new
    // one, and with it an empty set of given hexes.
    explicit FreeHexes(const ScriptRun& run) : _run(run) {}

    bool operator[](HexCoords hex) const {
        // A hex is free if it can be walked on, was not given away and holds no pawn now. The last
        // test looks at the board before any step is carried out, so a hex that an earlier pawn of
        // the same action is about to leave still counts as taken.
        return _run.State.BoardManager.IsWalkable(hex) && !_given[hex] && !_run.PawnAt(hex);
    }

    void Give(HexCoords hex, const Pawn& pawn) {
        // An entombed or immovable pawn will not arrive, so the hex stays open for the pawns after
        // it. Marking it anyway would block them for nothing.
        const bool willStay = pawn.IsEntombed || pawn.HasFlagAny(PawnFlags::ImmovableMask);
        if (!willStay) _given.Set(hex);
    }

private:
    const ScriptRun& _run;
    BitBoard _given;
};

using PushFunction = void (*)(ScriptRun& run, const ActionArgs& args, Pawn& pawn, HexCoords from, HexCoords offset);

// Turns the offset into a destination next to the pawn's hex, while the two functions below hand
// over the offset itself, because they do not know where the push will end. The unused parameters
// keep all three in the shape of PushFunction.
void PushOnce(ScriptRun& run, const ActionArgs& /*args*/, Pawn& pawn, HexCoords from, HexCoords offset) {
    run.Add<PushPawnCommand>(pawn, from + offset, /*triggerPushCommand=*/true);
}

void PushUntilCollide(ScriptRun& run, const ActionArgs& /*args*/, Pawn& pawn, HexCoords /*from*/, HexCoords offset) {
    run.Add<PushPawnUntilBlockedCommand>(pawn, offset, /*doCollision=*/true, std::nullopt);
}

// Here Arg2 names a spell effect that goes along with the push, in place of the collision that
// PushUntilCollide asks for.
void PushUntilBlocked(ScriptRun& run, const ActionArgs& args, Pawn& pawn, HexCoords /*from*/, HexCoords offset) {
    run.Add<PushPawnUntilBlockedCommand>(pawn, offset, /*doCollision=*/false, SpellEffectId(args.Arg2));
}

template <PushFunction Push>
void PushEach(ScriptRun& run, const ActionArgs& args) {
    for (const HexCoords hex : run.Hexes(args.Selector)) {
        // The offset is worked out from each pawn's own hex, so a direction that depends on
        // position, such as away from a point, can send the pawns different ways. PushTogether
        // gives them all one direction.
        if (Pawn* pawn = run.PawnAt(hex)) Push(run, args, *pawn, hex, run.PushOffset(args.Arg1, hex));
    }
}

/// Pushes all pawns the way that the first of them would go.
template <class BatchCommand, PushFunction PushAlone>
void PushTogether(ScriptRun& run, const ActionArgs& args) {
    // Handles are stored instead of pointers because the batch command keeps the list until it
    // runs, and a handle is looked up in the state when it is needed.
    std::vector<PawnHandle> pawns;
    for (const HexCoords hex : run.Hexes(args.Selector)) {
        if (const Pawn* pawn = run.PawnAt(hex)) pawns.push_back(pawn->Handle);
    }
    // The lines below take the first pawn, so an empty list must end here.
    if (pawns.empty()) return;

    // The handle was taken from a pawn on this same state a moment ago and nothing has run in
    // between, so the lookup finds it.
    Pawn& first = *pawns.front().Get(run.State);
    const HexCoords offset = run.PushOffset(args.Arg1, first.Coordinates);
    // A single pawn goes through the ordinary push, so a batch command always holds at least two
    // pawns.
    if (pawns.size() == 1) {
        PushAlone(run, args, first, first.Coordinates, offset);
    } else {
        // The batch commands take a direction, not an offset, so it is converted back. The list is
        // moved out and must not be used after this.
        run.Add<BatchCommand>(std::move(pawns), GetDirectionFromOffset(offset));
    }
}

void PushUp(ScriptRun& run, const ActionArgs& args) {
    CommandList lifts;
    for (const Pawn* pawn : run.Pawns(args.Selector))
        lifts.push_back(MakeCommand<PushPawnUpCommand>(*pawn));
    // The lifts are collected into one group so that they play together. The group is added even
    // if the selector was empty.
    run.Add<SimultaneousCommandGroup>(std::move(lifts));
}

void Rotate(ScriptRun& run, const ActionArgs& args) {
    for (Pawn* pawn : run.Pawns(args.Selector)) {
        // Turning counts as being pushed: a pawn that cannot be pushed keeps its facing as well.
        if (pawn->CanBePushed()) Move(run, *pawn, pawn->Coordinates, run.Facing(args.Arg1, pawn->Coordinates));
    }
}

/// Visits each pushable pawn of the first selector with its direction to the first hex of the second.
template <class Visit>
void ForPawnsTowardsGoal(ScriptRun& run, const ActionArgs& args, Visit visit) {
    // The goal is resolved once for all pawns, and only the direction differs from pawn to pawn.
    // Without a goal no pawn is visited.
    const auto goal = run.FirstHex(args.Arg1);
    if (!goal) return;
    for (Pawn* pawn : run.Pawns(args.Selector)) {
        if (pawn->CanBePushed()) visit(*pawn, GetEDirectionBetweenCoordinates(pawn->Coordinates, *goal));
    }
}

void RotateTowards(ScriptRun& run, const ActionArgs& args) {
    ForPawnsTowardsGoal(run, args, [&](Pawn& pawn, Direction facing) { Move(run, pawn, pawn.Coordinates, facing); });
}

// The turn is added whether or not the step is possible, so a blocked pawn still ends up facing
// the goal.
void RotateAndTryPushTowards(ScriptRun& run, const ActionArgs& args) {
    FreeHexes free(run);
    ForPawnsTowardsGoal(run, args, [&](Pawn& pawn, Direction facing) {
        Move(run, pawn, pawn.Coordinates, facing);
        // Move only adds a command, so `pawn.Coordinates` is still the starting hex here and in
        // the log entry below.
        const HexCoords next = GetFieldInDirection(pawn.Coordinates, facing);
        if (!free[next]) return;
        // Given away before the next pawn is visited, otherwise two pawns could be sent to the
        // same hex.
        free.Give(next, pawn);
        Move(run, pawn, next, facing);
        // The log exists only when a prediction is being made. It records the step here because
        // the pawn has not moved yet.
        if (run.State.PredictionLog) run.State.PredictionLog->Pushes.push_back({pawn.Handle, pawn.Coordinates, next});
    });
}

/// Straight at the goal if possible; else the nearer of the two hexes beside that one, the right-hand on a tie.
std::optional<HexCoords> ChooseStep(const FreeHexes& free, HexCoords from, HexCoords goal) {
    const Direction facing = GetEDirectionBetweenCoordinates(from, goal);
    const HexCoords ahead = GetFieldInDirection(from, facing);
    const HexCoords left = GetFieldInDirection(from, RotateLeft(facing));
    const HexCoords right = GetFieldInDirection(from, RotateRight(facing));
    if (free[ahead]) return ahead;
    // Reached only if the hex ahead is taken. With both sides free and distances of 1 on the left
    // and 2 on the right, left wins; with 2 and 2 the comparison fails and the next line returns
    // right.
    if (free[left] && (!free[right] || Distance(left, goal) < Distance(right, goal))) return left;
    // Empty if all three hexes are taken, and then the pawn stays where it is.
    return free[right] ? std::optional(right) : std::nullopt;
}

void MoveTowards(ScriptRun& run, const ActionArgs& args) {
    const auto goal = run.FirstHex(args.Arg1);
    if (!goal) return;
    FreeHexes free(run);
    // The selector's order decides who gets a contested hex: an earlier pawn takes it, and a later
    // one has to choose among what is left.
    for (Pawn* pawn : run.Pawns(args.Selector)) {
        if (const auto step = ChooseStep(free, pawn->Coordinates, *goal)) {
            free.Give(*step, *pawn);
            // Passes the pawn's own direction, so it steps without turning towards the goal.
            Move(run, *pawn, *step, pawn->Direction);
        }
    }
}

// A charge is a push of the pawn itself along its facing until something blocks it, with no
// collision at the end and no spell effect.
CommandPtr MakeCharge(Pawn& pawn, Direction facing) {
    return MakeCommand<PushPawnUntilBlockedCommand>(pawn, ToOffset(facing), /*doCollision=*/false, std::nullopt);
}

void ChargeAt(ScriptRun& run, const ActionArgs& args) {
    ForPawnsTowardsGoal(run, args, [&](Pawn& pawn, Direction facing) {
        Move(run, pawn, pawn.Coordinates, facing, /*playerAction=*/true);
        run.Commands().Main.push_back(MakeCharge(pawn, facing));
        // The flags are cleared on the pawn at once, while the turn and the charge wait as
        // commands. Anything that asks in between already sees the moves as spent.
        pawn.ClearFlag(Moves);
    });
}

void ChargeAtAndAttack(ScriptRun& run, const ActionArgs& args) {
    Pawn* defender = run.PawnOnFirstHex(args.Arg1);
    // Checked before any pawn is visited: without a defender there is neither a charge nor an
    // attack.
    if (!defender) return;
    ForPawnsTowardsGoal(run, args, [&](Pawn& pawn, Direction facing) {
        CommandList charge;
        // A pawn that already faces the goal gets no turn, so its transaction holds only the
        // charge.
        if (facing != pawn.Direction) charge.push_back(MakeMove(pawn, pawn.Coordinates, facing));
        charge.push_back(MakeCharge(pawn, facing));
        // The turn and the charge form one transaction. The attack follows as a separate command
        // and must be added after it, so that the pawn strikes from where the charge ended.
        run.Add<TransactionCommand>(std::move(charge));
        run.Add<AttackCommand>(pawn, *defender, /*isOrder=*/true, /*noCounterAttack=*/true);
        // Takes the attack as well as the moves, since this action uses up both.
        pawn.ClearFlag(Moves | PawnFlags::HasAttackAvailable);
    });
}

/// The hex that a move-or-cast action aims at, provided that both its selectors hold a hex.
std::optional<HexCoords> MoveOrCastTarget(const ScriptRun& run, const ActionArgs& args, std::string_view word) {
    const bool noMover = run.Hexes(args.Selector).empty();
    // Tests the mover's selector first, so if both are empty the message says `from`. The action's
    // name comes in as a parameter, because two actions share this check.
    if (noMover || run.Hexes(args.Arg1).empty()) {
        LogError("Tried to {} {} an empty selector", word, noMover ? "from" : "to");
        return std::nullopt;
    }
    return run.FirstHex(args.Arg1);
}

void CastAtOccupant(ScriptRun& run, const ActionArgs& args, HexCoords hex) {
    run.Add<CastSpellCommand>(SpellEffectId(args.Arg3), run.ThisPlayer(), run.Context.SelfCoords(), hex, 0);
}

void TryMoveOrCastIfOccupied(ScriptRun& run, const ActionArgs& args) {
    const auto target = MoveOrCastTarget(run, args, "try_move_or_cast_if_occupied");
    if (!target) return;
    // A pawn already reported dead may still stand on the hex. It does not count as an occupant,
    // so the mover goes there instead of casting at it.
    if (const Pawn* occupant = run.PawnAt(*target); occupant && !occupant->ReportedDead) {
        CastAtOccupant(run, args, *target);
    } else if (Pawn* mover = run.PawnOnFirstHex(args.Selector)) {
        Move(run, *mover, *target, run.Facing(args.Arg2, *target));
    }
}

void MoveNearestAndCastIfOccupied(ScriptRun& run, const ActionArgs& args) {
    const auto target = MoveOrCastTarget(run, args, "move_nearest_and_cast_if_occupied");
    Pawn* mover = run.PawnOnFirstHex(args.Selector);
    // The cast below needs the mover as well: without a pawn to move, the occupant is left alone
    // too.
    if (!target || !mover) return;

    HexCoords destination = *target;
    if (run.PawnAt(*target)) {
        // Cast at the hex that was aimed at, not at the one where the mover ends up. It is added
        // before the move.
        CastAtOccupant(run, args, *target);
        const HexList nearest = Spawner::FindSpawnFields(run.State, *target, 1, ~run.State.BoardManager.AllowSpawn);
        // With no field to land on the mover stays where it is, but the cast added above remains.
        if (nearest.empty()) return;
        destination = nearest.front();
    }
    // The facing is resolved from the final destination, which may differ from the target.
    Move(run, *mover, destination, run.Facing(args.Arg2, destination));
}

template <bool WithRotations>
void Swap(ScriptRun& run, const ActionArgs& args) {
    const SelectedPawns first = run.Pawns(args.Selector);
    const SelectedPawns second = run.Pawns(args.Arg1);
    // Only the first pawn of each selector takes part. The tests for empty come first because
    // `front` needs an element, and if either pawn cannot be pushed, neither moves.
    if (!first.empty() && !second.empty() && first.front()->CanBePushed() && second.front()->CanBePushed()) {
        run.Add<SwapPawnsCommand>(*first.front(), *second.front(), WithRotations);
    }
}

template <ActionType Type>
void PhaseOut(ScriptRun& run, const ActionArgs& args) {
    // The action's type is a template argument, so both switches are settled at compile time and
    // the three actions share one body.
    constexpr bool Force = Type == ActionType::PhaseOutForce;
    constexpr bool FindNearest = Type == ActionType::PhaseOutToNearby;
    // An empty first selector means nobody to phase out and ends quietly, while an empty
    // destination is logged below as a mistake in the script.
    if (run.Hexes(args.Selector).empty()) return;
    const auto destination = run.FirstHex(args.Arg1);
    if (!destination) {
        LogError("{} with empty target selector", FindNearest ? "phase_out_nearby" : "phase_out");
    } else if (Pawn* pawn = run.PawnOnFirstHex(args.Selector)) {
        // The word `none` names the effect that an unset id names, which the game data keeps empty.
        const SpellEffectId onReturn(std::max(args.Arg3, 0));
        // A negative Arg3 arrives here as effect 0, since the id was raised to at least 0: -1
        // becomes 0 and 7 stays 7.
        run.Add<PhaseOutCommand>(*pawn, *destination, run.Int(args.Arg2), Force, FindNearest, onReturn);
    }
}

// The batch entries name a batch command and the push for a lone pawn, and the two must describe
// the same kind of push. The phase-out entries repeat their type as the template argument, and it
// has to match the key beside it.
constexpr ActionHandler MovementHandlers[] = {
    {ActionType::Push, PushEach<PushOnce>},
    {ActionType::PushUntilCollide, PushEach<PushUntilCollide>},
    {ActionType::PushUntilBlocked, PushEach<PushUntilBlocked>},
    {ActionType::PushBatch, PushTogether<BatchPushCommand, PushOnce>},
    {ActionType::PushUntilCollideBatch, PushTogether<BatchPushUntilCollideCommand, PushUntilCollide>},
    {ActionType::PushUp, PushUp},
    {ActionType::Rotate, Rotate},
    {ActionType::RotateTowards, RotateTowards},
    {ActionType::RotateAndTryPushTowards, RotateAndTryPushTowards},
    {ActionType::MoveTowards, MoveTowards},
    {ActionType::ChargeAt, ChargeAt},
    {ActionType::ChargeAtAndAttack, ChargeAtAndAttack},
    {ActionType::TryMoveOrCastIfOccupied, TryMoveOrCastIfOccupied},
    {ActionType::MoveNearestAndCastIfOccupied, MoveNearestAndCastIfOccupied},
    {ActionType::Swap, Swap<false>},
    {ActionType::SwapWithRotations, Swap<true>},
    {ActionType::PhaseOut, PhaseOut<ActionType::PhaseOut>},
    {ActionType::PhaseOutForce, PhaseOut<ActionType::PhaseOutForce>},
    {ActionType::PhaseOutToNearby, PhaseOut<ActionType::PhaseOutToNearby>},
};

} // namespace

std::span<const ActionHandler> MovementActions() {
    return MovementHandlers;
}

} // namespace veyrun
