#pragma once

#include "core/battle/board/hex.h"

#include <string>
#include <utility>
#include <vector>

namespace veyrun {

/// A named set of hexes of a board. It only carries its name and hexes: no rule of the battle reads a region.
class BoardRegion {
public:
    BoardRegion(std::string id, std::vector<HexCoords> fields) : Id(std::move(id)), Fields(std::move(fields)) {}

    std::string Id;
    std::vector<HexCoords> Fields;
};

} // namespace veyrun
