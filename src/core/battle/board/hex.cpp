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

namespace {

/// A step between two hexes that are on the grid, or one of them just off it, as pawns off the board are.
constexpr int StepReach = Board::MaxSize;
constexpr int StepSpan = 2 * StepReach + 1;

constexpr bool InStepTable(HexCoords delta) {
    return unsigned(delta.x + StepReach) < unsigned(StepSpan) && unsigned(delta.y + StepReach) < unsigned(StepSpan);
}

constexpr int Magnitude(int value) {
    return value < 0 ? -value : value;
}

/// Which of the six wedges hold the step: a direction moves along exactly two cube axes, and its wedge is where the
/// step agrees with it on both.
constexpr uint8_t ComputeWedges(HexCoords delta) {
    const CubeCoords cube = AxialToCube(delta);
    uint8_t wedges = 0;
    for (const Direction direction : AllDirections) {
        const CubeCoords facing = AxialToCube(ToOffset(direction));
        int agreeing = 0;
        for (size_t axis = 0; axis < cube.size(); ++axis)
            agreeing += cube[axis] * facing[axis] > 0;
        if (agreeing == 2) wedges |= uint8_t(1u << int(direction));
    }
    return wedges;
}

/// The error of each direction is how far its line at the step's reach misses the step; the first smallest wins.
constexpr Direction ComputeBestDirection(HexCoords delta) {
    if (delta == HexCoords{}) return Direction::None;
    const int reach = std::max(Magnitude(delta.x), Magnitude(delta.y));
    Direction best = Direction::None;
    int bestMiss = 0;
    for (const Direction direction : AllDirections) {
        const HexCoords miss = ToOffset(direction) * reach - delta;
        const int error = Magnitude(miss.x) + Magnitude(miss.y);
        if (best == Direction::None || error < bestMiss) {
            best = direction;
            bestMiss = error;
        }
    }
    return best;
}

/// The AI asks these of every pair of pawns for every candidate that it scores, so they are worked out once.
struct StepTable {
    std::array<uint8_t, StepSpan * StepSpan> Wedges{};
    std::array<Direction, StepSpan * StepSpan> Best{};

    static constexpr int Index(HexCoords delta) { return (delta.y + StepReach) * StepSpan + delta.x + StepReach; }

    constexpr StepTable() {
        for (int y = -StepReach; y <= StepReach; ++y)
            for (int x = -StepReach; x <= StepReach; ++x) {
                Wedges[size_t(Index({x, y}))] = ComputeWedges({x, y});
                Best[size_t(Index({x, y}))] = ComputeBestDirection({x, y});
            }
    }
};

constexpr StepTable Steps;

static_assert(ComputeBestDirection({1, 1}) == Direction::Dir3, "a tie goes to the earlier direction");
static_assert(ComputeWedges({1, 0}) == (1u << int(Direction::Dir3)), "a neighbour lies in its own wedge only");

} // namespace

std::pair<bool, float> MatchDirection(HexCoords source, HexCoords dest, Direction direction) {
    const HexCoords delta = dest - source;
    const uint8_t wedges = InStepTable(delta) ? Steps.Wedges[size_t(StepTable::Index(delta))] : ComputeWedges(delta);
    return {IsValid(direction) && (wedges >> int(direction) & 1u) != 0, float(Distance(source, dest))};
}

HexCoords GetDirectionBetweenCoordinates(HexCoords from, HexCoords to) {
    if (from == to) return {};
    const auto x = float(to.x - from.x);
    const auto y = float(to.y - from.y);
    const float length = std::sqrt(x * x + y * y);
    return {RoundToInt(x / length), RoundToInt(y / length)};
}

Direction GetEDirectionBetweenCoordinates(HexCoords from, HexCoords to) {
    const HexCoords delta = to - from;
    return InStepTable(delta) ? Steps.Best[size_t(StepTable::Index(delta))] : ComputeBestDirection(delta);
}

} // namespace veyrun
