#pragma once

#include <filesystem>

namespace veyrun {

struct LaunchOptions {
    /// Empty for the usual place.
    std::filesystem::path DataFolder;
    bool Phone = false;
    bool Editor = false;
    /// The developer console is there from the start, as with `Editor`.
    bool Console = false;
    /// Only renders the special hexes' pictures.
    bool Photobooth = false;
    /// Every battle opens on the ending, so that a developer sees it without winning a run.
    bool Ending = false;
};

/// Opens the window and plays until it is closed. Yields the process's exit code.
int RunApplication(const LaunchOptions& options);

} // namespace veyrun
