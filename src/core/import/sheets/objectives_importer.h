#pragma once

#include "core/battle/objectives/objective_definition.h"
#include "core/data/table.h"
#include "core/import/sheets/data_reader.h"

#include <memory>
#include <optional>
#include <string>

namespace veyrun {

class IdAllocator;

/// Imports the "Objectives" sheet in two stages, so that every sheet of an import can register its ids before any cell
/// is parsed. A failure appends its report, under a heading, to the caller's error text.
class ObjectivesImporter {
public:
    static constexpr std::string_view SheetName = "Objectives";

    /// Selects the rows and registers their ids; `ids` must outlive the importer.
    static std::optional<ObjectivesImporter> Preimport(const DataImporter& importer, IdAllocator& ids,
                                                       std::string& error);

    /// A table with an entry for every objective id handed out so far; those of other sheets stay empty.
    std::optional<Table<LevelObjectiveDefinition>> Import(std::string& error);

private:
    using Text = ColumnDescriptor<std::string>;

    ObjectivesImporter(std::unique_ptr<DataReader> reader, const IdAllocator& ids);
    std::optional<LevelObjectiveDefinition> ImportRow(int row, std::string& error) const;

    std::unique_ptr<DataReader> _reader;
    const IdAllocator& _ids;
    Text& _enabled;
    Text& _id;
    ColumnDescriptor<std::vector<LevelObjectiveDefinition::Argument>>& _arguments;
    Text& _counters;
    Text& _inLevel;
    Text& _onEndLevel;
    Text& _localizationId;
    ColumnDescriptor<ObjectiveStatus>& _endLevelDefaultStatus;
};

} // namespace veyrun
