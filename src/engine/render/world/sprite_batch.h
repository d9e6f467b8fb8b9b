#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/asset_text.h"
#include "engine/render/render_device.h"

namespace veyrun::engine {

/// A colour as sprites are tinted with it: a glowing one adds its light and hides only part of what is behind.
glm::vec4 Premultiplied(Paint paint, float opacity = 1);
/// The same, `along` (0 to 1) the way through a gradient.
glm::vec4 Premultiplied(std::span<const Paint> gradient, float along, float opacity = 1);

/// Textured quads, drawn with one call for each texture. Its memory is kept from frame to frame.
class SpriteBatch {
public:
    struct Vertex {
        glm::vec3 Position;
        glm::vec2 Uv;
        glm::vec4 Color;
    };

    /// The corners go round from the top left. The texture must live until `Flush`.
    void Add(Texture& texture, const std::array<Vertex, 4>& corners);
    /// `right` and `up` reach from the centre to the middle of an edge.
    void Add(Texture& texture, glm::vec3 center, glm::vec3 right, glm::vec3 up, glm::vec4 color);

    /// Draws and forgets the quads. `dither` hides the steps of wide, dark gradients.
    void Flush(RenderDevice& device, const glm::mat4& viewProjection, DepthMode depth, bool dither = false);

private:
    struct Bucket {
        engine::Texture* Texture = nullptr;
        std::vector<Vertex> Vertices;
    };

    std::vector<Bucket> _buckets;
    size_t _bucketsInUse = 0;
    std::vector<Vertex> _merged;
    Geometry _geometry{{{3}, {2}, {4}}};
};

/// Covers the target with one triangle, for the variants of the "screen" shader.
const Geometry& ScreenTriangle();

} // namespace veyrun::engine
