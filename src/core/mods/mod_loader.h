#pragma once

/// Adds battle levels to a database, or replaces some, from the folders under "mods". See docs/modding.md.

#include "core/data/battle_type.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace veyrun {

struct StaticData;

struct ModMetadata {
    std::string Name;
    std::filesystem::path SourcePath;
    std::string Summary;
    std::string Description;
};

/// Where one of a mod's levels is drawn.
struct ModLevelPlacement {
    std::string LevelName;
    std::string World;
    BattleType Type = BattleType::Encounter;
    int Part0Weight = 0;
    int Part1Weight = 0;
};

/// What a mod.txt says.
struct ModDescription {
    ModMetadata Metadata;
    std::vector<ModLevelPlacement> LevelMap;
};

namespace ModLoader {

/// The index of the first level that a mod adds.
inline constexpr int FirstModItemId = 4096;

std::filesystem::path ModsRootPath();
/// Holds the errors of the last load, and is removed by one without errors.
std::filesystem::path ModsLogsFile();

/// Reads the mod.txt of every folder, in the order of their names. Two folders with one mod name make one mod.
std::vector<ModDescription> DiscoverMods(const std::filesystem::path& modsFolder, std::string& error);

/// Loads every mod into a database that has none yet. False when anything went wrong; sound mods are loaded even so.
bool TryLoadMods(StaticData& data);

} // namespace ModLoader

} // namespace veyrun
