/*
 * Records models and flat shapes in lists that the scene renderer reads later, and clears them for
 * reuse.
 */
#include "engine/render/world/command_buffer.h"

namespace veyrun::engine {

void CommandBuffer::Clear() {
    _models.clear();
    _shapes.clear();
}

void CommandBuffer::DrawRenderer(const ModelNode& model, Material material) {
    // Matrix and look are copied, but the pose is a span into the node.
    _models.push_back({model.Model.get(), model.WorldMatrix(), model.Pose, model.Look, material});
}

void CommandBuffer::DrawShape(std::span<const glm::vec2> corners) {
    // Viewport points run down from the top; clip space runs up.
    const auto clip = [](glm::vec2 point) { return glm::vec2(point.x * 2 - 1, 1 - point.y * 2); };
    // A fan around the first corner: four corners give 0, 1, 2 and 0, 2, 3. Fewer than three give
    // nothing.
    for (size_t i = 2; i < corners.size(); ++i)
        for (const size_t corner : {size_t(0), i - 1, i})
            _shapes.push_back(clip(corners[corner]));
}

} // namespace veyrun::engine
