#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/gpu_resource.h"

namespace veyrun::engine {
/// One vertex attribute. Its place in the list is its `layout(location = n)`.
struct VertexAttribute {
    enum class Type : std::uint8_t {
        Float,
        UnitByte ///< 0 to 255, read as 0 to 1.
    };

    int Components;
    Type Kind = Type::Float;
};

/// Triangles to draw: tightly packed vertices and, optionally, indices. Refilling reuses the memory.
class Geometry : public GpuResource {
public:
    explicit Geometry(std::vector<VertexAttribute> layout) : _layout(std::move(layout)) {}

    template <class Vertex>
    void Set(const std::vector<Vertex>& vertices, std::span<const std::uint32_t> indices = {}) {
        const auto bytes = std::as_bytes(std::span(vertices));
        _vertices.reserve(vertices.capacity() * sizeof(Vertex));
        _vertices.assign(bytes.begin(), bytes.end());
        _indices.assign(indices.begin(), indices.end());
        _stride = sizeof(Vertex);
        _count = static_cast<int>(indices.empty() ? vertices.size() : indices.size());
        ++_version;
    }

    /// The number of indices, or of vertices when there are no indices.
    int Count() const { return _count; }

private:
    friend class GlDevice;

    std::vector<VertexAttribute> _layout;
    std::vector<std::byte> _vertices;
    std::vector<std::uint32_t> _indices;
    int _stride = 0;
    int _count = 0;
    std::uint32_t _version = 0;
};
} // namespace veyrun::engine
