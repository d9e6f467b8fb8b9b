#pragma once

#include "base/ordered_set.h"
#include "core/data/ids.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

/// A weighted list of items and of further tables. No table contains itself, however deeply.
struct LootTable {
    using Id = LootId;
    using Kind = LootKind;

    std::string StringId;
    std::vector<float> Weights;
    /// Parallel to `Weights`.
    std::vector<LootId> Items;
    /// The weights of card levels 0, 1, 2... under the handicap `FewerStrongCardsAndWisps`.
    std::vector<float> LevelWeights{1.0f};
    bool IsLumiGlobeTable = false;
    bool IsBetterCardOrWispTable = false;
};

struct LootData {
    std::vector<LootTable> Data;
    /// Every item that some table lists.
    std::vector<ItemId> AllItems;

    LootId Add(LootTable table);
    std::optional<LootId> TryFindRecordById(std::string_view stringId) const;
};

/// Every item that `loot` can yield, in the order first met; entries of weight 0 yield nothing.
OrderedSet<ItemId> ToItemFilter(LootId loot);

} // namespace veyrun
