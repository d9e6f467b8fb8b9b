#pragma once

#include "core/battle/board/hex_list.h"
#include "core/battle/sides.h"
#include "core/data/ids.h"

namespace veyrun {

class Card;
class Pawn;
class Player;
struct ScriptContext;

/// The legal targets of each action: what the battle screen offers and what the AI chooses from. Cards and skills are
/// judged for the current player. Nothing here changes the state.
class ValidFieldsForAction {
public:
    explicit ValidFieldsForAction(BattleState& state) : _state(state) {}

    /// An attacker pinned by a defender must strike a defender that pins it.
    HexList Attack(const Pawn& pawn) const;
    /// Six facings for each hex, the pawn's own hex first.
    HexTargetList Move(const Pawn& pawn) const;
    /// The hexes of `Move`.
    HexList MoveHexes(const Pawn& pawn) const;
    HexList Spawn(const Card& card) const;
    /// Tests the mana, but not whether the skill has been used.
    HexTargetList HeroSkill(SkillId skill) const;
    /// Neither spell query tests the mana.
    HexTargetList AttackCard(const Card& card) const;
    HexTargetList DirectionAttackCard(const Card& card) const;
    /// Where the spell that `player` cast last could be cast again.
    HexTargetList GetLastSpellFields(const Player& player) const;

    HexList EvaluateMainTarget(SpellEffectId spellEffect, const Player& player, PlayerFlags reachFlag) const;
    /// The hexes to light up while the effect is being aimed.
    HexList Highlight(SpellEffectId spellEffect, PlayerId player, PlayerFlags reachFlag) const;
    /// The context in which the player's spells and skills choose their targets: seen from the hero's hex, or from
    /// (0, 0) while the hero is off the board.
    ScriptContext CreateScriptContext(const Player& player) const;

private:
    BattleState& _state;
};

/// A defender pins the pawns of other sides that stand in front of it.
namespace Defender {

bool Influences(const Pawn& defender, const Pawn& influenced);
bool IsInAnyDefenderInfluence(const Pawn& pawn, const BattleState& state);

} // namespace Defender

} // namespace veyrun
