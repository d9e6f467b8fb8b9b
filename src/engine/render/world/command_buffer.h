#pragma once

#include <span>
#include <vector>

#include "engine/render/world/drawables.h"

namespace veyrun::engine {

/// Draws that a component records and hands to a camera's renderer at one moment of its frame, through
/// `SceneRenderer::ExecuteCommandBuffer`. Its memory is kept from frame to frame.
class CommandBuffer {
public:
    void Clear();
    /// The model as it stands now, in its pose and with its stone fade. It must live until the buffer is executed.
    void DrawRenderer(const ModelNode& model, Material material);
    /// A convex polygon over the picture, its corners in viewport points: it lies over everything.
    void DrawShape(std::span<const glm::vec2> corners);

private:
    friend class SceneRenderer;
    struct ModelDraw {
        const engine::Model* Model;
        glm::mat4 World;
        std::span<const JointPose> Pose;
        ModelLook Look;
        engine::Material Material;
    };

    std::vector<ModelDraw> _models;
    /// Triangles in clip space.
    std::vector<glm::vec2> _shapes;
};

} // namespace veyrun::engine
