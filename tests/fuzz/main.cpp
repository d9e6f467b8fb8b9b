/*
 * Runs one fuzzing target chosen on the command line. Given files, it replays them and prints
 * whether each was accepted; without files, it passes the kept cases and the options to
 * RunCampaign. The log level, the scratch folder and the game data come before the target, since
 * making one reads the data and may play runs that save.
 */
#include "base/files.h"
#include "base/log.h"
#include "campaign.h"
#include "core/data/game_data_loader.h"
#include "support/base/scratch_folder.h"

#include <CLI/CLI.hpp>

namespace veyrun::fuzz {
namespace {

// Functions rather than targets, so that seeds are made for the chosen name alone, and after the
// data is loaded.
const std::map<std::string, Target (*)()> TargetsByName = {{"saves", Saves},     {"scripts", Scripts},
                                                           {"sheets", Sheets},   {"mods", ModDescriptions},
                                                           {"logs", BattleLogs}, {"console", ConsoleLines}};

std::vector<std::string> KeptCases(const std::string& target) {
    std::vector<std::string> cases;
    for (const auto& file : ListFiles(TestDataFolder() / "fuzz" / target, ".case"))
        cases.push_back(ReadFile(file).value());
    return cases;
}

void Replay(const Target& target, const std::vector<std::string>& files) {
    SetStderrLogLevel(LogKind::Warning);
    // Nothing is caught here: an exception from the target ends the replay at that file.
    for (const std::string& file : files)
        fmt::print("{}: {}\n", file, target.Run(ReadFile(file).value()) ? "accepted" : "refused");
}

} // namespace
} // namespace veyrun::fuzz

int main(int argc, char** argv) {
    using namespace veyrun;
    std::string name;
    std::vector<std::string> files;
    fuzz::CampaignOptions options;
    CLI::App app("Feeds Veyrun damaged input");
    app.add_option("target", name, "The kind of input")->required()->check(CLI::IsMember(fuzz::TargetsByName));
    app.add_option("files", files, "Inputs to replay, in place of fuzzing")->check(CLI::ExistingFile);
    app.add_option("--seconds", options.Seconds, "How long to go on")->capture_default_str();
    app.add_option("--mutations", options.Mutations, "How many inputs to try at most");
    app.add_option("--seed", options.Seed, "The seed of the mutations")->capture_default_str();
    app.add_option("--finds", options.Finds, "Where the inputs that show a fault go")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    SetStderrLogLevel(LogKind::Exception);
    const ScratchFolder neverTheRealSaves;
    GameDataLoader::InitNoMods();
    const fuzz::Target target = fuzz::TargetsByName.at(name)();
    // Finds give exit code 1. A replay runs off the end of main, which gives 0 even for refused
    // files.
    if (files.empty()) return fuzz::RunCampaign(name, target, fuzz::KeptCases(name), options) ? 0 : 1;
    fuzz::Replay(target, files);
}
