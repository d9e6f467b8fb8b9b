/*
 * Splits the text into lines and the lines into fields, then pairs each field with the header in
 * the same place. The split results are views into the caller's text, while the finished rows hold
 * copies.
 */
#include "core/import/sheets/csv_reader.h"

#include "base/numbers.h"
#include "base/strings.h"

#include <algorithm>

namespace veyrun::CSVReader {

namespace {

/// A line ends at a carriage return, a line feed, or a pair of the two in either order.
std::vector<std::string_view> SplitLines(std::string_view text) {
    // Even empty text gives one line, which Read needs for its headers.
    std::vector<std::string_view> lines;
    for (std::size_t end; (end = text.find_first_of("\r\n")) != text.npos;) {
        lines.push_back(text.substr(0, end));
        const std::string_view pair = text.substr(end, 2);
        text.remove_prefix(end + (pair == "\r\n" || pair == "\n\r" ? 2 : 1));
    }
    lines.push_back(text);
    return lines;
}

/// A comma separates when an even number of quotes follows it.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    // In `a,"b,c",d` the commas have 2, 1 and 0 quotes ahead, so only the middle one stays inside
    // its field.
    auto quotesAhead = std::ranges::count(line, '"');
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') --quotesAhead;
        if (line[i] != ',' || quotesAhead % 2 != 0) continue;
        fields.push_back(line.substr(start, i - start));
        start = i + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

Value ToValue(std::string_view field) {
    while (field.starts_with('"'))
        field.remove_prefix(1);
    while (field.ends_with('"'))
        field.remove_suffix(1);
    std::string text = ReplaceAll(field, "\\", "");
    // Whole numbers are tried first, since `5` would also read as a float.
    if (const auto whole = ParseInt(text)) return *whole;
    if (const auto fraction = ParseFloat(text)) return *fraction;
    return text;
}

} // namespace

std::vector<Row> Read(std::string_view data) {
    const auto lines = SplitLines(data);
    const auto headers = SplitFields(lines.front());
    std::vector<Row> rows;
    for (std::size_t line = 1; line < lines.size(); ++line) {
        const auto fields = SplitFields(lines[line]);
        // Each line after the headers makes a row, even a blank one. Surplus fields are dropped,
        // and a short line leaves its missing headers out of the map.
        Row& row = rows.emplace_back();
        for (std::size_t i = 0; i < std::min(headers.size(), fields.size()); ++i) {
            row[std::string(headers[i])] = ToValue(fields[i]);
        }
    }
    return rows;
}

} // namespace veyrun::CSVReader
