/*
 * Tells whether an action may be taken by hand and where it may be aimed. The checks test the
 * actor and its costs and pick the prompt for a refusal, while the target queries hand over to
 * `ValidFieldsForAction` and don't repeat those checks, so an action needs both. Pawns, cards and
 * skills are judged for the current player, but discards and mulligans for the human side.
 */
#include "core/battle/player_checks.h"

#include "core/battle/battle_state.h"
#include "core/scripts/spell_effect.h"
#include "core/util/arrays.h"

namespace veyrun {
namespace {

using enum ErrorPromptKind;

// Refuses only when the evaluation answers `HeroMovable`; any other answer lets the effect
// through.
Refusal CheckRequirement(SpellEffectId effect, const Player& player) {
    if (SpellEffect::EvaluateRequirement(effect->Requirements, player) == SpellEffect::RequirementKind::HeroMovable)
        return HeroCantMove;
    return std::nullopt;
}

} // namespace

Refusal PlayerChecks::CheckPawn(const BattleState& state, const Pawn& pawn) {
    if (pawn.Owner == state.CurrentPlayerId() && (pawn.CanMove() || pawn.CanAttackAndHasTarget())) return std::nullopt;
    // From here on the pawn can't act, and the first reason that fits is the one shown, so
    // ownership comes before the pawn's own state.
    if (pawn.Owner != state.CurrentPlayerId()) return pawn.Owner == PlayerId::Neutral ? ThisIsNeutral : ThisIsEnemy;
    if (pawn.HasFlagAny(PawnFlags::WasJustEntombed)) return UnitWasJustEntombed;
    if (pawn.HasFlagAny(PawnFlags::SummoningSickness)) return UnitHasSummoningSickness;
    if (!pawn.AttackAvailable()) return AttackedThisTurn;
    // With its move unspent, it is one of its keywords that holds it, and those speak for themselves.
    return pawn.HasFlagAny(PawnFlags::HasStandardMoveAvailable | PawnFlags::HasBonusMoveAvailable) ? None
                                                                                                   : MovedThisTurn;
}

HexTargetList PlayerChecks::PawnTargets(BattleState& state, const Pawn& pawn) {
    HexTargetList targets = state.ValidFieldsFor().Move(pawn);
    for (const HexCoords hex : state.ValidFieldsFor().Attack(pawn))
        targets.push_back({hex, Direction::None});
    return targets;
}

Refusal PlayerChecks::CheckCard(const BattleState& state, const Card& card) {
    const Player& player = state.CurrentPlayer();
    if (player.FindCardInHand(card) == BattleDeck::NoSlot) return None;
    // `None` from `WhyUnusable` means that nothing stands in the way, whereas a `Refusal` holding
    // `None` refuses silently. Returning the reason untested would therefore block each usable
    // card.
    if (const ErrorPromptKind reason = card.WhyUnusable(state); reason != None) return reason;
    return card.IsSpell() ? CheckRequirement(card.SpellData()->Effect, player) : std::nullopt;
}

HexTargetList PlayerChecks::CardTargets(BattleState& state, const Card& card) {
    switch (const ValidFieldsForAction valid = state.ValidFieldsFor(); card.Kind) {
    case CardKind::Unit: return WithEveryFacing(valid.Spawn(card));
    case CardKind::Spell: return valid.AttackCard(card);
    case CardKind::DirSpell: return valid.DirectionAttackCard(card);
    }
    return {};
}

Refusal PlayerChecks::CheckDiscard(const BattleState& state, const Card& card) {
    const BattleDeck& deck = state.HumanPlayer().Deck;
    // This looks in the hand slots alone, so the commander card, which `Player::FindCardInHand`
    // would still find, is refused without a prompt.
    if (deck.FindInHand(card) == BattleDeck::NoSlot) return None;
    return deck.CanDiscardThisTurn ? Refusal() : CanOnlyDiscardOnce;
}

Refusal PlayerChecks::CheckSkill(const BattleState& state, SkillId skill) {
    const Player& player = state.CurrentPlayer();
    if (!player.HasEnoughMana(skill->Cost)) return NotEnoughMana;
    if (const Refusal refusal = CheckRequirement(skill->Effect, player)) return refusal;
    // Missing mana and an unmet requirement have given their prompts by now. What is left, such as
    // a skill already used or a hero off the board, refuses silently.
    return IsSkillAvailable(state, skill) ? Refusal() : None;
}

bool PlayerChecks::IsSkillAvailable(const BattleState& state, SkillId skill) {
    const Player& player = state.CurrentPlayer();
    return Contains(player.CommanderSkills, skill) && !player.WasSkillUsed(skill) &&
           player.HasEnoughMana(skill->Cost) && player.IsHuman() && player.TryGetHeroPosition();
}

HexTargetList PlayerChecks::SkillTargets(BattleState& state, SkillId skill) {
    return state.ValidFieldsFor().HeroSkill(skill);
}

Refusal PlayerChecks::CheckMulligan(const BattleState& state, int cardsSelected) {
    // With 2 cards left to draw, giving back 2 is allowed and giving back 3 is refused.
    return cardsSelected <= Count(state.HumanPlayer().Deck.DrawOrder) ? Refusal() : NotEnoughCardsForMulligan;
}

} // namespace veyrun
