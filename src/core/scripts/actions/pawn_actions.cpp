// Actions that bring pawns onto the board, take them off it, and change their keywords, stacks, stats and flags.

#include "base/log.h"
#include "base/numbers.h"
#include "core/commands/display/presentation_commands.h"
#include "core/commands/movement/phase_commands.h"
#include "core/commands/pawns/pawn_state_commands.h"
#include "core/commands/pawns/spawn_commands.h"
#include "core/data/rule_data.h"
#include "core/scripts/actions/script_run.h"

#include <algorithm>
#include <iterator>

namespace veyrun {
namespace {

/// On the grid, but outside the playable hexagon.
constexpr HexCoords HidingPlace{7, 7};
/// Tags every permanent stat change for the screen, as a run's index tags the others.
constexpr int PermanentStatEffectId = 6819534;
/// A script may activate the very flag it carries.
constexpr int MaxActivationDepth = 4;

// Sides are relative to the owner of the running script, not to a fixed player, and serve as
// template arguments so that each summon action in the table gets a function of its own.
enum class Side { Own, Enemy, Neutral };

// Reads the slots that the summon actions share: `Arg1` is the unit and `Arg2` its level, both as
// plain values, while `Arg3` is an index into the script's table of directions. The caller may
// still change the request before it hands it to a command.
SpawnRequest MakeSpawnRequest(const ScriptRun& run, const ActionArgs& args, PlayerId owner, HexCoords hex) {
    // Resolved anew for each hex, with that hex standing in for the run's target, so one action on
    // several hexes can give its pawns different facings.
    const Direction facing = run.Facing(args.Arg3, hex);
    // A pawn facing no direction would have no front to attack from or to be backstabbed behind.
    const Direction defaultFacing = owner == PlayerId::One ? Direction::Dir1 : Direction::Dir4;
    return {
        .Owner = owner,
        .Unit = &PawnCardId(args.Arg1).Get(),
        .Upgrades = CardUpgrades::WithLevel(args.Arg2),
        .Coords = hex,
        .Facing = facing == Direction::None ? defaultFacing : facing,
    };
}

template <Side For, bool Force = false>
void Summon(ScriptRun& run, const ActionArgs& args) {
    // For a script owned by player `Two`, `Side::Own` gives `Two` and `Side::Enemy` gives that
    // player's enemy; `Side::Neutral` ignores the owner.
    const PlayerId owner = For == Side::Own     ? run.ThisPlayer()
                           : For == Side::Enemy ? GetEnemy(run.ThisPlayer())
                                                : PlayerId::Neutral;
    for (const HexCoords hex : run.Hexes(args.Selector)) {
        SpawnRequest request = MakeSpawnRequest(run, args, owner, hex);
        request.Force = Force;
        // Goes to the scheduler or the simultaneous list and not to the main list, so a rule step
        // that the run holds stays held.
        run.AddSimultaneous<SpawnPawnCommand>(std::move(request));
    }
}

// Takes the first three slots as `Summon` does. `Arg4` and `Arg5` are indexes of script integers,
// clamped by `run.Int`, and replace the attack and health that the level's upgrades came with.
void SummonUpgraded(ScriptRun& run, const ActionArgs& args) {
    for (const HexCoords hex : run.Hexes(args.Selector)) {
        SpawnRequest request = MakeSpawnRequest(run, args, run.ThisPlayer(), hex);
        request.Upgrades.Attack = run.Int(args.Arg4);
        request.Upgrades.Health = run.Int(args.Arg5);
        run.AddSimultaneous<SpawnPawnCommand>(std::move(request));
    }
}

// `Arg4` is a second selector, of which only the first hex counts: the pawn there becomes the
// parent of an attachment on every hex of the main selector. With no hex or no pawn there, the
// action logs an error and summons nothing.
void SummonAttachment(ScriptRun& run, const ActionArgs& args) {
    const Pawn* parent = run.PawnOnFirstHex(args.Arg4);
    if (!parent) return LogError("Tried to spawn attachment but parent is empty");
    for (const HexCoords hex : run.Hexes(args.Selector)) {
        run.AddSimultaneous<SpawnAttachmentCommand>(*parent, MakeSpawnRequest(run, args, run.ThisPlayer(), hex));
    }
}

// `Arg2` holds the player's value itself, not the index of an integer, so it is cast without
// `run.Int`.
template <bool Force>
void Entomb(ScriptRun& run, const ActionArgs& args) {
    for (const HexCoords hex : run.Hexes(args.Selector)) {
        Pawn* pawn = run.PawnAt(hex);
        // `Force` lifts the bar on flagged pawns and on those reported dead, but an empty hex is
        // passed over either way.
        if (pawn && (Force || !(pawn->HasFlagAny(PawnFlags::CannotBeEntombed) || pawn->ReportedDead))) {
            run.Add<EntombCommand>(*pawn, PawnCardId(args.Arg1), static_cast<PlayerId>(args.Arg2));
        }
    }
}

/// Makes an action of what is done to one pawn.
template <void (*Apply)(ScriptRun&, const ActionArgs&, Pawn&)>
void EachPawn(ScriptRun& run, const ActionArgs& args) {
    // All pawns are found before the first `Apply`, so one that changes the board at once, as
    // `HideUnit` does with its move, cannot alter which pawns the rest of the loop visits.
    run.ForEachPawn(args.Selector, [&](Pawn& pawn) { Apply(run, args, pawn); });
}

// The flag and the move take effect while the actions run, so a later action of the same run
// already finds the pawn moved. Only the presenter's part waits in a command.
void HideUnit(ScriptRun& run, const ActionArgs& /*args*/, Pawn& pawn) {
    pawn.SetFlag(PawnFlags::Hidden);
    // A hidden pawn no longer counts among the units left to defeat, so the manager is told here
    // as in `SetFlag`.
    run.State.PawnsManager.UnitsChanged();
    pawn.Move(HidingPlace, Direction::Dir1);
    run.Add<HidePawnPresenterCommand>(pawn);
}

// `Command` is the adding or the removing command, which take the same arguments. The change waits
// in the main list, so later actions of the run do not see it yet.
template <class Command>
void ChangeKeyword(ScriptRun& run, const ActionArgs& args, Pawn& pawn) {
    run.Add<Command>(pawn, KeywordId(args.Arg1));
}

void AddStacks(ScriptRun& run, const ActionArgs& args, Pawn& pawn) {
    const auto kind = static_cast<Modifier::Kind>(args.Arg1);
    // Fatigue can kill, so it names a killer.
    Pawn* source = kind == Modifier::Kind::Fatigue ? run.PawnAt(run.Context.SourceCoords()) : nullptr;
    const int stacks = run.Int(args.Arg2);
    // `AddStep` calls the lambda before it returns, whether it keeps the step or makes a command
    // of it, so capturing locals by reference is enough. An unseen run can hold the first such
    // step without making a command.
    run.AddStep([&] { return RuleStep::AddStacks(pawn, kind, stacks, source); });
}

// `Arg1` is the modifier kind itself, whereas `Arg2` is the index of an integer to look up and
// clamp.
void RemoveStacks(ScriptRun& run, const ActionArgs& args, Pawn& pawn) {
    run.Add<RemoveModifierCommand>(pawn, static_cast<Modifier::Kind>(args.Arg1), run.Int(args.Arg2));
}

// Sets the count to zero instead of removing a number of stacks, so it needs no amount and no look
// at how many the pawn has.
void ClearStacks(ScriptRun& run, const ActionArgs& args, Pawn& pawn) {
    run.Add<SetModifierCommand>(pawn, static_cast<Modifier::Kind>(args.Arg1), 0);
}

// Written straight to the pawn with no command. Each call adds at most `LargestActionAmount`
// either way, but calls pile up, hence the wrapping sum.
void AddAttackOnlyBonus(ScriptRun& run, const ActionArgs& args, Pawn& pawn) {
    pawn.AttackOnlyBonus = WrappingAdd(pawn.AttackOnlyBonus, run.Int(args.Arg1));
}

void ModStats(ScriptRun& run, const ActionArgs& args, Pawn& pawn) {
    // `RunIdx` is the same for every stat change of this run, which lets the screen show them as
    // one.
    run.Add<ModifyStatsCommand>(pawn, run.Int(args.Arg1), run.Int(args.Arg2), run.RunIdx);
}

void ModStatsPermanent(ScriptRun& run, const ActionArgs& args, Pawn& pawn) {
    // Other pawns are skipped without an error. A hero passes even without a card, so the command
    // may receive a null card and is told by `IsHero` which case it has.
    if (pawn.Owner == PlayerId::One && (pawn.CorrespondingCard || pawn.IsHero)) {
        run.Add<AddPermanentStatModCommand>(pawn.CorrespondingCard, &pawn, run.Int(args.Arg1), run.Int(args.Arg2),
                                            run.Int(args.Arg3), pawn.IsHero, PermanentStatEffectId);
    }
}

// The flags come in two slots, the high part in `Arg1` and the low part in `Arg2`, as the script
// compiler split them with `ToSerialized`. The change is immediate, so later actions of the run
// see it.
template <bool On>
void SetFlag(ScriptRun& run, const ActionArgs& args, Pawn& pawn) {
    pawn.SetFlag(PawnFlagsUtils::FromSerialized(args.Arg1, args.Arg2), On);
    // An object or a hidden pawn is no unit left to defeat.
    run.State.PawnsManager.UnitsChanged();
}

void Activate(ScriptRun& run, const ActionArgs& args, Pawn& pawn) {
    // Counted from a run at depth 0, activations can start runs at depths 1 to 4; a run at depth 4
    // that tries once more logs an error and activates nothing.
    if (run.ActivationDepth >= MaxActivationDepth) {
        return LogError("activate is nested more than {} levels deep for {}", MaxActivationDepth, pawn.ToString());
    }
    // The activated keywords write into this run's own lists. `Commands()` first turns a held step
    // into its command, so that step is already in the main list when they begin.
    ScriptManager::TriggerKeywordsWithFlag(pawn, static_cast<TriggerFlag>(args.Arg1), run.State, run.Commands(),
                                           run.ActivationDepth + 1);
}

// Entries must have the signature of `ActionFunction`, so functions that work on one pawn are
// wrapped in `EachPawn`, while those that work on hexes stand as they are.
constexpr ActionHandler PawnHandlers[] = {
    {ActionType::Summon, Summon<Side::Own>},
    {ActionType::SummonForce, Summon<Side::Own, true>},
    {ActionType::SummonNeutral, Summon<Side::Neutral>},
    {ActionType::SummonNeutralForce, Summon<Side::Neutral, true>},
    {ActionType::SummonEnemy, Summon<Side::Enemy>},
    {ActionType::SummonUpgraded, SummonUpgraded},
    {ActionType::SummonAttachment, SummonAttachment},
    {ActionType::Entomb, Entomb<false>},
    {ActionType::EntombForce, Entomb<true>},
    {ActionType::HideUnit, EachPawn<HideUnit>},
    {ActionType::AddKeyword, EachPawn<ChangeKeyword<AddKeywordCommand>>},
    {ActionType::RemoveKeyword, EachPawn<ChangeKeyword<RemoveKeywordCommand>>},
    {ActionType::AddModifierStacks, EachPawn<AddStacks>},
    {ActionType::RemoveModifierStacks, EachPawn<RemoveStacks>},
    {ActionType::ClearModifierStacks, EachPawn<ClearStacks>},
    {ActionType::AddAttackOnlyBonus, EachPawn<AddAttackOnlyBonus>},
    {ActionType::ModStats, EachPawn<ModStats>},
    {ActionType::ModStatsPermanent, EachPawn<ModStatsPermanent>},
    {ActionType::SetFlag, EachPawn<SetFlag<true>>},
    {ActionType::ClearFlag, EachPawn<SetFlag<false>>},
    {ActionType::Activate, EachPawn<Activate>},
};

} // namespace

// The span views a constant array with static storage, so it stays valid for the whole program.
std::span<const ActionHandler> PawnActions() {
    return PawnHandlers;
}

} // namespace veyrun
