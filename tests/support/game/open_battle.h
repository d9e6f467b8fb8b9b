#pragma once

#include "core/battle/battle_state.h"
#include "support/game/battle_player.h"

#include <gtest/gtest.h>

namespace veyrun {

/// A battle against a boss on the screen, at the player's first move and with mana to spare.
template <InputDevice Device = InputDevice::Mouse>
class OpenBattleTest : public testing::Test {
protected:
    explicit OpenBattleTest(std::string_view level = "lv_boss_stag") {
        Player.Begin(DescribeBattle(level));
        Player.Mulligan();
        State().HumanPlayer().Mana = veyrun::Player::MaxMana;
    }

    BattleScenePresenter& Scene() const { return Player.Scene(); }
    BattleState& State() const { return Player.State(); }
    Pawn& Hero() const { return *State().HumanPlayer().Hero(); }
    Pawn& Foe() const { return *State().EnemyPlayer().Pawns.front().Get(State()); }
    glm::vec2 At(HexCoords coords) const { return Scene().HexToCanvas(coords); }
    HexCoords FreeHexBeside(const Pawn& pawn) const { return State().ValidFieldsFor().MoveHexes(pawn).at(1); }

    GameDriver Game{{.Input = Device}};
    BattlePlayer Player{Game};
};

} // namespace veyrun
