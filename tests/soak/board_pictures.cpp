/*
 * Plays the opening of a battle and takes a picture as each new type of move is aimed. The hook
 * for aimed moves is set after the first turn, so that turn's moves leave no pictures and do not
 * use up their types. Three set-ups run it, one for each way of input.
 */
#include "core/battle/battle_state.h"
#include "pictures.h"
#include "support/core/battle_bot.h"
#include "support/game/battle_player.h"

namespace veyrun {
namespace {

/// The first action of each kind as it is aimed, once the armies have met.
void SaveAims(const PictureJob& job, const GameOptions& options, std::string_view level, std::string_view title) {
    // An empty filter is found in every title, so it selects all three.
    if (title.find(job.Filter) == std::string_view::npos) return;
    GameDriver driver(options);
    BattlePlayer player(driver);
    player.Begin(DescribeBattle(level, "Inventory_C1_boss_Aya", 1));
    player.Mulligan();
    player.PlayTurn();
    std::set<MoveType> saved;
    player.OnAimed = [&](const AIMove& move) {
        if (!saved.insert(move.Type).second) return;
        driver.Wait(0.6);
        job.Save(driver, fmt::format("aim_{}_{}", title, int(move.Type)));
    };
    for (int turn = 0; turn < 3 && !player.State().GameFinished; ++turn)
        player.PlayTurn();
}

const PictureSet Aims("aims", [](const PictureJob& job) {
    SaveAims(job, {}, "lv_meadow", "mouse");
    SaveAims(job, {.Input = InputDevice::Touch, .WindowSize = {2400, 1080}}, "lv_boss_stag", "phone");
    SaveAims(job, {.Input = InputDevice::Gamepad}, "lv_boss_shama", "gamepad");
});

} // namespace
} // namespace veyrun
