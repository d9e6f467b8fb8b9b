/*
 * Makes a uniquely named temporary folder, points the persistent-data folder at it, and undoes
 * both on destruction.
 */
#include "support/base/scratch_folder.h"

#include "base/paths.h"

#include <cstdlib>
#include <stdexcept>

namespace veyrun {
namespace {

std::filesystem::path MakeTemporaryFolder() {
    // `mkdtemp` writes the final name over the X's, so `pattern` then holds the real path.
    std::string pattern = std::filesystem::temp_directory_path() / "veyrun-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot create " + pattern);
    return pattern;
}

} // namespace

ScratchFolder::ScratchFolder() : Path(MakeTemporaryFolder()), _previousDataFolder(PersistentDataFolder()) {
    SetPersistentDataFolder(Path);
}

ScratchFolder::~ScratchFolder() {
    SetPersistentDataFolder(_previousDataFolder);
    // With an error code `remove_all` reports failure instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
}

std::filesystem::path TestDataFolder() {
    return ResourceFolder() / "test_data";
}

} // namespace veyrun
