#pragma once

#include "core/data/level_data.h"
#include "core/import/sheets/data_reader.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace veyrun {

class IdAllocator;
struct SpawnersData;

/// Imports a "Level Data" sheet, one level to a row, in two stages, so that every sheet of an import can register its
/// ids before any cell is parsed. A failure appends its report, under a heading, to the caller's error text.
class LevelDataImporter {
public:
    static constexpr std::string_view SheetName = "Level Data";
    /// The labels stand in the second of these rows.
    static constexpr int HeaderRows = 2;
    static constexpr int MaxVariants = 5;

    LevelDataImporter(LevelDataImporter&&) noexcept;
    LevelDataImporter& operator=(LevelDataImporter&&) noexcept;
    ~LevelDataImporter();

    /// Selects the rows and registers their level ids; `ids` must outlive the importer.
    static std::optional<LevelDataImporter> Preimport(const DataImporter& importer, IdAllocator& ids,
                                                      std::string& error);

    /// The sheet's levels, each at the position of the first row with its id; the allocator knows their indices.
    /// `spawners` is the table that the sheet's spawner sequence ids index.
    std::optional<std::vector<LevelData>> Import(const SpawnersData& spawners, std::string& error);

private:
    struct Ctx;
    class RowReader;

    explicit LevelDataImporter(std::unique_ptr<Ctx> ctx);

    std::unique_ptr<Ctx> _ctx;
};

/// Every unit reference in the level's variants, previews and objective arguments.
std::vector<UnitReference> AllUnitReferences(const LevelData& level);

} // namespace veyrun
