/*
 * Quads are sorted into one vertex list per texture as they are added, then joined into a single
 * buffer and drawn list by list. Textures are therefore drawn in the order of their first quad,
 * which need not be the order the quads came in. A flush empties the lists but keeps their
 * capacity for the next frame.
 */
#include "engine/render/world/sprite_batch.h"

#include <algorithm>

#include "engine/render/space.h"

namespace veyrun::engine {
namespace {

/// Room for a busy effect, so that quiet frames never allocate.
constexpr size_t ReservedVertices = 6 * 256;

} // namespace

glm::vec4 Premultiplied(Paint paint, float opacity) {
    // Glowing lowers the alpha alone: an opaque paint at opacity 0.5 gets alpha 0.5, or 0.275 if
    // it glows, with the same colour.
    return glm::vec4(Rgb(paint.Color), paint.Glows ? 0.55f : 1.0f) * paint.Color.A * opacity;
}

glm::vec4 Premultiplied(std::span<const Paint> gradient, float along, float opacity) {
    // Needs at least one paint. With three, an `along` of 0.75 gives place 1.5, an even mix of the
    // second and third.
    const float place = std::clamp(along, 0.0f, 1.0f) * float(gradient.size() - 1);
    const auto index = size_t(place);
    return glm::mix(Premultiplied(gradient[index], opacity),
                    Premultiplied(gradient[std::min(index + 1, gradient.size() - 1)], opacity), place - float(index));
}

void SpriteBatch::Add(Texture& texture, const std::array<Vertex, 4>& corners) {
    size_t index = 0;
    // Only buckets in use are searched, since those beyond still hold texture pointers from
    // earlier flushes.
    while (index < _bucketsInUse && _buckets[index].Texture != &texture)
        ++index;
    if (index == _buckets.size()) _buckets.emplace_back().Vertices.reserve(ReservedVertices);
    _bucketsInUse = std::max(_bucketsInUse, index + 1);
    _buckets[index].Texture = &texture;
    for (const int corner : {0, 1, 2, 0, 2, 3})
        _buckets[index].Vertices.push_back(corners[corner]);
}

void SpriteBatch::Add(Texture& texture, glm::vec3 center, glm::vec3 right, glm::vec3 up, glm::vec4 color) {
    Add(texture, {{{center - right + up, {0, 0}, color},
                   {center + right + up, {1, 0}, color},
                   {center + right - up, {1, 1}, color},
                   {center - right - up, {0, 1}, color}}});
}

void SpriteBatch::Flush(RenderDevice& device, const glm::mat4& viewProjection, DepthMode depth, bool dither) {
    static const Shader plain("sprite");
    static const Shader dithered("sprite", "DITHER");
    const std::span used(_buckets.data(), std::exchange(_bucketsInUse, 0));
    _merged.clear();
    _merged.reserve(used.size() * ReservedVertices);
    for (const Bucket& bucket : used)
        _merged.insert(_merged.end(), bucket.Vertices.begin(), bucket.Vertices.end());
    _geometry.Set(_merged);

    // With 12 vertices for one texture and 6 for the next, the draws start at 0 and 12.
    int first = 0;
    for (Bucket& bucket : used) {
        const int count = int(bucket.Vertices.size());
        device.Draw({.Program = dither ? dithered : plain,
                     .Mesh = _geometry,
                     .First = first,
                     .Count = count,
                     .Textures = {&bucket.Texture, 1},
                     .Depth = depth},
                    {{"uViewProjection", viewProjection}});
        first += count;
        bucket.Vertices.clear();
    }
}

const Geometry& ScreenTriangle() {
    static const Geometry triangle = [] {
        Geometry geometry(std::vector<VertexAttribute>{{2}});
        // The long edge passes through (1, 1), so the whole square from -1 to 1 is covered.
        geometry.Set(std::vector<glm::vec2>{{-1, -1}, {3, -1}, {-1, 3}});
        return geometry;
    }();
    return triangle;
}

} // namespace veyrun::engine
