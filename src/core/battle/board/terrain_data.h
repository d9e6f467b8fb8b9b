#pragma once

#include "base/vectors.h"
#include "core/battle/board/hex.h"

#include <vector>

/// The board in world space: the centre hex at the origin, y up, `Dir3` along x, rows towards negative z.
namespace veyrun {

namespace TerrainData {

inline constexpr float HexSize = 2.25f;
inline constexpr float DoubleHexSize = 4.5f;
/// Between neighbours in a row.
inline constexpr float DistanceX = 3.8971143f;
/// Between rows.
inline constexpr float DistanceY = 3.375f;

constexpr Vector3 GetFieldPosition(HexCoords coords) {
    const auto column = float(coords.x - 3);
    const auto row = float(coords.y - 3);
    return {DistanceX * column + 0.5f * DistanceX * row, 0, -DistanceY * row};
}

} // namespace TerrainData

constexpr Vector2 ToWorldDirection2D(Direction direction) {
    constexpr Vector2 Vectors[] = {{-0.5f, 0.866f}, {0.5f, 0.866f}, {1, 0}, {0.5f, -0.866f}, {-0.5f, -0.866f}, {-1, 0}};
    return IsValid(direction) ? Vectors[int(direction)] : Vector2{};
}

constexpr Vector3 ToWorldDirection3D(Direction direction) {
    const Vector2 flat = ToWorldDirection2D(direction);
    return {flat.x, 0, flat.y};
}

/// A polygon, such as the outline of a hex.
struct Shape {
    std::vector<Vector2> Points;

    /// By the even-odd rule.
    bool CheckIfPointIsInside(Vector2 point) const {
        bool inside = false;
        for (size_t i = 0, j = Points.size() - 1; i < Points.size(); j = i++) {
            const Vector2 a = Points[i];
            const Vector2 b = Points[j];
            if ((point.y < b.y) != (point.y < a.y) && point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y))
                inside = !inside;
        }
        return inside;
    }
};

} // namespace veyrun
