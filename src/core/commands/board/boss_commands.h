#pragma once

/// The commands of the two-phase boss, whose part 0 is its right hand and part 1 its left, and the special moves of two
/// other great enemies.

#include "base/vectors.h"
#include "core/battle/board/hex.h"
#include "core/battle/cards/enemy_deck.h"
#include "core/commands/display/visual_steps.h"
#include "core/commands/game_command.h"
#include "core/data/ids.h"

#include <array>
#include <optional>

namespace veyrun {

class Pawn;

/// Shows the boss's figure, in a battle that has a boss.
class CreateBossVisCommand final : public IGameCommand {
public:
    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    /// Midway between the boss's parts; none without a boss.
    std::optional<Vector3> _position;
};

class BossPartAttackCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    explicit BossPartAttackCommand(int idx) : _idx(idx) {}

    void BeginEffects(PresenterManagers& presenters) override;

private:
    int _idx;
};

class BossPartDeathCommand final : public IGameCommand {
public:
    explicit BossPartDeathCommand(int idx) : _idx(idx) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    int _idx;
};

class SetBossStunnedCommand final : public IGameCommand {
public:
    static constexpr bool ShownOnly = true;

    void BeginEffects(PresenterManagers& presenters) override;
};

/// Gives the enemy its mana and its cards back, and raises the proxy and the body on the hexes of the dead parts.
class StartBossPhase2Command final : public IGameCommand {
public:
    StartBossPhase2Command(int mana, std::array<HexCoords, 2> positions, EnemyDeck enemyDeck)
        : _maxMana(mana), _positions(positions), _enemyDeck(enemyDeck) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& presenters) override;

private:
    int _maxMana;
    std::array<HexCoords, 2> _positions;
    EnemyDeck _enemyDeck;
    VisualTimer _timer;
};

/// Also earns an achievement when no card of the human's deck has been exhausted.
class BossFinalDeathCommand final : public IGameCommand {
public:
    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;
};

/// Places two units at open ends of board rows, facing along them; rows that hold a human pawn come first.
class ValleyEliteTwinChargeCommand final : public IGameCommand {
public:
    ValleyEliteTwinChargeCommand(PawnCardId pawn, int level) : _pawn(pawn), _level(level) {}

    void Execute(BattleState& state, CommandContext& ctx) override;

private:
    PawnCardId _pawn;
    int _level;
};

/// The boss flies off the board and lands on a hex, without any move trigger.
class SwampBossHuntCommand final : public IGameCommand {
public:
    SwampBossHuntCommand(Pawn& boss, HexCoords hex, Direction dir, PawnVFXId vfx)
        : _boss(boss), _hex(hex), _dir(dir), _vfx(vfx) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;
    bool EffectsCompleted(PresenterManagers& presenters) override;

private:
    enum class Phase { PhasingOut, Delay1, FlyOver, Delay2, PhasingIn };

    void Enter(Phase phase, PresenterManagers& presenters);

    Pawn& _boss;
    HexCoords _hex;
    Direction _dir;
    PawnVFXId _vfx;
    HexCoords _initialCoords{};
    bool _canceled = false;
    Phase _currentPhase = Phase::PhasingOut;
    VisualTimer _phaseTimer;
};

} // namespace veyrun
