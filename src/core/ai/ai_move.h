#pragma once

#include "core/battle/board/hex_list.h"
#include "core/battle/cards/card.h"
#include "core/commands/game_command.h"
#include "core/data/ids.h"

#include <cstdint>
#include <string>

namespace veyrun {

class Pawn;
class Player;

enum class MoveType : std::int32_t { None, Move, Attack, Spawn, AttackCard, DirCard, EndTurn, HeroSkill };

/// One action of a side. It names pawns by id and keeps its card alive, so it can be tried on any copy of the state
/// that it was made for, and replayed on the original.
struct AIMove {
    MoveType Type = MoveType::None;
    /// The id of the pawn that moves or attacks, the card's place in the hand, or the index of the skill.
    int Arg1 = 0;
    /// The id of the pawn attacked, or the facing.
    int Arg2 = 0;
    CardPtr Card;
    /// The cell index of the target hex.
    std::uint8_t Coords = 0;

    /// A walk, a turn on the spot, or both.
    static AIMove Move(const Pawn& pawn, HexTarget target);
    static AIMove Attack(const Pawn& attacker, const Pawn& defender);
    /// A unit or a spell of either kind.
    static AIMove PlayCard(const Player& player, CardPtr card, HexTarget target);
    static AIMove HeroSkill(SkillId skill, HexTarget target);
    static AIMove EndTurn();
    /// Does nothing: every field zero.
    static AIMove Noop();

    /// The hex and the facing of anything but an attack.
    HexTarget Target() const;

    /// The card as `state` holds it. One that was drawn or made earlier in the turn is another object in each copy.
    CardPtr CardIn(const BattleState& state) const;
    bool PawnsExistIn(const BattleState& state) const;

    /// Acts through the entry points that a human's action takes, and returns the commands executed.
    CommandList Execute(BattleState& state) const;
    /// For debugging; `state` is one on which the move has not been played yet.
    std::string Print(const BattleState& state) const;

    bool operator==(const AIMove&) const = default;
};

} // namespace veyrun
