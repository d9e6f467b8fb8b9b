#pragma once

/// The one door through which an action of the player or of the AI enters a battle.

#include "core/battle/board/hex.h"
#include "core/battle/cards/card.h"
#include "core/commands/game_command.h"
#include "core/data/ids.h"

#include <array>
#include <string>

namespace veyrun {

class Pawn;

/// Each action executes at once and returns the executed list, which the caller may hand to the dispatcher. On the
/// displayed state it first records an undo point and, for a human side, a line of the move log. On a state that
/// nobody shows or previews there is nothing to play, and the list is empty.
///
/// Nothing is validated here: callers consult the legal targets beforehand.
class BattleStateActions {
public:
    explicit BattleStateActions(BattleState& state) : _battleState(state) {}

    CommandList Attack(Pawn& attacker, Pawn& defender);
    /// `Direction::None` keeps the facing. A move that changes neither hex nor facing is no action at all.
    CommandList Move(Pawn& pawn, HexCoords target, Direction direction = Direction::None);
    /// With `Direction::None` the unit faces away from its own side of the board.
    CommandList Spawn(CardPtr card, HexCoords coords, Direction direction = Direction::None);
    CommandList AttackCard(CardPtr card, HexCoords coords, Direction direction = Direction::None);
    CommandList DirectionSpellCard(CardPtr card, HexCoords coords, Direction direction);
    CommandList HeroSkill(SkillId skill, HexCoords coords, Direction direction = Direction::None);
    CommandList EndTurn();
    /// One flag per slot of the opening hand: exchange this card.
    CommandList Mulligan(std::array<bool, 4> selected);

    /// The once-per-turn discard, always from the human hand of the displayed state. Returns the slot that the card
    /// had, or -1.
    static int DiscardCard(CardPtr card);

    /// Appends a line to the move log if the state is the displayed one.
    void LogMove(std::string text);

private:
    bool IsLogged() const;
    /// Runs `Command(args...)` as the action; where it will be shown and `Grouped`, as a group that starts the visuals
    /// of what it schedules alongside it together with its own.
    template <class Command, bool Grouped = false, class... Args>
    CommandList Run(const Pawn* undoReference, bool isMove, Args&&... args);
    /// The same where the run is shown or the queue is busy, out of the way of the search's runs.
    template <class Command, bool Grouped, class... Args>
    [[gnu::noinline]] CommandList RunQueued(const Pawn* undoReference, bool isMove, Args&&... args);
    template <class Command, class... Args>
    CommandList RunHeroAction(Args&&... args);
    void CreateUndoPoint(const Pawn* undoReference, bool isMove);

    BattleState& _battleState;
};

} // namespace veyrun
