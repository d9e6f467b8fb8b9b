#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "support/engine/driver.h"

namespace veyrun {

/// Where a set's pictures go, and which of them are wanted.
struct PictureJob {
    std::filesystem::path Folder;
    std::string Filter;

    /// Writes the driver's present frame as "<name>.png".
    void Save(engine::Driver& driver, std::string_view name) const;
};

/// A set of pictures that `veyrun_soak pictures` takes. Defining one at namespace scope registers it.
struct PictureSet {
    PictureSet(std::string name, void (*take)(const PictureJob&));
};

} // namespace veyrun
