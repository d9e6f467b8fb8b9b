/*
 * Saves the log of one run through the console commands, starts a different run, and then replays
 * the saved log, expecting the first run's difficulty and map seed back. Between the two, a name
 * that leads out of the folder, a truncated log and an absent one must be refused, and the run in
 * progress must keep its seed of 7.
 */
#include "base/files.h"
#include "core/console/run_log_commands.h"
#include "core/run/game_state.h"
#include "support/base/log_capture.h"
#include "support/core/test_run.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using RunLogCommandsTest = RunTest;
using testing::StartsWith;

TEST_F(RunLogCommandsTest, ASavedLogRecreatesItsRunAndAnUnusableOneChangesNothing) {
    using Words = std::vector<std::string>;
    Start({.RelaxedMode = true}, 42);
    const RoguelikeRunState original = Run();
    EXPECT_THAT(console::SaveRunLog(Words{"first"}), StartsWith("Run log written to "));
    EXPECT_THROW(console::SaveRunLog(Words{"../first"}), console::Refusal);

    Start({}, 7);
    std::shared_ptr<RoguelikeRunState> continued;
    const auto replay = [&](std::string name) {
        return console::ReplayRun(Words{name}, [&](auto run) { continued = run; });
    };
    ASSERT_TRUE(WriteFile(Progress.Folder.Path / "Logs/Runs/cut.runlog", "short"));
    EXPECT_THROW(replay("cut"), console::Refusal);
    EXPECT_THROW(replay("missing"), console::Refusal);
    EXPECT_EQ(Run().Log.Seed, 7u);

    EXPECT_EQ(replay("first"), "Playing run log");
    // Comparing the pointers shows that the callback got the very run that is now current, not an
    // equal copy.
    EXPECT_EQ(continued, GameState::CurrentRun);
    EXPECT_TRUE(Run().DifficultySettings.RelaxedMode);
    EXPECT_EQ(Run().Map.CurrentChapter.Nodes.RngSeed, original.Map.CurrentChapter.Nodes.RngSeed);

    const LogCapture log;
    GameState::EndRun();
    EXPECT_THAT(console::SaveRunLog({}), StartsWith("Saving log failed with error:\n"));
}

} // namespace
} // namespace veyrun
