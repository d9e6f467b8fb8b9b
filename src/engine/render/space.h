#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "base/color.h"
#include "base/vectors.h"

/// The world is left-handed: +Y is up, +Z forward, +X right. Angles are in degrees; a positive pitch looks down and a
/// positive yaw turns right.
namespace veyrun::engine {

inline constexpr glm::vec3 WorldUp{0, 1, 0};
inline constexpr glm::vec3 WorldForward{0, 0, 1};
inline constexpr float FullTurn = 6.2831853f;

inline glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), WorldUp);
}

/// Roll (z) first, then pitch (x), then yaw (y).
inline glm::quat Euler(glm::vec3 degrees) {
    return Yaw(degrees.y) * glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(degrees.z), WorldForward);
}

/// The rotation without roll that turns +Z to `direction`.
inline glm::quat LookAlong(glm::vec3 direction) {
    const float pitch = std::atan2(-direction.y, std::hypot(direction.x, direction.z));
    return Euler(glm::degrees(glm::vec3(pitch, std::atan2(direction.x, direction.z), 0)));
}

inline glm::vec3 ToVec3(Vector3 point) {
    return {point.x, point.y, point.z};
}

inline glm::vec3 Rgb(Color color) {
    return {color.R, color.G, color.B};
}

inline glm::vec3 Apply(const glm::mat4& matrix, glm::vec3 point) {
    return matrix * glm::vec4(point, 1);
}

} // namespace veyrun::engine
