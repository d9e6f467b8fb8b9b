#pragma once

#include "base/random.h"
#include "core/battle/board/hex.h"

#include <vector>

namespace veyrun {

/// The candidate hexes of one placement in a level.
struct RandomArea {
    std::vector<HexCoords> Fields;

    bool IsValid() const { return !Fields.empty(); }

    /// Exactly one draw. The area must be valid.
    HexCoords Sample(Random& random) const { return Fields[random.NextInt(static_cast<int>(Fields.size()))]; }

    bool operator==(const RandomArea&) const = default;
};

} // namespace veyrun
