#pragma once

#include "core/data/static_data.h"
#include "core/import/id_allocator.h"

#include <filesystem>

namespace veyrun {

/// tests/data/content: a complete but tiny database that does not change with the game's balance.
std::filesystem::path SampleContentFolder();

/// The sample database, installed for as long as this object lives.
struct SampleContent {
    ScopedStaticData Data;
    IdAllocator Ids;

    SampleContent();
};

} // namespace veyrun
