/*
 * Loads the content folder once, on first use, and installs that database for each SampleContent;
 * a failed load throws its collected errors.
 */
#include "support/core/sample_content.h"

#include "core/data/game_data_loader.h"
#include "core/import/content/content_loader.h"
#include "support/base/scratch_folder.h"

namespace veyrun {

namespace {

const StaticData& SampleDatabase() {
    static const StaticData sample = [] {
        std::string errors;
        auto data = LoadContent(SampleContentFolder(), errors);
        if (!data) throw ContentError(errors);
        return std::move(*data);
    }();
    return sample;
}

} // namespace

std::filesystem::path SampleContentFolder() {
    return TestDataFolder() / "content";
}

// Data is declared before Ids, so it is already built when *Data is read here.
SampleContent::SampleContent() : Data(SampleDatabase()), Ids(CreateIdAllocator(*Data)) {}

} // namespace veyrun
