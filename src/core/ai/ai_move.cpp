/*
 * Packs one action into ids, indices and a card, then unpacks it against whichever battle state it
 * is run on. The factories and the unpacking code must agree on the layout: the second argument
 * holds a facing, except in an attack, where it is the defender's id. Running and printing both
 * check that the pawns exist first, because they dereference the lookups afterwards.
 */
#include "core/ai/ai_move.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/util/arrays.h"

namespace veyrun {
namespace {

AIMove Aimed(MoveType type, int subject, HexTarget target, CardPtr card = nullptr) {
    return {type, subject, static_cast<int>(target.Direction), std::move(card), Board::CoordsToIdx(target.Coords)};
}

// Any kind other than Unit or Spell becomes DirCard, so a newly added kind would be played that
// way too.
MoveType PlayOf(CardKind kind) {
    if (kind == CardKind::Unit) return MoveType::Spawn;
    return kind == CardKind::Spell ? MoveType::AttackCard : MoveType::DirCard;
}

} // namespace

AIMove AIMove::Move(const Pawn& pawn, HexTarget target) {
    return Aimed(MoveType::Move, pawn.Handle.Id, target);
}

AIMove AIMove::Attack(const Pawn& attacker, const Pawn& defender) {
    return {MoveType::Attack, attacker.Handle.Id, defender.Handle.Id};
}

AIMove AIMove::PlayCard(const Player& player, CardPtr card, HexTarget target) {
    // The kind and the slot are read before the card is moved from; inside the call's argument
    // list, the order of evaluation would not be guaranteed.
    const MoveType type = PlayOf(card->Kind);
    const int slot = player.FindCardInHand(*card);
    return Aimed(type, slot, target, std::move(card));
}

AIMove AIMove::HeroSkill(SkillId skill, HexTarget target) {
    return Aimed(MoveType::HeroSkill, skill.Idx, target);
}

AIMove AIMove::EndTurn() {
    return {MoveType::EndTurn};
}

AIMove AIMove::Noop() {
    return {};
}

HexTarget AIMove::Target() const {
    return {Board::IdxToCoords(Coords), static_cast<Direction>(Arg2)};
}

CardPtr AIMove::CardIn(const BattleState& state) const {
    const BattleDeck::HandSlots& hand = state.CurrentPlayer().Hand();
    // With Arg1 = 2, the state's object is used only if slot 2 exists, is filled and holds the
    // same card id; otherwise the move's own card is. The tests run in this order to guard the
    // index and the pointer.
    return IsValidIndex(hand, Arg1) && hand[Arg1] && hand[Arg1]->Id == Card->Id ? hand[Arg1] : Card;
}

bool AIMove::PawnsExistIn(const BattleState& state) const {
    if (Type == MoveType::Attack) return state.FindPawn(Arg1) && state.FindPawn(Arg2);
    // Types other than Attack and Move pass without a lookup, since their first argument is not a
    // pawn id.
    return Type != MoveType::Move || state.FindPawn(Arg1);
}

CommandList AIMove::Execute(BattleState& state) const {
    if (!PawnsExistIn(state)) {
        LogError("A move names a pawn that is not in the battle");
        return {};
    }
    BattleStateActions actions = state.Actions();
    // Unpacked for every type, but an attack must not use it: its facing would be the defender's
    // id.
    const auto [hex, facing] = Target();
    switch (Type) {
    case MoveType::Move: return actions.Move(*state.FindPawn(Arg1), hex, facing);
    case MoveType::Attack: return actions.Attack(*state.FindPawn(Arg1), *state.FindPawn(Arg2));
    case MoveType::Spawn: return actions.Spawn(CardIn(state), hex, facing);
    case MoveType::AttackCard: return actions.AttackCard(CardIn(state), hex, facing);
    case MoveType::DirCard: return actions.DirectionSpellCard(CardIn(state), hex, facing);
    case MoveType::HeroSkill: return actions.HeroSkill(SkillId(Arg1), hex, facing);
    case MoveType::EndTurn: return actions.EndTurn();
    case MoveType::None: break;
    }
    // A Noop also ends here, so executing one logs an error and yields no commands.
    LogError("Invalid move type {}", static_cast<int>(Type));
    return {};
}

std::string AIMove::Print(const BattleState& state) const {
    if (!PawnsExistIn(state)) return "Error";
    const auto pawn = [&](int id) { return state.FindPawn(id)->ToString(); };
    const HexTarget target = Target();
    std::string aim = fmt::format("({}, {})", target.Coords.x, target.Coords.y);
    if (IsValid(target.Direction)) aim += fmt::format(", {}", ToString(target.Direction));
    switch (Type) {
    case MoveType::Move: return fmt::format("Move {} -> {}", pawn(Arg1), aim);
    case MoveType::Attack: return fmt::format("Attack {} -> {}", pawn(Arg1), pawn(Arg2));
    case MoveType::Spawn: return fmt::format("Spawn {} -> {}", Card->Data->StringId, aim);
    case MoveType::AttackCard: return fmt::format("AttackCard {} -> {}", Card->Data->StringId, aim);
    case MoveType::DirCard: return fmt::format("DirAttackCard {} -> {}", Card->Data->StringId, aim);
    case MoveType::HeroSkill: return fmt::format("Skill {} -> {}", SkillId(Arg1)->StringId, aim);
    case MoveType::EndTurn: return "End turn";
    case MoveType::None: break;
    }
    return "Error";
}

} // namespace veyrun
