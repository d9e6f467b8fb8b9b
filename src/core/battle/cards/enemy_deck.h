#pragma once

#include "core/data/ids.h"

#include <cstdint>

namespace veyrun {

/// Where a level's enemy gets its cards.
struct EnemyDeck {
    enum class Kind : std::int32_t {
        None,
        OneCard,
        Alternating,
        /// Either card, but never the same one three times running.
        Random,
    };

    Kind Type = Kind::None;
    CardId FirstCard{};
    CardId SecondCard{};

    CardId operator[](int index) const { return index == 0 ? FirstCard : SecondCard; }
};

} // namespace veyrun
