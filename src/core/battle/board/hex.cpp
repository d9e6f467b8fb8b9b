#include "core/battle/board/hex.h"

#include "base/numbers.h"
#include "base/strings.h"

#include <cmath>

namespace veyrun {

std::string_view ToString(Direction direction) {
    constexpr std::string_view Names[] = {"Dir1", "Dir2", "Dir3", "Dir4", "Dir5", "Dir6"};
    return IsValid(direction) ? Names[int(direction)] : "None";
}

std::optional<Direction> TryParseDirection(std::string_view text) {
    for (const Direction direction : AllDirections)
        if (EqualsIgnoreCase(text, ToString(direction))) return direction;
    return std::nullopt;
}

std::pair<bool, float> MatchDirection(HexCoords source, HexCoords dest, Direction direction) {
    const CubeCoords delta = AxialToCube(dest - source);
    const CubeCoords facing = AxialToCube(ToOffset(direction));
    // A direction moves along exactly two cube axes, and the wedge is where both agree with it.
    int agreeing = 0;
    for (size_t axis = 0; axis < delta.size(); ++axis)
        agreeing += delta[axis] * facing[axis] > 0;
    return {agreeing == 2, float(Distance(source, dest))};
}

HexCoords GetDirectionBetweenCoordinates(HexCoords from, HexCoords to) {
    if (from == to) return {};
    const auto x = float(to.x - from.x);
    const auto y = float(to.y - from.y);
    const float length = std::sqrt(x * x + y * y);
    return {RoundToInt(x / length), RoundToInt(y / length)};
}

Direction GetEDirectionBetweenCoordinates(HexCoords from, HexCoords to) {
    if (from == to) return Direction::None;
    const HexCoords delta = to - from;
    const int reach = std::max(std::abs(delta.x), std::abs(delta.y));
    return std::ranges::min(AllDirections, {}, [&](Direction direction) {
        const HexCoords miss = ToOffset(direction) * reach - delta;
        return std::abs(miss.x) + std::abs(miss.y);
    });
}

} // namespace veyrun
