#pragma once

#include "core/data/ids.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace veyrun {

/// The first record with exactly this string id. Linear: meant for loading and set-up, not for the battle rules.
template <class Record>
std::optional<TableId<Record>> FindRecord(const std::vector<Record>& records, std::string_view stringId) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].StringId == stringId) return TableId<Record>(static_cast<int>(i));
    }
    return std::nullopt;
}

/// One table of the game database: records in the order that gives them their ids.
template <class Record>
struct Table {
    using Id = TableId<Record>;

    std::vector<Record> Data;

    int Count() const { return static_cast<int>(Data.size()); }
    const Record& Get(Id id) const { return Data[id.Idx]; }
    Record& Get(Id id) { return Data[id.Idx]; }

    Id Add(Record record) {
        Data.push_back(std::move(record));
        return Id(Count() - 1);
    }

    std::optional<Id> TryFindById(std::string_view stringId) const { return FindRecord(Data, stringId); }
};

} // namespace veyrun
