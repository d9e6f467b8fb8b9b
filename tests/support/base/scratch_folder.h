#pragma once

#include <filesystem>

namespace veyrun {

/// An empty folder that stands in for the persistent-data folder while it lives, and is then removed.
class ScratchFolder {
public:
    const std::filesystem::path Path;

    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    std::filesystem::path _previousDataFolder;
};

/// The files of tests/data.
std::filesystem::path TestDataFolder();

} // namespace veyrun
