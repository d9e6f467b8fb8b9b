/*
 * Carries out one action on the battle state at once and closes it with the same end-of-action
 * work, whichever of two routes it takes. On an unseen state with an idle queue the action is a
 * local object, run without being queued, and the returned list is empty. Otherwise it is queued
 * as a transaction with an end command behind it, and the executed list goes back to the caller
 * for display. The action methods write their log line before they run anything, since card slots
 * and facings must be those from before the action. Mulligan and the discard stand apart: neither
 * records an undo point nor runs the end-of-action work.
 */
#include "core/commands/battle_state_actions.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/commands/cards/card_commands.h"
#include "core/commands/combat/attack_command.h"
#include "core/commands/display/presenter_managers.h"
#include "core/commands/flow/game_manager.h"
#include "core/commands/flow/turn_commands.h"
#include "core/commands/movement/move_commands.h"
#include "core/data/card_data.h"
#include "core/platform/achievements.h"

#include <fmt/format.h>

#include <utility>

namespace veyrun {
namespace {

/// Follows every action and so sees it fully resolved; the objectives may end the battle in the same run.
void EndAction(BattleState& state) {
    state.GameStateManager.UpdateObjectives();
    state.ClearAchievementCountersWithReset(AchievementCounter::ResetType::EndAction);
    if (BossContext* boss = state.TryGetBossContext()) {
        // The flag covers a single action, so it is lowered here for the next one to start without
        // it.
        boss->PushedThisAction = false;
    }
}

/// The end of an action where it will be shown, with the objectives as the action left them.
class EndActionCommand final : public IGameCommand {
public:
    explicit EndActionCommand(bool clearUndo) : _clearUndo(clearUndo) {}

    void Execute(BattleState& state, CommandContext& /*ctx*/) override {
        EndAction(state);
        // The effects begin after the whole list has been executed, when the state may have moved
        // on, so the panel's data is copied now. An unseen run has no panel to feed and skips the
        // copy.
        if (!state.Unseen) {
            _objectives = ObjectivesSnapshot::Of(state);
        }
    }

    void BeginEffects(PresenterManagers& presenters) override {
        // Undo points are dropped when the end of the action is shown, not when it is executed.
        // EndTurn is what asks for this, so an undo cannot reach back across a turn.
        if (_clearUndo) {
            GameManager::Instance.ClearUndo();
        }
        presenters.Stats().ResolveBuffs();
        presenters.UI().UpdateGameConditionPanel(_objectives);
        presenters.VFX().RecalculateDefenderConnections();
        presenters.UI().UpdateSkillState();
        AchievementSystem::CheckBattleEndActionAchievements(presenters.State());
    }

private:
    bool _clearUndo;
    ObjectivesSnapshot _objectives;
};

std::string LogText(HexCoords coords) {
    return fmt::format("({}, {})", coords.x, coords.y);
}

std::string LogText(HexCoords coords, Direction direction) {
    return fmt::format("{} {}", LogText(coords), ToString(direction));
}

} // namespace

// Both conditions are needed for the short route: an unseen state whose queue is busy still goes
// through RunQueued, so that the action joins what is already queued.
template <class Command, bool Grouped, class... Args>
CommandList BattleStateActions::Run(const Pawn* undoReference, bool isMove, Args&&... args) {
    CommandQueue& queue = _battleState.CommandQueue;
    if (_battleState.Unseen && queue.Idle()) {
        CreateUndoPoint(undoReference, isMove);
        // Nobody will play the run, so the action lives here and what it makes takes the run's room.
        const CommandMemory::RunRoom room;
        Command action(std::forward<Args>(args)...);
        queue.ExecuteUnshown(action, EndAction, _battleState);
        return {};
    }
    return RunQueued<Command, Grouped>(undoReference, isMove, std::forward<Args>(args)...);
}

template <class Command, bool Grouped, class... Args>
CommandList BattleStateActions::RunQueued(const Pawn* undoReference, bool isMove, Args&&... args) {
    CommandQueue& queue = _battleState.CommandQueue;
    CommandPtr action = MakeCommand<Command>(std::forward<Args>(args)...);
    if (Grouped && !_battleState.Unseen) action = MakeCommand<SimultaneousCommandGroup>(std::move(action));
    // Has to come before Execute, or the undo point would already contain the results of the
    // action.
    CreateUndoPoint(undoReference, isMove);
    queue.PushTransaction(std::move(action));
    queue.Push(MakeCommand<EndActionCommand>(/*clearUndo=*/false));
    return queue.Execute(_battleState);
}

template <class Command, class... Args>
CommandList BattleStateActions::RunHeroAction(Args&&... args) {
    // A card or skill has no acting pawn of its own, so the hero serves as the undo reference.
    // Without a hero the pointer is null, and CreateUndoPoint records NoPawn.
    return Run<Command>(_battleState.CurrentPlayer().Hero(), /*isMove=*/false, std::forward<Args>(args)...);
}

void BattleStateActions::CreateUndoPoint(const Pawn* undoReference, bool isMove) {
    // The game manager is one shared instance, so a state that is not on display must not leave
    // undo points in it.
    if (_battleState.IsDisplayed()) {
        GameManager::Instance.CreateUndoPoint(undoReference ? undoReference->Handle.Id : GameManager::NoPawn, isMove);
    }
}

CommandList BattleStateActions::Attack(Pawn& attacker, Pawn& defender) {
    if (IsLogged()) {
        LogMove(fmt::format("Attack {} {}", attacker.Handle.Id, defender.Handle.Id));
    }
    // The group lets both sides' visuals start together; unshown, the queue runs what the attack schedules alongside
    // it in the same order.
    return Run<AttackCommand, /*Grouped=*/true>(&attacker, /*isMove=*/false, attacker, defender, /*isOrder=*/true,
                                                /*noCounterAttack=*/false);
}

CommandList BattleStateActions::Move(Pawn& pawn, HexCoords target, Direction direction) {
    // Resolved before the test and the log line below, so that both work with a real facing and
    // the log never holds None for a pawn that has one.
    if (direction == Direction::None) {
        direction = pawn.Direction;
    }
    // For a pawn on (3, 2) that faces Dir1, a move to (3, 2) with None or Dir1 ends here, with no
    // log line, undo point or end-of-action work. The same hex with Dir2 is a turn on the spot and
    // runs as a full move.
    if (target == pawn.Coordinates && direction == pawn.Direction) {
        // The queue should have nothing in it at this point. Whatever it does hold is executed,
        // and the warning tells of it.
        if (!_battleState.CommandQueue.Execute(_battleState).empty()) {
            LogWarning("Commandqueue not empty after noop");
        }
        return {};
    }
    if (IsLogged()) {
        LogMove(fmt::format("Move {} {}", pawn.Handle.Id, LogText(target, direction)));
    }
    return Run<MovePawnCommand>(&pawn, /*isMove=*/true, pawn, target, direction, /*playerAction=*/true);
}

CommandList BattleStateActions::Spawn(CardPtr card, HexCoords coords, Direction direction) {
    Player& player = _battleState.CurrentPlayer();
    if (direction == Direction::None) {
        direction = player.PlayerId == PlayerId::One ? Direction::Dir1 : Direction::Dir4;
    }
    if (IsLogged()) {
        // The log names a card by its slot in the hand, so the lookup must happen while the card
        // is still there and before `card` is moved into the command.
        LogMove(fmt::format("Spawn {} {}", player.FindCardInHand(*card), LogText(coords, direction)));
    }
    return RunHeroAction<PlayPawnCardCommand>(player, std::move(card), coords, direction);
}

CommandList BattleStateActions::AttackCard(CardPtr card, HexCoords coords, Direction direction) {
    Player& player = _battleState.CurrentPlayer();
    if (IsLogged()) {
        LogMove(fmt::format("AttackCard {} {}", player.FindCardInHand(*card), LogText(coords)));
    }
    return RunHeroAction<PlaySpellCardCommand>(player, std::move(card), coords, direction, /*discardCard=*/true);
}

CommandList BattleStateActions::DirectionSpellCard(CardPtr card, HexCoords coords, Direction direction) {
    Player& player = _battleState.CurrentPlayer();
    if (IsLogged()) {
        LogMove(fmt::format("DirAttackCard {} {}", player.FindCardInHand(*card), LogText(coords, direction)));
    }
    return RunHeroAction<PlayDirectionalSpellCardCommand>(player, std::move(card), coords, direction,
                                                          /*discardCard=*/true);
}

CommandList BattleStateActions::HeroSkill(SkillId skill, HexCoords coords, Direction direction) {
    if (IsLogged()) {
        LogMove(fmt::format("HeroSkill {} {}", skill->StringId, LogText(coords, direction)));
    }
    return RunHeroAction<HeroSkillCommand>(skill, coords, direction);
}

// Ending one turn and starting the next count as one action: the two commands run in this order,
// and the end-of-action work comes after the new turn has begun. No undo point is recorded.
CommandList BattleStateActions::EndTurn() {
    if (IsLogged()) {
        LogMove("End turn");
    }
    CommandQueue& queue = _battleState.CommandQueue;
    if (_battleState.Unseen && queue.Idle()) {
        const CommandMemory::RunRoom room;
        std::array<CommandPtr, 2> turn{MakeCommand<EndTurnCommand>(), MakeCommand<StartTurnCommand>()};
        queue.ExecuteUnshown(turn, EndAction, _battleState);
        return {};
    }
    queue.PushTransaction(MakeCommand<EndTurnCommand>());
    queue.PushTransaction(MakeCommand<StartTurnCommand>());
    queue.Push(MakeCommand<EndActionCommand>(/*clearUndo=*/true));
    return queue.Execute(_battleState);
}

CommandList BattleStateActions::Mulligan(std::array<bool, 4> selected) {
    if (IsLogged()) {
        std::string line = "Mulligan";
        // One word per slot, in slot order: the flags {true, false, false, true} give "Mulligan
        // True False False True".
        for (const bool exchanged : selected) {
            line += exchanged ? " True" : " False";
        }
        LogMove(std::move(line));
    }
    _battleState.CommandQueue.Push(MakeCommand<MulliganCommand>(_battleState.CurrentPlayer(), selected));
    return _battleState.CommandQueue.Execute(_battleState);
}

// Changes the deck directly, without a command or the queue, so there is no list to play. A
// displayed state must exist, since the pointer is dereferenced unchecked. When the deck refuses
// the discard, NoSlot is returned and nothing is logged.
int BattleStateActions::DiscardCard(CardPtr card) {
    BattleState& state = *BattleState::DisplayedState();
    const int slot = state.HumanPlayer().Deck.DiscardCardFromHand(*card);
    // A discard changes every later draw, so a replay needs it too.
    if (slot != BattleDeck::NoSlot) {
        state.AddLog(fmt::format("Discard {}", slot));
    }
    return slot;
}

void BattleStateActions::LogMove(std::string text) {
    _battleState.AddLog(std::move(text));
}

// Callers ask this before they format a line, which spares the runs of the search the cost of
// building strings.
bool BattleStateActions::IsLogged() const {
    // The computer's moves follow from the seed, so a replay lets it find them again.
    return _battleState.IsDisplayed() && _battleState.CurrentPlayer().IsHuman();
}

} // namespace veyrun
