#pragma once

#include <filesystem>

/// Where the program's own files are, and where the player's go.
namespace veyrun {

/// The folder that holds content/ and assets/, found from the program's own place whatever the working folder.
const std::filesystem::path& ResourceFolder();
inline std::filesystem::path ContentFolder() {
    return ResourceFolder() / "content";
}
inline std::filesystem::path AssetsFolder() {
    return ResourceFolder() / "assets";
}

/// Where saves, preferences, mods and logs go: "Mirel Studios/Veyrun" under the XDG data home unless set otherwise.
const std::filesystem::path& PersistentDataFolder();
void SetPersistentDataFolder(std::filesystem::path folder);

} // namespace veyrun
