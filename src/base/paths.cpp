/*
 * Works out the resource folder from the running program's location and the data folder from the
 * environment, each once, on first use.
 */
#include "base/paths.h"

#include <cstdlib>

namespace veyrun {
namespace fs = std::filesystem;
namespace {

fs::path FindResourceFolder() {
    std::error_code ignored;
    const fs::path programFolder = fs::read_symlink("/proc/self/exe", ignored).parent_path();
    const fs::path inBuildFolder = programFolder / "share/veyrun";
    // For a program in /opt/bin, /opt/bin/share/veyrun is tried first; otherwise /opt/share/veyrun
    // is returned without checking that it exists.
    return fs::exists(inBuildFolder, ignored) ? inBuildFolder : programFolder.parent_path() / "share/veyrun";
}

fs::path DataHome() {
    // The XDG specification has relative paths ignored.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome == '/') return dataHome;
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local/share";
}

fs::path& DataFolder() {
    static fs::path folder = DataHome() / "Mirel Studios/Veyrun";
    return folder;
}

} // namespace

const fs::path& ResourceFolder() {
    static const fs::path folder = FindResourceFolder();
    return folder;
}

const fs::path& PersistentDataFolder() {
    return DataFolder();
}

void SetPersistentDataFolder(fs::path folder) {
    // Assigns to the one shared object, so references handed out earlier see the new folder.
    DataFolder() = std::move(folder);
}

} // namespace veyrun
