/*
 * Saves the current run's log to a file, and starts a normal run again from such a file, handing
 * it to a callback that continues it.
 */
#include "core/console/run_log_commands.h"

#include "base/files.h"
#include "base/log.h"
#include "core/run/game_state.h"
#include "core/run/rules/run_flow.h"

#include <fmt/chrono.h>

namespace veyrun {

void RunAutoplay::RunLog(const RoguelikeRunLog& log, const ContinueRun& continueRun) {
    // Has to come first, because the next line passes on the NormalRun that this call sets up.
    StartNormalRun(log.InitialHero, log.GuideId, log.Difficulty, log.Seed);
    continueRun(GameState::NormalRun);
}

namespace console {
namespace {

/// Beside the battle logs, and under the same rule for names.
std::filesystem::path RunLogPath(const std::string& name) {
    // BattleLogPath is called for its check of the name and for its folder: "x" becomes
    // "Logs/Runs/x.runlog".
    return BattleLogPath(name).parent_path() / "Runs" / (name + ".runlog");
}

} // namespace

std::string SaveRunLog(Args args) {
    Require(args.size() <= 1, "Usage: saveRunLog <filename (optional)>");
    // Without a name, the local time down to the second is used, so two saves within one second
    // share a path.
    const auto path =
        RunLogPath(args.empty() ? fmt::format("{:%y_%m_%d_%H_%M_%S}", fmt::localtime(std::time(nullptr))) : args[0]);
    const auto& run = GameState::CurrentRun;
    if (run && run->Log.SaveToFile(path)) return "Run log written to " + path.string();
    const std::string failure =
        "Saving log failed with error:\n" + (run ? "Cannot write " + path.string() : "There is no run");
    LogError("{}", failure);
    return failure + "\nSee the game's log for more details";
}

std::string ReplayRun(Args args, const RunAutoplay::ContinueRun& continueRun) {
    const auto path = RunLogPath(Single(args, "Usage: replayRun <filename>"));
    Require(FileExists(path), "File " + path.string() + " doesn't exist");
    RunAutoplay::RunLog(Require(RoguelikeRunLog::LoadFromFile(path), "File " + path.string() + " is not a run log"),
                        continueRun);
    return "Playing run log";
}

} // namespace console
} // namespace veyrun
