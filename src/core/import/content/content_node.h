#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

/// A value of a TOML file that remembers where it was written. Tables keep the order of the file, which matters for
/// record indices, triggers and weights.
struct ContentNode {
    enum class Kind { Table, List, Text, Integer, Fraction, Flag, Other };

    Kind Type = Kind::Table;
    /// Its key in the table that holds it.
    std::string Key;
    std::string Text;
    /// Also a flag, as 0 or 1.
    double Number = 0;
    std::vector<ContentNode> Children;
    std::shared_ptr<const std::string> File;
    int Line = 0;
    /// Set by reading it, so that keys which nothing reads can be refused.
    mutable bool WasRead = false;

    const ContentNode* Find(std::string_view key) const;
    /// "file:line"
    std::string Place() const;
};

/// The file's top-level table. A missing or malformed file appends a line to `error` and yields an empty one. Messages
/// call the file `shownName`.
ContentNode ReadTomlFile(const std::filesystem::path& file, std::string shownName, std::string& error);

} // namespace veyrun
