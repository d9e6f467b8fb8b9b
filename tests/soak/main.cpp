/*
 * Gathers the soak commands into one command line and runs the one asked for. Each SoakCommand
 * adds its subcommand as it is constructed, and the static ones do so before main starts. Parsing
 * then runs the chosen command's callback, so whatever a run depends on has to be set up before
 * CLI11_PARSE.
 */
#include "base/log.h"
#include "base/random.h"
#include "core/data/localization.h"
#include "soak.h"
#include "support/base/scratch_folder.h"
#include "support/game/game_driver.h"

#include <CLI/CLI.hpp>

namespace veyrun {
namespace {

CLI::App& CommandLine() {
    // A local static, made on first use, because commands in other files may be constructed before
    // this file's own statics.
    static CLI::App app("Long seeded play of Veyrun by the bot");
    return app;
}

void ChooseLanguage(const std::string& code) {
    GameOptions::DefaultLanguage = LocalizationHelper::FindLanguageByTag(code);
    if (GameOptions::DefaultLanguage < 0) throw CLI::ValidationError("--language", "no language is called " + code);
    Localization::SetLanguage(GameOptions::DefaultLanguage);
}

} // namespace

SoakCommand::SoakCommand(std::string name, std::string description, bool (*run)(const SoakOptions&)) {
    // Shared with the callback, which runs long after this constructor has returned.
    const auto options = std::make_shared<SoakOptions>();
    CLI::App* command = CommandLine().add_subcommand(std::move(name), std::move(description));
    command->add_option("--seeds", options->Seeds, "How many seeds to play")->check(CLI::PositiveNumber);
    command->add_option("--first-seed", options->FirstSeed, "The first seed")->check(CLI::PositiveNumber);
    command->add_option("--input", options->Input, "How screens are worked")
        ->check(CLI::IsMember({"mouse", "touch", "gamepad"}));
    command->add_option_function<std::string>("--language", ChooseLanguage,
                                              "The screens' language: en, pl, de, fr, zh or ja");
    command->add_option("--only", options->Only, "Which pictures to take: SET or SET:FILTER");
    command->add_option("folder", options->Folder, "Where pictures go");
    command->callback([options, run] {
        // A failed run ends the program with a nonzero exit code through CLI11_PARSE.
        if (!run(*options)) throw CLI::RuntimeError();
    });
}

} // namespace veyrun

int main(int argc, char** argv) {
    using namespace veyrun;
    MakeFreshSeedsRepeatable();
    SetStderrLogLevel(LogKind::Warning);
    // Lives until main returns, so it covers the whole run.
    const ScratchFolder neverTheRealSaves;
    CommandLine().require_subcommand(1);
    CLI11_PARSE(CommandLine(), argc, argv);
}
