#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace veyrun::engine {

/// Where a node stands relative to its parent: scaled first, then turned, then moved. Y is up.
struct Transform {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f};

    glm::mat4 Matrix() const {
        const glm::mat3 turn = glm::mat3_cast(Rotation);
        return {glm::vec4(turn[0] * Scale.x, 0.0f), glm::vec4(turn[1] * Scale.y, 0.0f),
                glm::vec4(turn[2] * Scale.z, 0.0f), glm::vec4(Position, 1.0f)};
    }
};

} // namespace veyrun::engine
