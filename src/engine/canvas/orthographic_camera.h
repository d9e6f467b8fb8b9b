#pragma once

#include <glm/mat4x4.hpp>

#include "engine/scene/node.h"

namespace veyrun::engine {

/// From the world to clip space for a view along +Z from `eye` without perspective, of a plane such as the canvas's,
/// whose y runs down the picture. `size` is half the height seen, in world units.
glm::mat4 OrthographicViewProjection(glm::vec3 eye, float size, float aspect);

/// Looks along +Z without perspective. The canvas is drawn through the one that it is given.
class OrthographicCamera : public Node {
public:
    /// Half the height of what it sees, in world units.
    float OrthographicSize = 1;

    /// For a picture of that aspect.
    glm::mat4 ViewProjection(float aspect) const {
        return OrthographicViewProjection(WorldPosition(), OrthographicSize, aspect);
    }
};

} // namespace veyrun::engine
