#pragma once

/// A loose reader of comma-separated text for quick looks at a table: each row as a map from header to value. Imports
/// use `CSV::Read` and `DataReader` instead.

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace veyrun::CSVReader {

using Value = std::variant<int, float, std::string>;
using Row = std::map<std::string, Value>;

/// A field loses its outer quotes and its backslashes, and becomes a number if it reads as one.
std::vector<Row> Read(std::string_view data);

} // namespace veyrun::CSVReader
