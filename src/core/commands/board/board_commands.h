#pragma once

/// The commands that change the board apart from its pawns. None of them waits for its visuals, and each ignores a hex
/// that is off the grid.

#include "core/battle/board/hex.h"
#include "core/battle/sides.h"
#include "core/commands/game_command.h"
#include "core/data/ids.h"

namespace veyrun {

class CreateLandshapedFieldCommand final : public IGameCommand {
public:
    CreateLandshapedFieldCommand(HexCoords coords, PlayerId player) : _coords(coords), _player(player) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    HexCoords _coords;
    PlayerId _player;
    bool _removedLandshaped = false;
    bool _canceled = false;
};

class RemoveLandshapedCommand final : public IGameCommand {
public:
    RemoveLandshapedCommand(HexCoords coords, bool incConsumeCounter)
        : _coords(coords), _incConsumeCounter(incConsumeCounter) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    HexCoords _coords;
    bool _incConsumeCounter;
    bool _removed = false;
};

/// A special hex that is already there stays.
class CreateSpecialHexCommand final : public IGameCommand {
public:
    CreateSpecialHexCommand(SpecialHexId obj, HexCoords coords) : _obj(obj), _coords(coords) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    SpecialHexId _obj;
    HexCoords _coords;
    bool _canceled = false;
};

/// Sight and spawning come back; a hex that was made unwalkable stays so.
class RemoveSpecialHexCommand final : public IGameCommand {
public:
    explicit RemoveSpecialHexCommand(HexCoords coords) : _coords(coords) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    HexCoords _coords;
    bool _removed = false;
};

/// A pawn that stands on the hex consumes the embers at once.
class CreateEmberCommand final : public IGameCommand {
public:
    CreateEmberCommand(HexCoords coords, int count) : _coords(coords), _count(count) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    HexCoords _coords;
    int _count;
    int _newValue = 0;
};

/// Shows an ember count that the rules have changed directly. It runs behind the commands that were already queued,
/// and one of them may put embers on the same hex again, so it shows the count that the hex holds when it runs.
class UpdateEmberCommand final : public IGameCommand {
public:
    UpdateEmberCommand(int hexIdx, int count) : _hexIdx(hexIdx), _count(count) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    int _hexIdx;
    int _count;
};

/// A hex holds one delayed effect; a second is refused.
class SpawnDelayedEffectCommand final : public IGameCommand {
public:
    SpawnDelayedEffectCommand(HexCoords coords, DelayedEffectId id, int delay)
        : _coords(coords), _id(id), _delay(delay) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    HexCoords _coords;
    DelayedEffectId _id;
    int _delay;
    bool _placed = false;
};

class RemoveDelayedEffectCommand final : public IGameCommand {
public:
    explicit RemoveDelayedEffectCommand(HexCoords coords) : _coords(coords) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    HexCoords _coords;
};

class AddEnviroRuleCommand final : public IGameCommand {
public:
    explicit AddEnviroRuleCommand(EnviroRuleId rule) : _rule(rule) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    EnviroRuleId _rule;
};

class RemoveEnviroRuleCommand final : public IGameCommand {
public:
    explicit RemoveEnviroRuleCommand(EnviroRuleId rule) : _rule(rule) {}

    void Execute(BattleState& state, CommandContext& ctx) override;
    void BeginEffects(PresenterManagers& presenters) override;

private:
    EnviroRuleId _rule;
};

} // namespace veyrun
