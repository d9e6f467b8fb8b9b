#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun::fuzz {

/// One kind of outside input, and what the game does with it. See docs/fuzzing.md.
struct Target {
    /// Feeds the bytes to the game as a new player, and plays on with whatever it makes of them. False when they were
    /// refused. It may log errors; a crash, a hang or an exception is a fault.
    std::function<bool(std::string_view input)> Run;
    /// Inputs made from the game's own data, all of which it accepts.
    std::vector<std::string> Seeds;
    /// Words that mean something in the input, besides those of the seeds.
    std::vector<std::string> Words{};
    bool IsBinary = false;
};

// These need the shipped database to be installed.
Target Saves();
Target Scripts();
Target Sheets();
Target ModDescriptions();
Target BattleLogs();
Target ConsoleLines();

} // namespace veyrun::fuzz
