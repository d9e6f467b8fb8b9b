#pragma once

/// The end of a battle.

#include "core/commands/display/presenters.h"
#include "core/commands/game_command.h"

namespace veyrun {

/// Turns the losers to stone, then shows the victory screen, the defeat screen or, after the final boss, the ending.
class EndGameCommand final : public IGameCommand {
public:
    EndGameCommand(bool victory, int lumiReward, int foundLumi, int expGained)
        : _victory(victory), _rewards{lumiReward, foundLumi, expGained} {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& presenters) override;

private:
    bool _victory;
    BattleRewards _rewards;
    float _startTime = 0;
};

/// Plays the ending and completes the run. Its visuals never complete: the ending screens take over.
class CompleteRunCommand final : public IGameCommand {
public:
    CompleteRunCommand(int expGained, bool isVuzo, bool isPathfinder)
        : _expGained(expGained), _isVuzo(isVuzo), _isPathfinder(isPathfinder) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& /*presenters*/) override { return false; }

private:
    int _expGained;
    bool _isVuzo;
    bool _isPathfinder;
    bool _bossSingTriggered = false;
};

} // namespace veyrun
