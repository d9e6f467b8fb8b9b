#pragma once

#include "core/battle/board/hex_list.h"
#include "core/battle/cards/card.h"
#include "core/battle/error_prompt_kind.h"
#include "core/commands/game_command.h"

#include <functional>
#include <optional>

namespace veyrun {

class Pawn;

/// An action that the player is aiming: where it may go, how that looks, and how it is carried out.
struct DragAction {
    /// Runs on the displayed state to act, and on a copy of it to predict.
    using ApplyFunc = std::function<CommandList(BattleState& state, HexCoords coords, Direction direction)>;

    /// A pawn's moves and attacks.
    static DragAction MoveAttack(const Pawn& pawn);
    /// A card of the displayed state's current player. It does not ask whether the card can be paid for.
    static DragAction PlayCard(const CardPtr& card);
    static DragAction UseSkill(SkillId skill);

    bool UseAttackCursorOnEnemies = false;
    bool UseMoveCursor = false;
    /// Outlines the pawn on the hex that is aimed at.
    bool HighlightPawns = false;
    /// The hero holds its casting pose meanwhile.
    bool IsSpellcast = false;

    HexTargetList Targets;
    Direction DefaultDirection = Direction::None;
    HexList FieldHighlights;
    std::optional<ErrorPromptKind> ErrorOnFieldOutOfHighlight;
    /// Where it is set, the refusal of a release on a hex that is no target, if it has one; otherwise
    /// `ErrorOnFieldOutOfHighlight` holds.
    std::function<std::optional<ErrorPromptKind>(const BattleState& state, HexCoords coords)> RefusalAt;

    /// By what stands on the hex.
    ApplyFunc OnEmptyField, OnFriendly, OnNonFriendly;

    CardPtr DraggedCard;
    bool CanDiscard = false;
    /// The card cannot be played.
    bool DiscardOnly = false;
    /// Called when the drag ends without having been dispatched.
    std::function<void()> OnCancel;

    bool HasTarget(HexTarget target) const;
    /// The facings of the targets on a hex, `None` among them; empty when the hex is no target.
    std::vector<Direction> DirectionsAt(HexCoords coords) const;
    CommandList Apply(BattleState& state, HexTarget target) const;
};

} // namespace veyrun
