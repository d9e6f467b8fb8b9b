#pragma once

/// The first command of a battle.

#include "core/commands/game_command.h"

namespace veyrun {

class EndTurnPresentationLogic;

/// Places the opening board, which is shown at once, then brings in the camera and the HUD, runs the game-start
/// scripts and opens the human's first turn.
class StartMatchCommand final : public IGameCommand {
public:
    explicit StartMatchCommand(EndTurnPresentationLogic& endTurnPresenter) : _endTurnPresenter(endTurnPresenter) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    EndTurnPresentationLogic& _endTurnPresenter;
};

} // namespace veyrun
