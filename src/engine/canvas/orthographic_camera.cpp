#include "engine/canvas/orthographic_camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace veyrun::engine {

glm::mat4 OrthographicViewProjection(glm::vec3 eye, float size, float aspect) {
    constexpr float Near = 0.1f, Far = 1000;
    const float width = size * aspect;
    // Bottom and top are swapped because the plane's y runs down while clip space's runs up.
    return glm::orthoLH_NO(-width, width, size, -size, Near, Far) * glm::translate(glm::mat4(1), -eye);
}

} // namespace veyrun::engine
