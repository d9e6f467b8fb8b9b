#pragma once

#include "core/battle/board/hex.h"
#include "core/battle/sides.h"
#include "core/commands/game_command.h"
#include "core/data/ids.h"

#include <optional>

namespace veyrun {

/// Runs a spell effect's script at a hex. Spells, skills, delayed effects, push endings and phase-ins all cast through
/// it. It shows nothing itself: what is seen comes from the commands that the script schedules.
class RunEffectScriptCommand final : public IGameCommand {
public:
    /// Without a `source`, the effect comes from the player's hero.
    RunEffectScriptCommand(SpellEffectId spell, PlayerId player, HexCoords coords, Direction direction,
                           std::optional<HexCoords> source, int value)
        : _spell(spell), _coords(coords), _player(player), _direction(direction), _source(source), _value(value) {}

    RunEffectScriptCommand(SpellEffectId spell, PlayerId player, HexCoords coords,
                           std::optional<HexCoords> source = std::nullopt, int value = 0)
        : RunEffectScriptCommand(spell, player, coords, Direction::Dir1, source, value) {}

    void Execute(BattleState& state, CommandContext& ctx) override;

private:
    SpellEffectId _spell;
    HexCoords _coords;
    PlayerId _player;
    Direction _direction;
    std::optional<HexCoords> _source;
    int _value;
};

} // namespace veyrun
