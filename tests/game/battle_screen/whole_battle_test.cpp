/*
 * Plays whole battles through the game's own screen, once for each row of a table that pairs an
 * input device with a level and a loadout. For each move the player aims, a callback runs the same
 * move on a copy of the battle state and compares the result with what the bars over the pawns
 * foretell. One move is also played and undone to see that state and view come back. The battle
 * then runs to its end and back to the main menu.
 */
#include "core/battle/battle_state.h"
#include "game/app/scenes.h"
#include "game/battle_screen/board/pawn_stats_manager_presenter.h"
#include "game/battle_screen/board/pawns_manager_presenter.h"
#include "support/core/battle_audit.h"
#include "support/core/battle_bot.h"
#include "support/game/battle_player.h"

#include <gtest/gtest.h>

namespace veyrun {
namespace {

// Clicks tells two mouse sittings apart, HoldDrag without it and ClickDrag with it.
struct Sitting {
    const char* Name;
    InputDevice Input;
    bool Clicks;
    const char* Level;
    const char* Preset;
};

constexpr Sitting Sittings[] = {
    {"HoldDrag", InputDevice::Mouse, false, "lv_meadow", "Inventory_C1_boss_Aya"},
    {"ClickDrag", InputDevice::Mouse, true, "lv_boss_stag", "Inventory_C1_boss_Vuzo"},
    {"Touch", InputDevice::Touch, false, "lv_boss_stag", "Inventory_C1_boss_Aya"},
    {"Gamepad", InputDevice::Gamepad, false, "lv_meadow", "Inventory_C1_boss_Vuzo"},
    {"FinalBoss", InputDevice::Gamepad, false, "lv_boss_shama", "Inventory_C1_boss_Aya"},
};

void PrintTo(const Sitting& sitting, std::ostream* out) {
    *out << sitting.Name;
}

class BattleOnScreen : public testing::TestWithParam<Sitting> {};

/// Each bar must foretell the death, or the change of health, that the move then brings about.
void ExpectTruePrediction(GameDriver& driver, BattlePlayer& player, const AIMove& move) {
    // The move runs on a copy, so the battle on screen has not changed yet and its pawns still
    // hold the health from before the move.
    const auto outcome = player.State().Copy();
    move.Execute(*outcome);
    for (const Pawn* pawn : player.State().PawnsManager.Pawns()) {
        PawnStatsPresenter& bar = *player.Scene().PawnStats.Find(*pawn);
        if (!bar.IsActive()) continue;
        SCOPED_TRACE(pawn->ToString() + " by " + move.Print(player.State()));
        // Looked up by id, because the copy has pawns of its own; null means that the pawn did not
        // outlive the move.
        const Pawn* after = outcome->FindPawn(pawn->Handle.Id);
        const auto shows = [&](const char* mark) { return bar.Prediction.Find(mark)->IsActiveInTree(); };
        EXPECT_EQ(shows("Death") || shows("FatigueDeath"), after == nullptr);
        // Where the maximum health changes too, the difference in health is not compared with the
        // label.
        if (!after || after->EffectiveMaxHp() != pawn->EffectiveMaxHp()) continue;
        // A bar without a total foretells 0, so a hidden label fails if health does change. A pawn
        // that goes from 10 to 7 needs a label that reads as -3.
        const int foretold = shows("Total") ? std::stoi(driver.VisibleText(*bar.Prediction.Find<Label>("Total"))) : 0;
        EXPECT_EQ(foretold, after->Health - pawn->Health);
    }
}

TEST_P(BattleOnScreen, IsPlayedFromTheMulliganToTheEndScreenAsPredicted) {
    GameDriver driver({.Input = GetParam().Input});
    BattlePlayer player(driver);
    player.Clicks = GetParam().Clicks;
    player.OnAimed = [&](const AIMove& move) { ExpectTruePrediction(driver, player, move); };
    player.Begin(DescribeBattle(GetParam().Level, GetParam().Preset, 1));
    player.Mulligan();
    player.PlayTurn();

    // The state is compared as text, so a failure shows what the undo did not bring back.
    const std::string beforeTheMove = DescribeState(player.State());
    player.Play(BattleBot::PlanTurn(player.State()).front());
    player.Undo();
    EXPECT_EQ(DescribeState(player.State()), beforeTheMove);
    EXPECT_EQ(player.FindViewMismatch(), "");

    player.PlayToEnd();
    player.Leave();
    driver.WaitForScene(SceneName::MainMenu);
}

// The prefix is empty, so the row's Name alone tells the cases apart and has to be unique.
INSTANTIATE_TEST_SUITE_P(, BattleOnScreen, testing::ValuesIn(Sittings),
                         [](const auto& info) { return info.param.Name; });

} // namespace
} // namespace veyrun
