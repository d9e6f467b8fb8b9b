#pragma once

/// The turn cycle: the human, the enemy, the neutral side while it has pawns, and the human again.

#include "core/battle/board/hex.h"
#include "core/battle/cards/card.h"
#include "core/battle/sides.h"
#include "core/commands/game_command.h"

#include <array>
#include <vector>

namespace veyrun {

class Player;

/// Opens the current side's turn; the human's also opens a new round. Does nothing once the battle is decided.
class StartTurnCommand final : public IGameCommand {
public:
    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    void StartRound(BattleState& state, CommandContext& ctx);

    PlayerId _playerId = PlayerId::One;
    /// The most cards that the mulligan may exchange; 0 when this turn opens none.
    int _maxMulligan = 0;
    bool _canceled = false;
};

/// Closes the current side's turn and, once its end-of-turn scripts have run, chooses who plays next.
class EndTurnCommand final : public IGameCommand {
public:
    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;
};

class MulliganCommand final : public IGameCommand {
public:
    MulliganCommand(Player& player, std::array<bool, 4> selected) : _player(player), _selected(selected) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    Player& _player;
    std::array<bool, 4> _selected;
};

/// Refills the first four hand slots. The cards are shown after the rest of the turn's start.
class DrawPlayerCardCommand final : public IGameCommand {
public:
    explicit DrawPlayerCardCommand(Player& player) : _player(player) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    Player& _player;
};

/// Gives the enemy the next card of its rotation.
class DrawEnemyCardCommand final : public IGameCommand {
public:
    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    CardPtr _cardDrawn;
};

/// One round of the level's spawners. In the fog round they spawn nothing and the fog rule sets in.
class TriggerSpawnersCommand final : public IGameCommand {
public:
    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    std::vector<HexCoords> _triggeredSpawners;
    bool _spawnedFog = false;
};

} // namespace veyrun
