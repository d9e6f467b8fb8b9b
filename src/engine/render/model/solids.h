#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/asset_text.h"

namespace veyrun::engine {

/// A closed shape from which models are put together.
struct Solid {
    struct Point {
        glm::vec3 Position;
        /// 0 to 1 along the shape, for colour gradients.
        float Along;
    };

    std::vector<Point> Points;
    std::vector<glm::ivec3> Triangles;
    /// The point that "rot=" turns it about.
    glm::vec3 Anchor{0};

    /// Moves every point and winds the triangles to face outwards.
    void Transform(const glm::mat4& matrix);
};

bool IsShapeName(std::string_view word);

/// The shape named by the line's word `shapeWord`, whose measures follow the colour after it.
Solid ReadSolid(const AssetLine& line, size_t shapeWord);

} // namespace veyrun::engine
