#pragma once

#include "core/battle/board/hex_list.h"
#include "core/battle/error_prompt_kind.h"
#include "core/data/ids.h"

#include <optional>

namespace veyrun {

class BattleState;
class Card;
class Pawn;

/// Empty when the action is allowed. `ErrorPromptKind::None` refuses it without a prompt.
using Refusal = std::optional<ErrorPromptKind>;

/// What the current player may do by hand. An action is legal when its check gives no refusal and it is aimed at one
/// of its targets. What only the screen knows (an open mulligan, a tutorial's block) is for the screen to test.
namespace PlayerChecks {

Refusal CheckPawn(const BattleState& state, const Pawn& pawn);
/// Its moves with their facings, then the hexes that it can attack, which have none.
HexTargetList PawnTargets(BattleState& state, const Pawn& pawn);

/// For a card of the hand or the commander card. A refused card may still be discarded.
Refusal CheckCard(const BattleState& state, const Card& card);
HexTargetList CardTargets(BattleState& state, const Card& card);
Refusal CheckDiscard(const BattleState& state, const Card& card);

Refusal CheckSkill(const BattleState& state, SkillId skill);
/// Whether the skill is ready: unused, affordable and with a hero to cast it. Its effect may still refuse.
bool IsSkillAvailable(const BattleState& state, SkillId skill);
HexTargetList SkillTargets(BattleState& state, SkillId skill);

/// Each card given back needs a replacement from the deck.
Refusal CheckMulligan(const BattleState& state, int cardsSelected);

} // namespace PlayerChecks

} // namespace veyrun
