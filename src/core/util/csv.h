#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The game's comma-separated dialect: rows end at a line feed (none after the last; a carriage return is an ordinary
/// character), and a cell with a comma, line feed or quote is quoted, its quotes doubled.
namespace veyrun::CSV {

using Row = std::vector<std::string>;
using Table = std::vector<Row>;

std::string Write(const Table& table);

/// Nothing for an empty text or an unclosed quote. A comma that ends a row adds no empty cell.
std::optional<Table> Read(std::string_view content);

} // namespace veyrun::CSV
