#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace veyrun {

using TermTable = std::map<std::string, std::string, std::less<>>;

/// Reads one language's `"term" = "text"` lines. A missing file holds no terms; a damaged one appends to `error`.
TermTable ReadTextFile(const std::filesystem::path& file, std::string& error);

} // namespace veyrun
