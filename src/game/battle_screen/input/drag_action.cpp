/*
 * Builds the action behind a drag and carries it out on a chosen hex. Each factory fills the same
 * record: targets worked out in advance, hexes to highlight, and up to three callbacks that turn a
 * hex and a facing into commands. Apply later picks one of the callbacks by who stands on the hex
 * in the state it is given. That state need not be the one the action was built from, so the
 * callbacks look pawns up anew by id or by hex.
 */
#include "game/battle_screen/input/drag_action.h"

#include "core/battle/battle_state.h"
#include "core/battle/player_checks.h"
#include "core/scripts/spell_effect.h"
#include "core/util/arrays.h"

namespace veyrun {
namespace {

// A target is a hex together with a facing, so one hex may be listed several times. Keeps the
// first of each, in order: (A, Dir1), (A, Dir2), (B, Dir1) gives A, B.
HexList DistinctHexes(const HexTargetList& targets) {
    HexList hexes;
    for (const HexTarget& target : targets)
        if (std::ranges::find(hexes, target.Coords) == hexes.end()) hexes.push_back(target.Coords);
    return hexes;
}

// Puts one callback in all three slots, so Apply reaches it whatever stands on the hex. Targets
// and highlights stay empty for the caller to fill.
DragAction Casting(SpellEffectId effect, const DragAction::ApplyFunc& cast) {
    DragAction action;
    action.IsSpellcast = true;
    action.HighlightPawns = effect->TargetType == SpellEffect::TargetKind::Pawn;
    action.ErrorOnFieldOutOfHighlight = effect->OutOfSelectorError;
    action.OnEmptyField = action.OnFriendly = action.OnNonFriendly = cast;
    return action;
}

} // namespace

DragAction DragAction::MoveAttack(const Pawn& pawn) {
    DragAction action;
    action.UseAttackCursorOnEnemies = action.UseMoveCursor = action.HighlightPawns = true;
    action.Targets = PlayerChecks::PawnTargets(pawn.Battle(), pawn);
    action.FieldHighlights = DistinctHexes(action.Targets);
    action.ErrorOnFieldOutOfHighlight = pawn.IsShooter() ? ErrorPromptKind::SpellTargetNotInLos : ErrorPromptKind::None;
    // The callbacks keep the id and not the pawn, because the state they run on may hold another
    // object for the same unit. The move flags below are read once, when the action is built.
    const int id = pawn.Handle.Id;
    // Once its move is spent a unit can no longer turn, so a foe outside its front is out of its reach this turn.
    if (!pawn.IsShooter() && !pawn.HasFlagAny(PawnFlags::HasStandardMoveAvailable | PawnFlags::HasBonusMoveAvailable))
        action.RefusalAt = [id](const BattleState& state, HexCoords coords) -> std::optional<ErrorPromptKind> {
            const Pawn* mover = state.FindPawn(id);
            const Pawn* foe = state.PawnsManager.TryGetPawn(coords);
            // No value leaves the choice to ErrorOnFieldOutOfHighlight. That is the case when the
            // mover is gone, when no enemy of its owner stands on the hex, and when the hex can be
            // reached after all.
            if (!mover || !PawnsManager::IsEnemyPawn(foe, mover->Owner) ||
                Contains(mover->GetAvailableTargets(), coords))
                return std::nullopt;
            return ErrorPromptKind::MovedAndFoeNotInFront;
        };
    action.OnEmptyField = action.OnFriendly = [id](BattleState& state, HexCoords coords, Direction direction) {
        return state.Actions().Move(*state.FindPawn(id), coords, direction);
    };
    // The facing is dropped, as an attack has no use for it. TryGetPawn is dereferenced unchecked
    // because Apply takes this callback only for a hex with a pawn on it.
    action.OnNonFriendly = [id](BattleState& state, HexCoords coords, Direction) {
        return state.Actions().Attack(*state.FindPawn(id), *state.PawnsManager.TryGetPawn(coords));
    };
    return action;
}

DragAction DragAction::PlayCard(const CardPtr& card) {
    BattleState& displayed = *BattleState::DisplayedState();
    DragAction action;
    if (card->IsUnit()) {
        // Units get only the callback for empty hexes, so Apply on an occupied one returns an
        // empty command list.
        action.DefaultDirection = Direction::Dir1;
        action.OnEmptyField = [card](BattleState& state, HexCoords coords, Direction direction) {
            return state.Actions().Spawn(card, coords, direction);
        };
    } else {
        // This assignment replaces the whole action. Fields that spells and units share must
        // therefore be set after the branch, as below.
        action = Casting(card->SpellData()->Effect, [card](BattleState& state, HexCoords coords, Direction direction) {
            return card->Kind == CardKind::DirSpell ? state.Actions().DirectionSpellCard(card, coords, direction)
                                                    : state.Actions().AttackCard(card, coords, direction);
        });
        action.UseAttackCursorOnEnemies = card->Kind == CardKind::Spell;
    }
    action.Targets = PlayerChecks::CardTargets(displayed, *card);
    action.FieldHighlights = card->IsUnit() ? DistinctHexes(action.Targets) : card->GetFieldsForHighlight(displayed);
    action.DraggedCard = card;
    action.CanDiscard = card->IdxInDeck != DeckPosition::Commander;
    return action;
}

DragAction DragAction::UseSkill(SkillId skill) {
    BattleState& displayed = *BattleState::DisplayedState();
    DragAction action = Casting(skill->Effect, [skill](BattleState& state, HexCoords coords, Direction direction) {
        return state.Actions().HeroSkill(skill, coords, direction);
    });
    action.Targets = PlayerChecks::SkillTargets(displayed, skill);
    // A skill's highlights come from the effect's own field query and not from Targets, so neither
    // list can stand in for the other.
    action.FieldHighlights =
        displayed.ValidFieldsFor().Highlight(skill->Effect, displayed.CurrentPlayerId(), PlayerFlags::SkillsHaveReach);
    return action;
}

bool DragAction::HasTarget(HexTarget target) const {
    return std::ranges::find(Targets, target) != Targets.end();
}

// Goes by the hex alone, where HasTarget compares the whole target. With (A, Dir1), (B, Dir1), (A,
// None), asking for A gives Dir1, None.
std::vector<Direction> DragAction::DirectionsAt(HexCoords coords) const {
    std::vector<Direction> directions;
    for (const HexTarget& target : Targets)
        if (target.Coords == coords) directions.push_back(target.Direction);
    return directions;
}

// Friendly means owned by the current player of the given state; every other owner counts as
// non-friendly. Whether the target is listed in Targets is not asked here, so callers that care
// must use HasTarget first.
CommandList DragAction::Apply(BattleState& state, HexTarget target) const {
    const Pawn* pawn = state.PawnsManager.TryGetPawn(target.Coords);
    const ApplyFunc& apply = !pawn ? OnEmptyField : pawn->Owner == state.CurrentPlayerId() ? OnFriendly : OnNonFriendly;
    return apply ? apply(state, target.Coords, target.Direction) : CommandList();
}

} // namespace veyrun
