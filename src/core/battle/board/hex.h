#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

/// Hex coordinates, the six directions and distances on the board's 8 by 8 axial grid.
namespace veyrun {

/// A hex, or the step between two.
struct HexCoords {
    int x = 0;
    int y = 0;

    constexpr HexCoords operator+(HexCoords other) const { return {x + other.x, y + other.y}; }
    constexpr HexCoords operator-(HexCoords other) const { return {x - other.x, y - other.y}; }
    constexpr HexCoords operator*(int factor) const { return {x * factor, y * factor}; }
    constexpr HexCoords& operator+=(HexCoords other) { return *this = *this + other; }
    constexpr bool operator==(const HexCoords&) const = default;
};

/// Where a pawn that is not on the board stands.
inline constexpr HexCoords OffBoard{-1, -1};

namespace Board {

inline constexpr int Shift = 3;
inline constexpr int MaxSize = 8;
inline constexpr int MaxCells = 64;

/// On the grid, which is larger than the playable hexagon.
constexpr bool CoordsValid(HexCoords coords) {
    return unsigned(coords.x) < MaxSize && unsigned(coords.y) < MaxSize;
}

/// For grid coordinates only.
constexpr uint8_t CoordsToIdx(HexCoords coords) {
    assert(CoordsValid(coords));
    return uint8_t(coords.x | coords.y << Shift);
}

constexpr uint8_t CoordsToIdx(int x, int y) {
    return CoordsToIdx({x, y});
}
constexpr HexCoords IdxToCoords(int idx) {
    return {idx & (MaxSize - 1), idx >> Shift};
}

} // namespace Board

/// Clockwise, from the step that lowers y.
enum class Direction : int32_t { Dir1, Dir2, Dir3, Dir4, Dir5, Dir6, None };

inline constexpr std::array AllDirections = {Direction::Dir1, Direction::Dir2, Direction::Dir3,
                                             Direction::Dir4, Direction::Dir5, Direction::Dir6};
inline constexpr std::array<HexCoords, 6> DirectionOffsets = {{{0, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}}};

/// One of the six, as opposed to `None` or a stray value.
constexpr bool IsValid(Direction direction) {
    return unsigned(direction) < AllDirections.size();
}

constexpr HexCoords ToOffset(Direction direction) {
    return IsValid(direction) ? DirectionOffsets[size_t(direction)] : HexCoords{};
}

constexpr Direction Opposite(Direction direction) {
    return IsValid(direction) ? Direction((int(direction) + 3) % 6) : Direction::Dir1;
}

constexpr Direction RotateLeft(Direction direction) {
    return IsValid(direction) ? Direction((int(direction) + 5) % 6) : Direction::None;
}

constexpr Direction RotateRight(Direction direction) {
    return IsValid(direction) ? Direction((int(direction) + 1) % 6) : Direction::None;
}

/// Degrees clockwise from `Dir3`.
constexpr float ToAngle(Direction direction) {
    constexpr float Angles[] = {-120, -60, 0, 60, 120, -180};
    return IsValid(direction) ? Angles[int(direction)] : 0;
}

/// "Dir1" to "Dir6", or "None".
std::string_view ToString(Direction direction);

/// "dir1" to "dir6" in any case.
std::optional<Direction> TryParseDirection(std::string_view text);

/// The neighbour, whether or not it is on the board.
constexpr HexCoords GetFieldInDirection(HexCoords coords, Direction direction) {
    return coords + ToOffset(direction);
}

using CubeCoords = std::array<int, 3>;

constexpr CubeCoords AxialToCube(HexCoords coords) {
    return {coords.x, -coords.x - coords.y, coords.y};
}

constexpr int CubeDistance(CubeCoords a, CubeCoords b) {
    const auto apart = [](int p, int q) { return p > q ? p - q : q - p; };
    return std::max(apart(a[0], b[0]), std::max(apart(a[1], b[1]), apart(a[2], b[2])));
}

/// Steps between two hexes on an empty board.
constexpr int Distance(HexCoords a, HexCoords b) {
    return CubeDistance(AxialToCube(a), AxialToCube(b));
}

/// Whether `dest` lies strictly inside the 120-degree wedge that `direction` opens from `source`, and how far it is.
std::pair<bool, float> MatchDirection(HexCoords source, HexCoords dest, Direction direction);

/// A unit step in x and y towards `to`, which need not be one of the six offsets.
HexCoords GetDirectionBetweenCoordinates(HexCoords from, HexCoords to);

/// The direction that best points at `to`, the earlier one on a tie; `None` for the same hex.
Direction GetEDirectionBetweenCoordinates(HexCoords from, HexCoords to);

/// `None` for anything but one of the six steps. Asked for each flank of each pawn whenever a board is scored, so
/// it is read from a table of the steps within one in x and y.
constexpr Direction GetDirectionFromOffset(HexCoords offset) {
    constexpr auto byStep = [] {
        std::array<Direction, 9> steps{};
        steps.fill(Direction::None);
        for (const Direction direction : AllDirections)
            steps[size_t((ToOffset(direction).x + 1) * 3 + ToOffset(direction).y + 1)] = direction;
        return steps;
    }();
    const bool withinOne = offset.x >= -1 && offset.x <= 1 && offset.y >= -1 && offset.y <= 1;
    return withinOne ? byStep[size_t((offset.x + 1) * 3 + offset.y + 1)] : Direction::None;
}

} // namespace veyrun
