#pragma once

#include "core/battle/board/hex.h"

#include <boost/container/small_vector.hpp>

#include <vector>

namespace veyrun {

/// Hexes in an order that matters. Where it does not, use a `BitBoard`.
using HexList = boost::container::small_vector<HexCoords, 20>;

/// Where an action is aimed. Actions that need no facing carry `Direction::None`.
struct HexTarget {
    HexCoords Coords;
    veyrun::Direction Direction = veyrun::Direction::None;

    bool operator==(const HexTarget&) const = default;
};

using HexTargetList = std::vector<HexTarget>;

HexTargetList WithoutFacing(const HexList& hexes);
/// Six targets for each hex, `Dir1` first.
HexTargetList WithEveryFacing(const HexList& hexes);

} // namespace veyrun
