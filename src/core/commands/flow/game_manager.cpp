/*
 * Takes back the human's last action by displaying a saved copy of the battle and rebuilding the
 * views from it. CreateUndoPoint keeps a single copy, so undoing reaches back one point and no
 * further. A request does not act at once: it queues a visual step on the displayed state, and
 * that step calls UndoMove, which hands the copy to ReturnToState. There the work is split into
 * queued commands whose order matters: old views go, the state is swapped, new views are built
 * from it, and the last command lowers ExecutingUndo.
 */
#include "core/commands/flow/game_manager.h"

#include "core/battle/battle_state.h"
#include "core/commands/display/command_display_dispatcher.h"
#include "core/commands/display/presentation_commands.h"
#include "core/commands/display/presenter_managers.h"
#include "core/util/arrays.h"

#include <algorithm>
#include <utility>

namespace veyrun {
namespace {

/// How many cards come back into a history view that cannot hold them all.
constexpr std::size_t RecentHistoryCards = 5;

class DestroyPresentersBeforeRecreateCommand final : public IGameCommand {
public:
    void BeginEffects(PresenterManagers& presenters) override {
        presenters.Pawns().RemoveAllPresentersImmediate();
        presenters.VFX().ClearAllVFX();
    }

    // Holds the queue until the removed pawn views are gone, so the swap and the rebuilding do not
    // start while old views remain.
    bool EffectsCompleted(PresenterManagers& presenters) override {
        return presenters.Pawns().RemovedPresentersAreGone();
    }
};

/// The views' subscriptions carry over to the new state.
class SwapDisplayedBattleStateCommand final : public IGameCommand {
public:
    explicit SwapDisplayedBattleStateCommand(std::shared_ptr<BattleState> state) : _state(std::move(state)) {}

    void BeginEffects(PresenterManagers& presenters) override {
        // Must come before the swap, while State() still yields the old state that owns the
        // subscriptions.
        _state->EventBus = std::move(presenters.State().EventBus);
        BattleState::SetDisplayedState(_state);
    }

private:
    std::shared_ptr<BattleState> _state;
};

class RecreatePresentersFromGameStateCommand final : public IGameCommand {
public:
    void BeginEffects(PresenterManagers& presenters) override {
        const BattleState& state = presenters.State();
        presenters.Board().RemoveAllPresenters();
        presenters.Board().RecreatePresenters();
        presenters.Pawns().RecreateAllPresenters();
        presenters.Hand().Show(state.CurrentPlayer());
        RefillCardHistory(presenters.CardHistory(), state);
    }

private:
    static void RefillCardHistory(ICardHistoryPresenter& view, const BattleState& state) {
        view.Clear();
        // With 8 slots, a history of 8 cards is pushed whole, while one of 12 brings back just the
        // latest 5.
        const bool crowded = Count(state.CardHistory) > view.NumSlots();
        for (const CardPtr& card : state.CardHistory.Latest(crowded ? RecentHistoryCards : state.CardHistory.size())) {
            view.Push(card);
        }
    }
};

/// The spawner markers and the lasting effects of the new pawn views.
class RecreateVFX final : public IGameCommand {
public:
    void BeginEffects(PresenterManagers& presenters) override {
        presenters.Board().UpdateSpawners();
        presenters.VFX().RecreateVFXAfterUndo();
    }
};

class UpdateSkillButtons final : public IGameCommand {
public:
    void BeginEffects(PresenterManagers& presenters) override { presenters.UI().UpdateSkillState(); }
};

class UpdateAllSnapshotsCommand final : public IGameCommand {
public:
    void BeginEffects(PresenterManagers& presenters) override { presenters.Stats().UpdateAllSnapshots(); }
};

/// Gives the new views a few frames to settle.
class FinishUndoCommand final : public IGameCommand {
public:
    void BeginEffects(PresenterManagers& presenters) override {
        GameManager::Instance.ExecutingUndo = false;
        presenters.UI().UpdateGameConditionPanel(ObjectivesSnapshot::Of(presenters.State()));
        presenters.ShowEnvironmentalRules();
    }

    // The first nine calls leave 9 down to 1 and answer false; the tenth reaches 0 and completes
    // the command.
    bool EffectsCompleted(PresenterManagers& /*presenters*/) override { return --_framesLeft <= 0; }

private:
    int _framesLeft = 10;
};

} // namespace

GameManager GameManager::Instance;

bool GameManager::CurrentPlayerIsHuman() {
    const auto& state = BattleState::DisplayedState();
    return DEBUG_AI_DISABLED || (state && state->CurrentPlayerId() == PlayerId::One);
}

// Call it before the action changes the displayed state, which must exist. If pawn 4 moves and
// then attacks, the attack keeps the copy from before the move, so one undo reverts both; a second
// attack finds _lastWasMove false and takes a new copy. NoPawn never pairs with an earlier move.
void GameManager::CreateUndoPoint(int referencePawnId, bool isMove) {
    const bool followsOwnMove =
        !isMove && _lastWasMove && referencePawnId != NoPawn && referencePawnId == _undoReferencePawnId;
    if (!followsOwnMove) {
        _undoSnapshot = BattleState::DisplayedState()->Copy();
        _undoReferencePawnId = referencePawnId;
    }
    _lastWasMove = isMove;
}

void GameManager::ClearUndo() {
    _undoSnapshot.reset();
    // Also breaks the pairing with an earlier move, so the next action takes a fresh copy even
    // though _lastWasMove is left as it was.
    _undoReferencePawnId = NoPawn;
}

void GameManager::RequestUndo(CommandDisplayDispatcher& cmdDispatch) {
    ExecutingUndo = true;
    BattleState& state = *BattleState::DisplayedState();
    state.CommandQueue.Push(VisualStep([this](PresenterManagers& presenters) {
        presenters.UI().PrepareUndo();
        UndoMove(presenters.CmdDispatch());
    }));
    // Started and not waited for: the undo is played once what was dispatched before it has been shown.
    cmdDispatch.ExecuteAndDispatchAsync(state);
}

void GameManager::UndoMove(CommandDisplayDispatcher& cmdDispatch) {
    if (!CanUndoMove()) {
        // No finish step will come to clear the flag that the undo button raised.
        ExecutingUndo = false;
        return;
    }
    BattleState::DisplayedState()->AddLog("Undo");
    // A second owner keeps the copy alive, since ClearUndo drops the member while ReturnToState
    // still reads it.
    const std::shared_ptr<const BattleState> snapshot = _undoSnapshot;
    ClearUndo();
    ReturnToState(*snapshot, cmdDispatch);
}

void GameManager::ReturnToState(const BattleState& state, CommandDisplayDispatcher& cmdDispatch) {
    BattleState& displayed = *BattleState::DisplayedState();
    displayed.CommandQueue.Push(MakeCommand<DestroyPresentersBeforeRecreateCommand>());
    // Displays a copy, so play after the undo does not change the state that the caller passed.
    displayed.CommandQueue.Push(MakeCommand<SwapDisplayedBattleStateCommand>(state.Copy()));
    displayed.CommandQueue.Push(MakeCommand<RecreatePresentersFromGameStateCommand>());
    displayed.CommandQueue.Push(MakeCommand<RecreateVFX>());
    displayed.CommandQueue.Push(MakeCommand<UpdateSkillButtons>());
    displayed.CommandQueue.Push(MakeCommand<UpdateAllSnapshotsCommand>());
    displayed.CommandQueue.Push(MakeCommand<FinishUndoCommand>());
    cmdDispatch.ExecuteAndDispatch(displayed);
}

} // namespace veyrun
