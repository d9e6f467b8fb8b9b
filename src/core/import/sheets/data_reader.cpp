/*
 * Reads typed columns out of a sheet, finding them by header. Callers register columns and ranges
 * first; Preprocess then picks the rows that have all required cells, and Process parses those
 * rows. Missing headers and bad cells are noted in _errorText, from which both steps fill Error
 * before they return false. DataImporter makes the reader for a sheet by name.
 */
#include "core/import/sheets/data_reader.h"

#include "base/log.h"
#include "base/strings.h"
#include "core/import/error_text.h"
#include "core/util/arrays.h"

namespace veyrun {

// A blank cell and a place past the end of a short row both give no value. The view points into
// `row`.
std::optional<std::string_view> IColumnDescriptor::CellAt(const CSV::Row& row, int offset) const {
    if (!IsValidIndex(row, Idx + offset) || IsBlank(row[Idx + offset])) return std::nullopt;
    return row[Idx + offset];
}

DataReader::DataReader(SheetData data, int headerRows, std::string title)
    : _data(std::move(data)), _headerRows(headerRows), _title(std::move(title)) {}

int DataReader::FindColumn(const CSV::Row& headers, std::string_view header) {
    for (int i = 0; i < Count(headers); ++i) {
        if (Trim(headers[i]) == Trim(header)) return i;
    }
    return -1;
}

int DataReader::FindHeader(std::string_view label, int headerRow) const {
    return IsValidIndex(_data, headerRow) ? FindColumn(_data[headerRow], label) : -1;
}

void DataReader::Locate(IColumnDescriptor& column, std::string_view label, int headerRow, bool optional) const {
    column.Idx = FindHeader(label, headerRow);
    column.Label = label;
    column.Optional = optional;
}

IColumnDescriptor& DataReader::AddColumn(std::unique_ptr<IColumnDescriptor> column, std::string_view label,
                                         int headerRow, bool optional) {
    Locate(*column, label, headerRow, optional);
    // A missing header is a fault even for an optional column, as `Optional` excuses only blank
    // cells. The column is kept all the same, so the caller gets a usable reference, and
    // Preprocess refuses to go on.
    if (column->Idx < 0)
        Fail(_errorText, "Column header {} not found in row {} in sheet {}", label, headerRow + 1, _title);
    return *_columns.emplace_back(std::move(column));
}

IColumnDescriptor& DataReader::AddRange(std::unique_ptr<IColumnDescriptor> range, std::string_view label, int headerRow,
                                        bool optional) {
    Locate(*range, label, headerRow, optional);
    if (range->Idx < 0) Fail(_errorText, "Column header {} not found in sheet {}", label, _title);
    return *_ranges.emplace_back(std::move(range));
}

// Counts the column of `label` but not that of `end`: places 3 and 7 give 4. A failure goes to the
// log and does not stop Preprocess.
std::optional<int> DataReader::CountColumnsBetween(std::string_view label, std::string_view end, int headerRow) const {
    const int first = FindHeader(label, headerRow);
    const int last = FindHeader(end, headerRow);
    if (first >= 0 && last >= first) return last - first;
    LogError("Column header {} not found in sheet {}", first < 0 ? label : end, _title);
    return std::nullopt;
}

std::vector<std::string> DataReader::ReadHeaders(const IColumnDescriptor& range, int row) const {
    std::vector<std::string> headers;
    // Blank headers become empty strings, so entry `i` still belongs to cell `i` of the range.
    for (int i = 0; i < range.Count; ++i)
        headers.emplace_back(range.CellAt(_data.at(row), i).value_or(""));
    return headers;
}

bool DataReader::HasAllValues(const CSV::Row& row) const {
    for (const Columns* columns : {&_columns, &_ranges}) {
        for (const auto& column : *columns) {
            for (int i = 0; i < column->Count && !column->Optional; ++i) {
                if (!column->CellAt(row, i)) return false;
            }
        }
    }
    // A row without cells is refused even if every column is optional.
    return !row.empty();
}

// Columns must be registered before this, since they decide which rows are kept. A second call
// would append the same rows again.
bool DataReader::Preprocess(ColumnDescriptor<std::string>* idsColumn) {
    _ids = idsColumn;
    _preprocessed = true;
    Error = _errorText;
    if (!Error.empty()) return false;

    for (int row = _headerRows; row < Count(_data); ++row) {
        if (!HasAllValues(_data[row])) continue;
        // Rows are stored by their one-based number: after two header rows the first has index 2
        // and is stored as 3. Process subtracts the one again.
        RowDisplayIndices.push_back(row + 1);
        if (idsColumn) idsColumn->Results.emplace_back(_ids->CellAt(_data[row], 0));
    }
    return true;
}

bool DataReader::Process() {
    if (!_preprocessed) Preprocess(nullptr);
    if (!Error.empty()) return false;

    for (const int displayRow : RowDisplayIndices) {
        const CSV::Row& row = _data[displayRow - 1];
        for (const auto& column : _columns) {
            // Preprocess has already filled the id column, and parsing it here would add its
            // values twice.
            if (column.get() != _ids) column->Parse(row, _errorText);
        }
        for (const auto& range : _ranges)
            range->Parse(row, _errorText);
        // The first bad row ends the run, but results parsed before it stay in their columns.
        if (!_errorText.empty()) {
            Error = fmt::format("Error when parsing {} row {}: {}", _title, displayRow, _errorText);
            return false;
        }
    }
    return true;
}

std::unique_ptr<DataReader> DataImporter::TryReadSheet(std::string_view sheet, int headerRows) const {
    const auto found = Sheets.find(sheet);
    // An unknown sheet is logged; a known but empty one gives null without a message.
    if (found == Sheets.end()) LogError("Sheet {} not downloaded", sheet);
    if (found == Sheets.end() || found->second.empty()) return nullptr;
    return std::make_unique<DataReader>(found->second, headerRows, found->first);
}

} // namespace veyrun
