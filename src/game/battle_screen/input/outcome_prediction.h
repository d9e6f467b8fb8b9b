#pragma once

namespace veyrun {

class BattleScenePresenter;
class BattleState;

/// Draws what an action would do: how a copy on which it was played differs from the displayed state.
class OutcomePrediction {
public:
    explicit OutcomePrediction(BattleScenePresenter& scene) : _scene(scene) {}

    /// `predicted` comes from `CopyForPrediction`. With the flag, its turn is ended before the objectives are read.
    void Show(BattleState& predicted, bool startNewTurnBeforeObjectivesShow);
    void Clear();
    bool IsShown() const { return _shown; }

private:
    void ShowShapes(const BattleState& predicted, const BattleState& displayed);
    void ShowPawns(const BattleState& predicted, const BattleState& displayed);
    void ShowPushes(const BattleState& predicted, const BattleState& displayed);

    BattleScenePresenter& _scene;
    bool _shown = false;
};

} // namespace veyrun
