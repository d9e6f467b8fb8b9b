#pragma once

/// The two commands that carry a spell's triggers into the command run, before and after the spell's own effect.

#include "core/battle/battle_state.h"
#include "core/commands/game_command.h"

#include <utility>

namespace veyrun {

template <auto Hook>
class SpellcastHookCommand final : public IGameCommand {
public:
    SpellcastHookCommand(HexCoords coords, CardPtr card, const Player& owner)
        : _coords(coords), _card(std::move(card)), _owner(owner) {}

    void Execute(BattleState& state, CommandContext& ctx) override {
        (state.Scripts().*Hook)(state, _coords, _card, _owner, ctx);
    }

private:
    HexCoords _coords;
    CardPtr _card;
    const Player& _owner;
};

using TriggerBeforeSpellcastCommand = SpellcastHookCommand<&ScriptManager::OnBeforeSpellCast>;
using TriggerSpellcastCommand = SpellcastHookCommand<&ScriptManager::OnSpellCast>;

} // namespace veyrun
