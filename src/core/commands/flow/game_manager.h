#pragma once

/// Undo: the human may take back the last action of the turn.

#include <atomic>
#include <memory>

namespace veyrun {

class BattleState;
class CommandDisplayDispatcher;

/// Keeps the undo point, a copy of the displayed state from before the last action. Undoing displays a copy of it and
/// rebuilds every view. A move followed by another action of the same pawn is taken back as one.
class GameManager {
public:
    static constexpr int NoPawn = -1;

    /// That of the running battle; reset whenever a battle begins or is left.
    static GameManager Instance;
    /// A developer switch: every side counts as human and the AI does not play.
    static inline std::atomic<bool> DEBUG_AI_DISABLED = false;

    static bool CurrentPlayerIsHuman();

    void CreateUndoPoint(int referencePawnId, bool isMove);
    bool CanUndoMove() const { return _undoSnapshot != nullptr; }
    void ClearUndo();

    /// What the undo button does: the undo takes place once everything dispatched before it has been shown.
    void RequestUndo(CommandDisplayDispatcher& cmdDispatch);
    /// Returns to the undo point and drops it. Does nothing without one.
    void UndoMove(CommandDisplayDispatcher& cmdDispatch);
    /// Dispatches the steps that display a copy of `state`.
    static void ReturnToState(const BattleState& state, CommandDisplayDispatcher& cmdDispatch);

    /// An undo has been asked for and its views are not yet rebuilt; the turn cannot be ended meanwhile.
    bool ExecutingUndo = false;

private:
    std::shared_ptr<const BattleState> _undoSnapshot;
    int _undoReferencePawnId = NoPawn;
    bool _lastWasMove = false;
};

} // namespace veyrun
