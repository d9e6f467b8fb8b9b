#pragma once

#include <functional>
#include <memory>

#include "engine/render/bitmap.h"
#include "engine/render/gpu_resource.h"

namespace veyrun::engine {
class RenderDevice;
class Texture;
using TexturePtr = std::shared_ptr<Texture>;

struct TextureOptions {
    bool Mipmaps = false; ///< For pictures that are shown much smaller than they are.
    bool Repeat = false;
    bool Depth = false; ///< A render target with a depth and stencil buffer.
};

/// A picture to draw with, or into. Texture coordinate (0, 0) is the top left corner of every kind.
class Texture : public GpuResource {
public:
    using Source = std::function<Bitmap()>;
    using Painter = std::function<void(RenderDevice&)>;

    /// Keeps its pixels, which `Write` can change.
    static TexturePtr FromBitmap(Bitmap bitmap, TextureOptions options = {});
    /// Asks `source` for the pixels only when it is first drawn.
    static TexturePtr Deferred(glm::ivec2 size, Source source, TextureOptions options = {});
    /// A target for `RenderDevice::SetTarget`.
    static TexturePtr Target(glm::ivec2 size, TextureOptions options = {});
    /// A target that `painter` fills when it is first drawn, and again after each `Invalidate`.
    static TexturePtr Painted(glm::ivec2 size, Painter painter, TextureOptions options = {});
    /// One opaque white pixel.
    static const TexturePtr& White();

    glm::ivec2 Size() const { return _size; }
    float Aspect() const { return static_cast<float>(_size.x) / static_cast<float>(_size.y); }

    /// Copies `patch`, which has this texture's format, over a part of a `FromBitmap` texture.
    void Write(glm::ivec2 position, const Bitmap& patch);
    /// Changes the size of a target; its picture is lost.
    void Resize(glm::ivec2 size);
    void Invalidate() { _stale = true; }
    /// Stops repainting and keeps the last picture; for painters that are about to die.
    void Freeze() { _painter = nullptr; }

private:
    friend class GlDevice;
    friend class RenderDevice;

    glm::ivec2 _size{1};
    TextureOptions _options;
    Bitmap _bitmap;
    Source _source;
    Painter _painter;
    bool _stale = true;
    int _firstChangedRow = 0;
    int _endChangedRow = 0;
};
} // namespace veyrun::engine
