/*
 * Locates the example mod in the test data and makes altered copies of its level sheet in memory.
 */
#include "support/core/example_mod.h"

#include "base/files.h"
#include "core/util/arrays.h"
#include "support/base/scratch_folder.h"

namespace veyrun {

std::filesystem::path ExampleModFolder() {
    return TestDataFolder() / "mods" / "tinkers_ridge";
}

CSV::Table ExampleLevelSheet(const CellsByLabel& changes) {
    CSV::Table sheet = CSV::Read(ReadFile(ExampleModFolder() / "levels.csv").value()).value();
    // Row 1 holds the labels and row 2 the level; later rows are dropped.
    sheet.resize(3);
    sheet[2].resize(sheet[1].size());
    for (const auto& [label, cell] : changes)
        sheet[2].at(FindFirstIndexOf(sheet[1], label)) = cell;
    return sheet;
}

} // namespace veyrun
