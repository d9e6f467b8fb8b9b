#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/canvas/atlas.h"
#include "engine/canvas/shape.h"
#include "engine/render/geometry.h"
#include "engine/render/shader.h"

namespace veyrun::engine {

class RenderDevice;

/// What a widget draws with, in its own coordinates. Shapes become triangles with a soft edge one pixel wide, so the
/// shader only multiplies a colour by one texel: that keeps the canvas cheap where the processor does the drawing.
class Painter {
public:
    Painter();

    void DrawBox(const Rect& rect, const BoxStyle& style);
    /// The points make a convex polygon, clockwise on the screen.
    void DrawPolygon(std::span<const glm::vec2> points, const Gradient& fill);
    void DrawLine(glm::vec2 from, glm::vec2 to, float width, Color color);
    void DrawPath(std::span<const glm::vec2> points, float width, const Gradient& color);
    /// Angles are in turns, clockwise from the top.
    void DrawArc(glm::vec2 center, float radius, float width, float from, float to, Color color);
    /// A soft light that fades out towards the ellipse inside `rect`.
    void DrawGlow(const Rect& rect, Color color);
    /// `address` is "icon:<name>". Only the part `amount` of its width is drawn.
    void DrawIcon(std::string_view address, const Rect& rect, const Gradient& color, float amount = 1.0f);
    /// Draws the part of the texture that lies within `mask`, the whole texture being spread over `rect`.
    void DrawTexture(const TexturePtr& texture, const Rect& rect, const Contour& mask, const Gradient& color = Color());
    /// `pen` is on the baseline. An `outline` draws the glyph swollen by that much.
    void DrawGlyph(FaceId face, uint32_t glyph, float size, glm::vec2 pen, Color color, float outline = 0.0f);

    /// A few bold ASCII letters around a point, for marks that are drawn rather than written.
    void DrawLetters(std::string_view letters, glm::vec2 center, float size, Color color);

    /// For the canvas: what applies to the widget that draws next.
    struct State {
        /// To window pixels.
        Affine Transform;
        Rect Clip;
        Color Tint;
        float Saturation = 1.0f;
    };

    void Begin(float canvasScale);
    void SetState(const State& state);
    /// False when the atlas ran full: it has then been emptied, and the picture must be painted again.
    bool Finish();
    /// `projection` takes the canvas's window pixels to clip space.
    void Submit(RenderDevice& device, const glm::mat4& projection);

private:
    using Rgba = std::array<uint8_t, 4>;

    struct Vertex {
        glm::vec2 Position;
        glm::vec2 Uv;
        Rgba Tint;
    };

    struct Batch {
        /// Null for the atlas.
        TexturePtr Picture;
        Rect Clip;
        float Saturation;
        int FirstIndex;
    };

    /// A gradient spread over a rectangle.
    struct Paint {
        const Gradient& Colors;
        Rect Area;

        Color At(glm::vec2 point) const;
    };

    /// A copy of a contour, moved out by some pixels.
    struct Loop {
        float Offset;
        float Alpha;
    };

    void Use(const TexturePtr& picture);
    Rgba Pack(Color color) const;
    Rect Snapped(const Rect& rect) const;
    void AddLoops(const Contour& contour, const Paint& paint, std::initializer_list<Loop> loops, bool filled);
    void AddHalo(const Contour& contour, Color color, float size, float drop);
    void AddQuad(const Rect& rect, const Rect& uv, const Gradient& color);
    void JoinStrips(uint32_t first, uint32_t length, uint32_t strips, bool closed);

    Atlas _atlas;
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<Batch> _batches;
    std::vector<ShapedGlyph> _letters;
    Geometry _geometry;
    Shader _atlasShader{"canvas", "ATLAS"};
    Shader _pictureShader{"canvas"};
    State _state;
    float _canvasScale = 1.0f;
    /// Pixels to one unit of the current widget.
    float _scale = 1.0f;
    /// The widget is neither turned nor scaled, so its edges and letters can sit on whole pixels.
    bool _aligned = true;
};

} // namespace veyrun::engine
