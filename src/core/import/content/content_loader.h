#pragma once

/// Compiles a content folder into the game database: every id is registered first, then every record is read, then all
/// are checked against each other. docs/content.md describes the files.

#include <filesystem>
#include <optional>
#include <string>

namespace veyrun {

struct StaticData;

/// Nothing when the content has a fault; each is a line of `errors` that names the file, the line and the record.
std::optional<StaticData> LoadContent(const std::filesystem::path& folder, std::string& errors);

/// Appends a line for each text of a record that the language file `texts` lacks.
void ReportMissingTexts(const StaticData& data, const std::filesystem::path& texts, std::string& errors);

/// Appends a line for each record whose index no lock file pins yet.
void ReportUnlockedIds(const std::filesystem::path& folder, std::string& errors);

/// Adds the new ids to the ends of the lock files. False, with lines in `errors`, when that cannot be done.
bool LockIds(const std::filesystem::path& folder, std::string& errors);

} // namespace veyrun
