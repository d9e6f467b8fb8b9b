// Actions on the ground: shaping, special hexes, embers, delayed effects, hex flags and environmental rules.

#include "core/commands/board/board_commands.h"
#include "core/scripts/actions/script_run.h"

namespace veyrun {
namespace {

/// Makes an action of what is done to one hex. Selectors such as `front` leave the grid at the board's edge; those
/// hexes are skipped.
template <void (*Apply)(ScriptRun&, const ActionArgs&, HexCoords)>
void EachCell(ScriptRun& run, const ActionArgs& args) {
    // The selector is resolved once, before the first hex is handled, so what Apply does to one
    // hex does not change which hexes follow.
    for (const HexCoords hex : run.Hexes(args.Selector)) {
        if (Board::CoordsValid(hex)) Apply(run, args, hex);
    }
}

void SpawnDelayed(ScriptRun& run, const ActionArgs& args, HexCoords hex) {
    run.Add<SpawnDelayedEffectCommand>(hex, DelayedEffectId(args.Arg1), run.Int(args.Arg2));
}

void RemoveDelayed(ScriptRun& run, const ActionArgs& /*args*/, HexCoords hex) {
    // The check reads the board as it stands now, not as it will be once the commands added so far
    // have run.
    if (run.State.DelayedEffectManager.HasDelayedEffect(hex)) run.Add<RemoveDelayedEffectCommand>(hex);
}

void Shape(ScriptRun& run, const ActionArgs& args, HexCoords hex) {
    // An exact comparison, not a test for one bit: only Friendly by itself means the script's own
    // player. Any other mask, even one that includes Friendly among other bits, gives the field to
    // the enemy.
    const bool own = static_cast<TargetMask>(args.Arg1) == TargetMask::Friendly;
    run.Add<CreateLandshapedFieldCommand>(hex, own ? run.ThisPlayer() : GetEnemy(run.ThisPlayer()));
}

// Unlike Shape, this ignores Arg1 and who runs the script: the field goes to player One.
void ShapeForPlayer(ScriptRun& run, const ActionArgs& /*args*/, HexCoords hex) {
    run.Add<CreateLandshapedFieldCommand>(hex, PlayerId::One);
}

void ClearShape(ScriptRun& run, const ActionArgs& /*args*/, HexCoords hex) {
    // Hexes that are not shaped get no command, so they do not reach the consume counter either.
    if (run.State.BoardManager.IsShaped(hex)) run.Add<RemoveLandshapedCommand>(hex, /*incConsumeCounter=*/true);
}

void CreateSpecialHex(ScriptRun& run, const ActionArgs& args, HexCoords hex) {
    run.Add<CreateSpecialHexCommand>(SpecialHexId(args.Arg1), hex);
}

void RemoveSpecialHex(ScriptRun& run, const ActionArgs& /*args*/, HexCoords hex) {
    run.Add<RemoveSpecialHexCommand>(hex);
    // At once, so that the hex does not fire again before the command removes it.
    run.State.BoardManager.SpecialHex.Clear(hex);
}

// Walks the selector itself instead of going through EachCell, because it must remember between
// hexes which totems it has dealt with. If three selected hexes all lead to the same totem, the
// first adds the command and the other two find its bit set.
void DisableShrine(ScriptRun& run, const ActionArgs& args) {
    BitBoard removed;
    for (const HexCoords hex : run.Hexes(args.Selector)) {
        // The bounds check comes first, so a hex off the grid is never looked up. It ends up as an
        // empty result, just like a hex without a totem.
        const auto totem = Board::CoordsValid(hex) ? run.State.BoardManager.TryGetTotem(hex) : std::nullopt;
        if (totem && !removed[totem->Coords]) {
            removed.Set(totem->Coords);
            run.Add<RemoveSpecialHexCommand>(totem->Coords);
        }
    }
}

void CreateEmber(ScriptRun& run, const ActionArgs& args, HexCoords hex) {
    run.AddSimultaneous<CreateEmberCommand>(hex, run.Int(args.Arg1));
}

// Changes the board directly, with no command, so the flag is set before any command that is still
// waiting has run. ClearHexFlag works the same way.
void SetHexFlag(ScriptRun& run, const ActionArgs& args, HexCoords hex) {
    run.State.BoardManager.SetFlag(hex, static_cast<HexFlags>(args.Arg1));
}

void ClearHexFlag(ScriptRun& run, const ActionArgs& args, HexCoords hex) {
    run.State.BoardManager.ClearFlag(hex, static_cast<HexFlags>(args.Arg1));
}

// Reads no selector, since a rule is not tied to a hex here. Adding and removing share this body
// because both commands are built from the rule's id alone.
template <class Command>
void ChangeRule(ScriptRun& run, const ActionArgs& args) {
    run.AddFirst<Command>(EnviroRuleId(args.Arg1));
}

// Functions that take a hex need the EachCell wrapper to fit the handler signature. DisableShrine
// and ChangeRule already have that signature and stand bare.
constexpr ActionHandler BoardHandlers[] = {
    {ActionType::SpawnDelayed, EachCell<SpawnDelayed>},
    {ActionType::RemoveDelayed, EachCell<RemoveDelayed>},
    {ActionType::Shape, EachCell<Shape>},
    {ActionType::ShapeForPlayer, EachCell<ShapeForPlayer>},
    {ActionType::ClearShape, EachCell<ClearShape>},
    {ActionType::CreateSpecialHex, EachCell<CreateSpecialHex>},
    {ActionType::RemoveSpecialHex, EachCell<RemoveSpecialHex>},
    {ActionType::DisableShrine, DisableShrine},
    {ActionType::CreateEmber, EachCell<CreateEmber>},
    {ActionType::SetHexFlag, EachCell<SetHexFlag>},
    {ActionType::ClearHexFlag, EachCell<ClearHexFlag>},
    {ActionType::AddEnviroRule, ChangeRule<AddEnviroRuleCommand>},
    {ActionType::RemoveEnviroRule, ChangeRule<RemoveEnviroRuleCommand>},
};

} // namespace

std::span<const ActionHandler> BoardActions() {
    return BoardHandlers;
}

} // namespace veyrun
