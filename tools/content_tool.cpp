/// veyrun_content: checks the content folder, and pins the indices of its new records.

#include "base/paths.h"
#include "core/data/static_data.h"
#include "core/import/content/content_loader.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

int main(int argc, char** argv) {
    using namespace veyrun;
    CLI::App app("Checks Veyrun's content and keeps its lock files.");
    std::filesystem::path folder = ContentFolder();
    bool reset = false;
    app.add_option("--folder", folder, "The content folder")->check(CLI::ExistingDirectory);
    // The result is not kept: only "lock" is asked about below, so "check" and no subcommand do
    // the same.
    app.add_subcommand("check", "Report every fault, missing English text and unlocked id (the default)");
    CLI::App* lock = app.add_subcommand("lock", "Append the new ids to the lock files, then check");
    lock->add_flag("--reset", reset, "Number every record afresh, which invalidates all saves");
    CLI11_PARSE(app, argc, argv);

    std::string errors;
    // The flag belongs to "lock", so the folder is only removed when LockIds runs next.
    if (reset) std::filesystem::remove_all(folder / "locks");
    // Without "lock", LockIds is skipped and loading goes ahead. If LockIds fails, nothing is
    // loaded or reported on.
    if (!lock->parsed() || LockIds(folder, errors)) {
        if (const auto data = LoadContent(folder, errors)) {
            ReportMissingTexts(*data, folder / "text" / "en.toml", errors);
            ReportUnlockedIds(folder, errors);
        }
    }
    fmt::print("{}", errors.empty() ? "The content is sound.\n" : errors);
    // Any text in errors gives exit code 1, whichever step wrote it.
    return errors.empty() ? 0 : 1;
}
