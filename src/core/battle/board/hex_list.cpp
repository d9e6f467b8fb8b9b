/*
 * Turns plain hexes into action targets in the same order: one target without a facing for each
 * hex, or six in a row that share it.
 */
#include "core/battle/board/hex_list.h"

namespace veyrun {

HexTargetList WithoutFacing(const HexList& hexes) {
    HexTargetList targets;
    targets.reserve(hexes.size());
    for (const HexCoords hex : hexes)
        targets.push_back({hex, Direction::None});
    return targets;
}

HexTargetList WithEveryFacing(const HexList& hexes) {
    HexTargetList targets;
    targets.reserve(hexes.size() * AllDirections.size());
    for (const HexCoords hex : hexes)
        for (const Direction facing : AllDirections)
            targets.push_back({hex, facing});
    return targets;
}

} // namespace veyrun
