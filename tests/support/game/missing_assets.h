#pragma once

#include <set>
#include <string>

namespace veyrun {

struct StaticData;

/// The string literals in the game's sources that match a regular expression.
std::set<std::string> NamesInCode(const std::string& pattern);

/// The addresses and sound events that the database or the code names, and that lead nowhere or do not load.
std::set<std::string> FindMissingAssets(const StaticData& data);

} // namespace veyrun
