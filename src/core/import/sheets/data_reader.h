#pragma once

/// Reads a sheet of text cells into typed columns. An importer declares its columns by header label, each with a parse
/// function; the reader picks the rows that have every required cell and keeps the columns' results aligned by row.

#include "core/util/csv.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

using SheetData = CSV::Table;

/// Whether the cells of a column may be blank.
inline constexpr bool Required = false;
inline constexpr bool Optional = true;

template <class T>
using ParseFunction = std::function<std::optional<T>(std::string_view cell, std::string& error)>;

/// A run of adjacent cells that share a label and a parse function; a plain column is a run of one.
class IColumnDescriptor {
public:
    /// -1 when the header was not found.
    int Idx = -1;
    int Count = 1;
    std::string Label;
    /// Whether the cells may be blank. The header is needed all the same.
    bool Optional = false;

    virtual ~IColumnDescriptor() = default;

    /// Adds this row's result. A cell that fails to parse gets no value.
    virtual void Parse(const CSV::Row& row, std::string& error) = 0;

protected:
    /// Nothing for a cell that is blank or beyond the row's end.
    std::optional<std::string_view> CellAt(const CSV::Row& row, int offset) const;

    template <class T>
    std::optional<T> ParseCell(const ParseFunction<T>& parser, const CSV::Row& row, int offset,
                               std::string& error) const {
        const auto cell = CellAt(row, offset);
        if (!cell) return std::nullopt;
        std::optional<T> value = parser(*cell, error);
        // The mark fails the row even when the parse function had nothing to say.
        if (!value) error += "!!";
        return value;
    }

    friend class DataReader;
};

template <class T>
struct ColumnDescriptor final : IColumnDescriptor {
    ParseFunction<T> Parser;
    /// One per accepted row; no value for a blank cell.
    std::vector<std::optional<T>> Results;

    void Parse(const CSV::Row& row, std::string& error) override {
        Results.push_back(ParseCell(Parser, row, 0, error));
    }
    /// The row's value, or an empty one for a blank cell.
    T operator[](int row) const { return Results[row].value_or(T{}); }
};

template <class T>
struct ColumnRangeDescriptor final : IColumnDescriptor {
    ParseFunction<T> Parser;
    /// `Count` entries per accepted row.
    std::vector<std::vector<std::optional<T>>> Results;

    /// Up to the first cell that fails; unlike a single cell, a failed run is not marked "!!". The row's earlier
    /// failures do not stop it, so that the report holds every message of the row.
    void Parse(const CSV::Row& row, std::string& error) override {
        auto& values = Results.emplace_back(Count);
        for (int i = 0; i < Count; ++i) {
            const auto cell = CellAt(row, i);
            if (!cell) continue;
            const std::size_t said = error.size();
            values[i] = Parser(*cell, error);
            if (values[i]) continue;
            // A parse function is to say why it failed; one that does not must still fail the row.
            if (error.size() == said) error += "!!";
            break;
        }
    }
};

/// Lives for one import of one sheet: declare the columns, `Preprocess`, register the ids, `Process`, read the results.
class DataReader {
public:
    /// The report of a failed `Preprocess` or `Process`.
    std::string Error;
    /// The number that a spreadsheet shows for each accepted row.
    std::vector<int> RowDisplayIndices;

    DataReader(SheetData data, int headerRows, std::string title);

    template <class T>
    ColumnDescriptor<T>& DefColumn(std::string_view label, int headerRow, ParseFunction<T> parser, bool optional) {
        auto column = std::make_unique<ColumnDescriptor<T>>();
        column->Parser = std::move(parser);
        return static_cast<ColumnDescriptor<T>&>(AddColumn(std::move(column), label, headerRow, optional));
    }

    /// Only the first of the `count` columns is found by its label.
    template <class T>
    ColumnRangeDescriptor<T>& DefColumnRange(std::string_view label, int headerRow, int count, ParseFunction<T> parser,
                                             bool optional) {
        auto range = std::make_unique<ColumnRangeDescriptor<T>>();
        range->Parser = std::move(parser);
        range->Count = count;
        return static_cast<ColumnRangeDescriptor<T>&>(AddRange(std::move(range), label, headerRow, optional));
    }

    /// The columns from `label` up to, not including, `end`; logs an error and yields null when there is no such run.
    template <class T>
    ColumnRangeDescriptor<T>* DefColumnRangeFromTo(std::string_view label, std::string_view end, int headerRow,
                                                   ParseFunction<T> parser, bool optional) {
        const auto count = CountColumnsBetween(label, end, headerRow);
        return count ? &DefColumnRange(label, headerRow, *count, std::move(parser), optional) : nullptr;
    }

    std::vector<std::string> ReadHeaders(const IColumnDescriptor& range, int row) const;
    /// Blanks around the labels do not count; -1 when there is no such column.
    static int FindColumn(const CSV::Row& headers, std::string_view header);

    /// Selects the rows, and fills `idsColumn`, if given, with its cells as they stand.
    bool Preprocess(ColumnDescriptor<std::string>* idsColumn);
    /// Parses the accepted rows, up to the first that has an error.
    bool Process();

    int RowCount() const { return static_cast<int>(RowDisplayIndices.size()); }

private:
    using Columns = std::vector<std::unique_ptr<IColumnDescriptor>>;

    IColumnDescriptor& AddColumn(std::unique_ptr<IColumnDescriptor> column, std::string_view label, int headerRow,
                                 bool optional);
    IColumnDescriptor& AddRange(std::unique_ptr<IColumnDescriptor> range, std::string_view label, int headerRow,
                                bool optional);
    void Locate(IColumnDescriptor& column, std::string_view label, int headerRow, bool optional) const;
    int FindHeader(std::string_view label, int headerRow) const;
    std::optional<int> CountColumnsBetween(std::string_view label, std::string_view end, int headerRow) const;
    bool HasAllValues(const CSV::Row& row) const;

    SheetData _data;
    int _headerRows;
    std::string _title;
    std::string _errorText;
    bool _preprocessed = false;
    const IColumnDescriptor* _ids = nullptr;
    Columns _columns;
    Columns _ranges;
};

/// The sheets of one import, by name.
struct DataImporter {
    std::map<std::string, SheetData, std::less<>> Sheets;

    /// Null when the sheet has no rows, or is absent, which is logged.
    std::unique_ptr<DataReader> TryReadSheet(std::string_view sheet, int headerRows) const;
};

} // namespace veyrun
