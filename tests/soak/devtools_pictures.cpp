/*
 * Takes pictures of the level editor and of the developer console. The editor is shown at two
 * window sizes, and BuildSampleLevel calls back at each view to have it saved. The console is
 * opened over a battle, fed commands and pictured, then closed so that the free camera can be
 * flown.
 */
#include "core/battle/battle_state.h"
#include "game/devtools/dev_console.h"
#include "pictures.h"
#include "support/game/battle_player.h"
#include "support/game/editor_driver.h"

namespace veyrun {
namespace {

const PictureSet Editor("editor", [](const PictureJob& job) {
    const std::pair<std::string, GameOptions> screens[] = {{"desktop", {}}, {"square", {.WindowSize = {1024, 768}}}};
    for (const auto& [name, options] : screens) {
        // Here the filter has to be the whole name, "desktop" or "square", not a part of it.
        if (!job.Filter.empty() && job.Filter != name) continue;
        LevelEditor::EditorDriver driver(options);
        driver.BuildSampleLevel([&, name = name](std::string_view view) {
            driver.Wait(0.6);
            job.Save(driver, fmt::format("editor_{}_{}", name, view));
        });
    }
});

const PictureSet Console("console", [](const PictureJob& job) {
    GameDriver driver;
    BattlePlayer player(driver);
    player.Begin(DescribeBattle("lv_meadow", "Inventory_C1_boss_Aya", 1));
    player.Mulligan();
    driver.Game().DebugMode = true;
    auto& console = *driver.Root().GetInChildren<DevConsole>();
    driver.Press(Key::Backquote);
    for (const char* line : {"coords", "counters", "addmana 3", "damage"})
        console.OnCommandEntered(line);
    driver.Type("damage");
    driver.Hover(player.Scene().HexToCanvas(player.State().HumanPlayer().Hero()->Coordinates));
    driver.Wait(1.5);
    job.Save(driver, "console");

    console.OnCommandEntered("counters");
    console.OnCommandEntered("freecam on");
    driver.Press(Key::Backquote);
    // Held down, not tapped, so the camera is moving through the whole wait.
    driver.SetKey(Key::W, true);
    driver.Wait(2.5);
    job.Save(driver, "console_free_camera");
});

} // namespace
} // namespace veyrun
