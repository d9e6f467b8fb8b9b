#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace veyrun {

struct SoakOptions {
    int Seeds = 1;
    uint32_t FirstSeed = 1;
    /// "mouse", "touch" or "gamepad".
    std::string Input = "mouse";
    std::filesystem::path Folder;
    /// Narrows what is done; its meaning is the command's.
    std::string Only;
};

/// A sub-command of veyrun_soak. Defining one at namespace scope registers it; `run` answers whether all went well.
struct SoakCommand {
    SoakCommand(std::string name, std::string description, bool (*run)(const SoakOptions&));
};

} // namespace veyrun
