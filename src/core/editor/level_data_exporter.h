#pragma once

#include "core/data/level_data.h"

#include <filesystem>

namespace veyrun {
struct SpawnersData;
}

/// Both log an error and yield false when they cannot write. `spawners` is the table that the levels' sequence ids
/// index.
namespace veyrun::LevelEditor {

namespace LevelDataExporter {
/// Writes a mod that places the level named like itself in the first world. The name may hold letters, digits and
/// "_". A mod cannot bring spawner sequences, so those without an id of the game's own are lost, with a warning.
bool Export(std::span<const LevelData> levels, std::string_view modName, const SpawnersData& spawners);
/// The levels.csv that `Export` writes.
std::string SheetText(std::span<const LevelData> levels, const SpawnersData& spawners);
} // namespace LevelDataExporter

namespace SpawnersConfigExporter {
/// Writes a sheet with a row for each spawner sequence of each variant, holding its turns 1 to 13.
bool Export(std::string_view levelId, std::span<const LevelData::Variant> variants, const SpawnersData& spawners,
            const std::filesystem::path& path);
} // namespace SpawnersConfigExporter

} // namespace veyrun::LevelEditor
