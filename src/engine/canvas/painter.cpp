/*
 * Collects a frame's shapes, icons and glyphs as triangles in window pixels and hands them to the
 * device in as few draws as their order allows. A frame runs `Begin`, then `SetState` before each
 * widget's drawing, then `Finish`, and `Submit` only if that returned true. The drawing methods
 * first call `Use` to pick the batch, then append vertices, which `JoinStrips` links into
 * triangles. Positions are transformed as they are added, so soft edges are measured in pixels
 * whatever the widget's scale.
 */
#include "engine/canvas/painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/render_device.h"

namespace veyrun::engine {
namespace {

constexpr float FullTurn = 2.0f * std::numbers::pi_v<float>;

// One ring of a fading light: `Distance` is a fraction of the full reach and `Alpha` a factor on
// the colour's own. The triangles blend evenly between rings, and a table ends at alpha 0 so that
// no rim shows.
struct Falloff {
    float Distance, Alpha;
};
constexpr Falloff HaloFalloff[] = {{0.0f, 1.0f}, {0.22f, 0.52f}, {0.55f, 0.15f}, {1.0f, 0.0f}};
constexpr Falloff GlowFalloff[] = {{0.0f, 1.0f}, {0.2f, 0.9f},   {0.45f, 0.56f},
                                   {0.7f, 0.2f}, {0.86f, 0.05f}, {1.0f, 0.0f}};

/// The outward side of an edge of a clockwise contour.
glm::vec2 NormalOf(glm::vec2 from, glm::vec2 to) {
    // With y running down, the top edge from (0, 0) to (10, 0) gives (0, -1), which points up and
    // out. The lower bound on the length turns two equal points into a zero normal instead of a
    // division by zero.
    const float x = to.x - from.x, y = to.y - from.y;
    const float length = std::max(std::sqrt(x * x + y * y), 1e-6f);
    return {y / length, -x / length};
}

/// The step that moves a corner so that both its edges move by one.
glm::vec2 Miter(glm::vec2 before, glm::vec2 after) {
    // Normals (0, -1) and (1, 0) give (1, -1), one pixel along each, and two equal normals give
    // that normal back. The 0.25 stops very sharp corners from shooting out: no step gets longer
    // than about 2.83.
    return (before + after) / std::max(1.0f + before.x * after.x + before.y * after.y, 0.25f);
}

/// The next size up on a ladder, so that something growing on screen is not rasterised at every size on its way.
float Rung(float size, float stepsPerDoubling) {
    // At 100 pixels, 8 steps per doubling give about 107.6 and 2 steps give 128. The 0.01 keeps a
    // size that rounding has pushed just past a rung from taking the next one.
    return std::exp2(std::ceil(std::log2(std::max(size, 1.0f)) * stepsPerDoubling - 0.01f) / stepsPerDoubling);
}

// Reads the first point unasked, so the callers turn away empty spans beforehand.
Rect BoundsOf(std::span<const glm::vec2> points) {
    Rect bounds{points.front(), points.front()};
    for (glm::vec2 point : points)
        bounds = {glm::min(bounds.Min, point), glm::max(bounds.Max, point)};
    return bounds;
}

} // namespace

Color Painter::Paint::At(glm::vec2 point) const {
    // A radial gradient yields its outer colour here; `DrawBox` lays the inner one over it with
    // `DrawGlow`.
    if (Colors.From == Colors.To || Colors.Direction == Gradient::Kind::Radial) return Colors.To;
    const int axis = Colors.Direction == Gradient::Kind::Vertical;
    const float t = (point[axis] - Area.Min[axis]) / std::max(Area.Max[axis] - Area.Min[axis], 1e-3f);
    return Blend(Colors.From, Colors.To, std::clamp(t, 0.0f, 1.0f));
}

// The attributes must follow the fields of `Vertex` in order and type.
Painter::Painter() : _geometry({{2}, {2}, {4, VertexAttribute::Type::UnitByte}}) {}

void Painter::DrawBox(const Rect& rect, const BoxStyle& style) {
    const Rect area = Snapped(rect);
    const Contour contour = ContourOf(style.Shape, area, style.Corner);
    if (contour.size() < 3) return;
    Use(nullptr);
    if (style.Shadow.A > 0.0f) AddHalo(contour, style.Shadow, style.ShadowSize, 0.4f);
    if (style.Glow.A > 0.0f) AddHalo(contour, style.Glow, style.GlowSize, 0.0f);
    if (style.Fill.IsVisible()) {
        // The two loops lie half a pixel inside and outside the contour, which makes the soft edge
        // one pixel wide. A radial fill with a clear outer colour needs no base under its glow.
        if (style.Fill.Direction != Gradient::Kind::Radial || style.Fill.To.A > 0.0f)
            AddLoops(contour, {style.Fill, area}, {{-0.5f, 1.0f}, {0.5f, 0.0f}}, true);
        if (style.Fill.Direction == Gradient::Kind::Radial)
            DrawGlow(style.Shape == BoxShape::Hexagon ? area.Inset({0.0f, area.Height() * 0.06f}) : area,
                     style.Fill.From);
    }
    if (style.Frame.IsVisible() && style.FrameWidth > 0.0f) {
        // A frame never gets thinner than one pixel, or it would fade away on a small canvas.
        const float width =
            std::max(_aligned ? std::round(style.FrameWidth * _scale) : style.FrameWidth * _scale, 1.0f);
        // The frame grows inwards from the contour: a width of 2 puts the loops at -2.5, -1.5,
        // -0.5 and 0.5, opaque between the middle two.
        AddLoops(contour, {style.Frame, area},
                 {{-width - 0.5f, 0.0f}, {0.5f - width, 1.0f}, {-0.5f, 1.0f}, {0.5f, 0.0f}}, false);
    }
}

void Painter::DrawPolygon(std::span<const glm::vec2> points, const Gradient& fill) {
    // A contour has a fixed capacity, so a polygon with more points than that is not drawn at all.
    if (points.size() < 3 || points.size() > Contour::static_capacity) return;
    Use(nullptr);
    AddLoops(Contour(points.begin(), points.end()), {fill, BoundsOf(points)}, {{-0.5f, 1.0f}, {0.5f, 0.0f}}, true);
}

void Painter::DrawLine(glm::vec2 from, glm::vec2 to, float width, Color color) {
    DrawPath(std::array{from, to}, width, color);
}

void Painter::DrawPath(std::span<const glm::vec2> points, float width, const Gradient& color) {
    if (points.size() < 2) return;
    Use(nullptr);
    const Paint paint{color, BoundsOf(points)};
    const float half = std::max(width * _scale, 1.0f) / 2.0f;
    const auto first = uint32_t(_vertices.size());
    const size_t last = points.size() - 1;
    const auto edge = [&](size_t i) { return NormalOf(_state.Transform(points[i]), _state.Transform(points[i + 1])); };
    for (const Loop side : {Loop{-half - 0.5f, 0}, Loop{0.5f - half, 1}, Loop{half - 0.5f, 1}, Loop{half + 0.5f, 0}}) {
        for (size_t i = 0; i <= last; ++i) {
            // An end point has only one edge, which is used twice, so the path is cut off square
            // there.
            const glm::vec2 miter = Miter(edge(i == 0 ? 0 : i - 1), edge(std::min(i, last - 1)));
            _vertices.push_back({_state.Transform(points[i]) + miter * side.Offset, _atlas.SolidUv(),
                                 side.Alpha > 0.0f ? Pack(paint.At(points[i])) : Rgba{}});
        }
    }
    JoinStrips(first, uint32_t(points.size()), 4, false);
}

void Painter::DrawArc(glm::vec2 center, float radius, float width, float from, float to, Color color) {
    if (to <= from) return;
    // There are 48 steps to a whole turn, so a quarter takes 12. The contour has to hold one point
    // more than there are steps.
    const int steps = std::clamp(int(std::ceil((to - from) * 48.0f)), 1, 48);
    Contour points;
    for (int i = 0; i <= steps; ++i) {
        const float angle = std::lerp(from, to, float(i) / float(steps)) * FullTurn;
        points.push_back(center + glm::vec2(std::sin(angle), -std::cos(angle)) * radius);
    }
    DrawPath({points.data(), points.size()}, width, color);
}

void Painter::DrawGlow(const Rect& rect, Color color) {
    if (color.A <= 0.0f) return;
    Use(nullptr);
    // A large glow gets more spokes because the corners of its outline would show.
    const uint32_t spokes = std::max(rect.Width(), rect.Height()) > 300.0f ? 36 : 14;
    const auto first = uint32_t(_vertices.size());
    const glm::vec2 center = rect.Center(), radius = rect.Size() * 0.5f;
    // The first ring has distance 0, so all its vertices fall on the centre and the first strip
    // closes the middle.
    for (const Falloff ring : GlowFalloff) {
        const Rgba tint = Pack(color.WithAlpha(color.A * ring.Alpha));
        for (uint32_t i = 0; i < spokes; ++i) {
            const float angle = FullTurn * float(i) / float(spokes);
            const glm::vec2 point(center.x + std::cos(angle) * radius.x * ring.Distance,
                                  center.y + std::sin(angle) * radius.y * ring.Distance);
            _vertices.push_back({_state.Transform(point), _atlas.SolidUv(), tint});
        }
    }
    JoinStrips(first, spokes, std::size(GlowFalloff), true);
}

void Painter::DrawIcon(std::string_view address, const Rect& rect, const Gradient& color, float amount) {
    if (rect.IsEmpty() || !color.IsVisible()) return;
    const float pixels = std::max(rect.Width(), rect.Height()) * _scale;
    // Upright icons get fine rungs to stay crisp; turned or scaled ones get coarse rungs, so that
    // an animation fills the atlas with fewer sizes.
    const float size = std::min(std::round(Rung(pixels, _aligned ? 8.0f : 2.0f)), 512.0f);
    // Without a colon, `find` gives `npos`, and adding 1 wraps it to 0, so the whole address is
    // the name.
    const Atlas::Entry& icon = _atlas.Icon(address.substr(address.find(':') + 1), int(size));
    if (icon.Bounds.IsEmpty()) return;
    // The bounds are in pixels of a square drawing `size` wide; dividing by it makes them
    // fractions of `rect`.
    const Rect area{rect.At(icon.Bounds.Min / size), rect.At(icon.Bounds.Max / size)};
    Use(nullptr);
    AddQuad({area.Min, area.At({amount, 1.0f})}, {icon.Uv.Min, icon.Uv.At({amount, 1.0f})}, color);
}

void Painter::DrawTexture(const TexturePtr& texture, const Rect& rect, const Contour& mask, const Gradient& color) {
    if (!texture || mask.size() < 3) return;
    Use(texture);
    const size_t first = _vertices.size();
    AddLoops(mask, {color, rect}, {{-0.5f, 1.0f}, {0.5f, 0.0f}}, true);
    // `AddLoops` has pointed these vertices at the atlas's solid texel. Working back from the
    // final position also gives the vertices of the soft edge, half a pixel off the mask, the
    // right place in the picture. `rect` must therefore have a width and a height.
    for (Vertex& vertex : std::span(_vertices).subspan(first))
        vertex.Uv = (_state.Transform.Undo(vertex.Position) - rect.Min) / rect.Size();
}

void Painter::DrawGlyph(FaceId face, uint32_t glyph, float size, glm::vec2 pen, Color color, float outline) {
    if (color.A <= 0.0f) return;
    const float pixels = size * _scale;
    const float drawn = std::min(_aligned ? std::round(pixels * 4.0f) / 4.0f : Rung(pixels, 3.0f), 400.0f);
    // The outline is scaled along with the glyph, as the atlas draws it at `drawn` pixels and not
    // at `size`.
    GlyphRequest request{face, glyph, drawn, 0, outline * drawn / size};
    if (_aligned) {
        // Whole pixels down, quarter pixels across: sharp stems without uneven spacing.
        const glm::vec2 onScreen = _state.Transform(pen);
        // At x 10.3 this gives 10.25: the pen goes to pixel 10 and the atlas supplies the glyph
        // shifted by one quarter. From 40 pixels up the shift is left out, which saves up to three
        // more copies of a large glyph.
        const float x = drawn < 40.0f ? std::round(onScreen.x * 4.0f) / 4.0f : std::round(onScreen.x);
        request.Quarters = int((x - std::floor(x)) * 4.0f);
        pen = _state.Transform.Undo({std::floor(x), std::round(onScreen.y)});
    }
    const Atlas::Entry& entry = _atlas.Glyph(request);
    if (entry.Bounds.IsEmpty()) return;
    // An aligned glyph maps one texel to exactly one pixel, although `drawn` was rounded; at the
    // cap of 400 it has to be stretched like a turned one.
    const float unit = _aligned && drawn < 400.0f ? 1.0f / _scale : size / drawn;
    Use(nullptr);
    AddQuad({pen + entry.Bounds.Min * unit, pen + entry.Bounds.Max * unit}, entry.Uv, color);
}

void Painter::DrawLetters(std::string_view letters, glm::vec2 center, float size, Color color) {
    // Each byte becomes one character, and there is room for eight.
    const boost::container::static_vector<char32_t, 8> run(letters.begin(), letters.end());
    const FaceId face = FaceFor({.Bold = true}, U'A');
    ShapeRun(face, {run.data(), run.size()}, false, _letters);
    // The baseline lies 0.36 of the size below the centre, so a letter 0.72 high is centred. The
    // first loop then moves the pen left by half the total advance.
    glm::vec2 pen = center + glm::vec2(0.0f, 0.36f * size);
    for (const ShapedGlyph& glyph : _letters)
        pen.x -= glyph.Advance * size / 2.0f;
    for (const ShapedGlyph& glyph : _letters) {
        DrawGlyph(face, glyph.Id, size, pen, color);
        pen.x += glyph.Advance * size;
    }
}

void Painter::Begin(float canvasScale) {
    _canvasScale = canvasScale;
    // The atlas is left as it is, so glyphs and icons drawn for earlier frames are used again.
    _vertices.clear();
    _indices.clear();
    _batches.clear();
}

void Painter::SetState(const State& state) {
    _state = state;
    _scale = glm::length(state.Transform.X);
    // Snapping relies on this: one widget unit must be `_canvasScale` pixels, with no turn.
    _aligned = state.Transform.X.y == 0.0f && std::abs(state.Transform.X.x - _canvasScale) < 1e-4f;
}

bool Painter::Finish() {
    if (!_atlas.HasOverflowed()) return true;
    // Vertices added so far point at places in the atlas that no longer hold their glyphs, so this
    // frame's geometry must not be submitted.
    _atlas.Clear();
    return false;
}

void Painter::Submit(RenderDevice& device, const glm::mat4& projection) {
    _geometry.Set(_vertices, _indices);
    for (size_t i = 0; i < _batches.size(); ++i) {
        const Batch& batch = _batches[i];
        // A batch runs up to the start of the next: starts 0, 90 and 120 of 150 indices give
        // counts of 90, 30 and 30.
        const int end = i + 1 < _batches.size() ? _batches[i + 1].FirstIndex : int(_indices.size());
        Texture* const texture[] = {(batch.Picture ? batch.Picture : _atlas.Pixels()).get()};
        // Both corners are rounded, rather than corner and size, so that clips sharing an edge
        // meet without a gap.
        const glm::ivec2 corner = glm::round(batch.Clip.Min);
        device.Draw({.Program = batch.Picture ? _pictureShader : _atlasShader,
                     .Mesh = _geometry,
                     .First = batch.FirstIndex,
                     .Count = end - batch.FirstIndex,
                     .Textures = texture,
                     .Scissor = glm::ivec4(corner, glm::ivec2(glm::round(batch.Clip.Max)) - corner)},
                    {{"uProjection", projection}, {"uSaturation", batch.Saturation}});
    }
    // Lets go of the textures that the batches kept alive.
    _batches.clear();
}

// Must come before a shape's indices are added, since a new batch starts at the current end of
// `_indices`. Atlas batches keep saturation 1 because `Pack` has already greyed their vertex
// colours, so widgets that differ only in saturation share a draw.
void Painter::Use(const TexturePtr& picture) {
    const float saturation = picture ? _state.Saturation : 1.0f;
    if (_batches.empty() || _batches.back().Picture != picture || _batches.back().Clip != _state.Clip ||
        _batches.back().Saturation != saturation)
        _batches.push_back({picture, _state.Clip, saturation, int(_indices.size())});
}

Painter::Rgba Painter::Pack(Color color) const {
    if (_state.Saturation != 1.0f) {
        const float grey = 0.3f * color.R + 0.59f * color.G + 0.11f * color.B;
        color = Lerp({grey, grey, grey, color.A}, color, _state.Saturation);
    }
    color = color * _state.Tint;
    const float alpha = std::clamp(color.A, 0.0f, 1.0f);
    const auto byte = [alpha](float channel) {
        // Colours are stored multiplied by their alpha: red at alpha 0.5 becomes (128, 0, 0, 128).
        // An all-zero `Rgba` is thus fully clear, which the outer loops rely on.
        return uint8_t(std::clamp(channel, 0.0f, 1.0f) * alpha * 255.0f + 0.5f);
    };
    return {byte(color.R), byte(color.G), byte(color.B), byte(1.0f)};
}

Rect Painter::Snapped(const Rect& rect) const {
    if (!_aligned || rect.IsEmpty()) return rect;
    const glm::vec2 corner = glm::round(_state.Transform(rect.Min));
    // The size is rounded apart from the position, so that equal boxes stay equal. At scale 1, a
    // box 10.4 wide is 10 pixels wide at x 0.3 as at 0.6, where rounding both edges would give 11
    // and 10.
    const glm::vec2 size = glm::max(glm::round(rect.Size() * _scale), 1.0f);
    return {_state.Transform.Undo(corner), _state.Transform.Undo(corner + size)};
}

void Painter::AddLoops(const Contour& contour, const Paint& paint, std::initializer_list<Loop> loops, bool filled) {
    const auto count = uint32_t(contour.size());
    const auto first = uint32_t(_vertices.size());
    // The vertices lie loop after loop, `count` to each, which is the layout that `JoinStrips`
    // expects.
    _vertices.resize(first + count * loops.size());
    glm::vec2 point = _state.Transform(contour.front());
    glm::vec2 before = NormalOf(_state.Transform(contour.back()), point);
    for (uint32_t i = 0; i < count; ++i) {
        const glm::vec2 next = _state.Transform(contour[(i + 1) % count]);
        const glm::vec2 after = NormalOf(point, next);
        const glm::vec2 miter = Miter(before, after);
        // The colour is taken at the unmoved point in widget coordinates, the same ones that the
        // paint's area is in.
        const Rgba tint = Pack(paint.At(contour[i]));
        uint32_t index = first + i;
        for (const Loop loop : loops) {
            _vertices[index] = {point + miter * loop.Offset, _atlas.SolidUv(), loop.Alpha > 0.0f ? tint : Rgba{}};
            index += count;
        }
        point = next;
        before = after;
    }
    JoinStrips(first, count, uint32_t(loops.size()), true);
    // A fan over the first loop fills the inside, so that loop must be the opaque inner one and
    // the contour convex.
    for (uint32_t i = 2; filled && i < count; ++i)
        _indices.insert(_indices.end(), {first, first + i - 1, first + i});
}

// Only the outside is drawn, so a shadow costs no overdraw and does not darken a glassy fill.
void Painter::AddHalo(const Contour& contour, Color color, float size, float drop) {
    struct Spoke {
        glm::vec2 Root, Direction;
    };
    boost::container::static_vector<Spoke, 3 * Contour::static_capacity> spokes;
    const size_t count = contour.size();
    for (size_t i = 0; i < count; ++i) {
        const glm::vec2 point = _state.Transform(contour[i]);
        const glm::vec2 before = NormalOf(_state.Transform(contour[(i + count - 1) % count]), point);
        const glm::vec2 after = NormalOf(point, _state.Transform(contour[(i + 1) % count]));
        // A turn of more than about 32 degrees gets three spokes, which round the halo off at the
        // corner; gentler ones need only the middle one.
        const bool sharp = glm::dot(before, after) < 0.85f;
        if (sharp) spokes.push_back({point, before});
        spokes.push_back({point, (before + after) / std::max(glm::length(before + after), 1e-3f)});
        if (sharp) spokes.push_back({point, after});
    }
    const auto first = uint32_t(_vertices.size());
    for (const Falloff ring : HaloFalloff) {
        const Rgba tint = Pack(color.WithAlpha(color.A * ring.Alpha));
        const float reach = ring.Distance * size * _scale;
        // The halo starts half a pixel inside, under the soft edge of the fill. The drop grows
        // with the reach: at scale 1, size 20 and drop 0.4, the outer ring sinks by 8 and the
        // inner one stays put.
        for (const Spoke& spoke : spokes)
            _vertices.push_back({spoke.Root + spoke.Direction * (reach - 0.5f) + glm::vec2(0.0f, drop * reach),
                                 _atlas.SolidUv(), tint});
    }
    JoinStrips(first, uint32_t(spokes.size()), std::size(HaloFalloff), true);
}

// The corners go in as two rows of two, top row first, which makes them two strips of length 2.
// There is no soft edge, because the atlas images bring their own.
void Painter::AddQuad(const Rect& rect, const Rect& uv, const Gradient& color) {
    const auto first = uint32_t(_vertices.size());
    const Rgba from = Pack(color.From);
    const Rgba to = color.From == color.To ? from : Pack(color.To);
    const bool vertical = color.Direction == Gradient::Kind::Vertical;
    const Affine& place = _state.Transform;
    _vertices.push_back({place(rect.Min), uv.Min, from});
    _vertices.push_back({place(glm::vec2(rect.Max.x, rect.Min.y)), {uv.Max.x, uv.Min.y}, vertical ? from : to});
    _vertices.push_back({place(glm::vec2(rect.Min.x, rect.Max.y)), {uv.Min.x, uv.Max.y}, vertical ? to : from});
    _vertices.push_back({place(rect.Max), uv.Max, to});
    JoinStrips(first, 2, 2, false);
}

// Links neighbouring rows of vertices with two triangles per quad; `closed` also joins the last
// vertex of a row to its first. A box of 4 corners and 2 loops takes 1 * 4 * 6 = 24 indices.
// `length` must be at least 1, or the open case wraps below zero.
void Painter::JoinStrips(uint32_t first, uint32_t length, uint32_t strips, bool closed) {
    const uint32_t quads = closed ? length : length - 1;
    const size_t start = _indices.size();
    _indices.resize(start + size_t(strips - 1) * quads * 6);
    // Taken after the resize, which may move the buffer.
    uint32_t* out = _indices.data() + start;
    for (uint32_t strip = 0; strip + 1 < strips; ++strip) {
        for (uint32_t i = 0; i < quads; ++i) {
            const uint32_t a = first + strip * length + i, b = first + strip * length + (i + 1) % length;
            for (const uint32_t index : {a, b, a + length, b, b + length, a + length})
                *out++ = index;
        }
    }
}

} // namespace veyrun::engine
