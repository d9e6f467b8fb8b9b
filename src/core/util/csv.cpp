#include "core/util/csv.h"

#include "base/strings.h"
#include "core/util/token_builder.h"

namespace veyrun::CSV {
namespace {

/// Takes the quoted cell that `text` begins with. A doubled quote stands for one quote inside the cell even where a
/// comma or a line break follows it: ending the cell there would split a written cell such as `say "a", b` in two.
std::optional<std::string> TakeQuotedCell(std::string_view& text) {
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '"') continue;
        const char next = i + 1 < text.size() ? text[i + 1] : '\n';
        if (next == '"') {
            ++i;
        } else if (next == ',' || next == '\n') {
            std::string cell = ReplaceAll(text.substr(1, i - 1), "\"\"", "\"");
            text.remove_prefix(i + 1);
            return cell;
        }
    }
    return std::nullopt;
}

std::string TakePlainCell(std::string_view& text) {
    std::string cell(text.substr(0, text.find_first_of(",\n")));
    text.remove_prefix(cell.size());
    return cell;
}

} // namespace

std::string Write(const Table& table) {
    TokenBuilder text;
    for (const Row& row : table) {
        for (const std::string& cell : row) {
            const bool plain = cell.find_first_of(",\n\"") == std::string::npos;
            text.Emit(plain ? cell : '"' + ReplaceAll(cell, "\"", "\"\"") + '"').Separate();
        }
        if (!row.empty()) text.RemoveLast();
        text.Emit('\n');
    }
    if (!table.empty()) text.RemoveLast();
    return text.ToString();
}

std::optional<Table> Read(std::string_view content) {
    if (content.empty()) return std::nullopt;
    Table table(1);
    while (!content.empty()) {
        if (content.front() == '\n') {
            table.emplace_back();
            content.remove_prefix(1);
            continue;
        }
        auto cell = content.front() == '"' ? TakeQuotedCell(content) : TakePlainCell(content);
        if (!cell) return std::nullopt;
        table.back().push_back(std::move(*cell));
        if (content.starts_with(',')) content.remove_prefix(1);
    }
    return table;
}

} // namespace veyrun::CSV
