#pragma once

#include "core/util/csv.h"

#include <filesystem>
#include <map>
#include <string>

namespace veyrun {

/// The mod that docs/modding.md offers as an example.
std::filesystem::path ExampleModFolder();

using CellsByLabel = std::map<std::string, std::string>;

/// Its level sheet, with these cells of its one level replaced.
CSV::Table ExampleLevelSheet(const CellsByLabel& changes = {});

} // namespace veyrun
