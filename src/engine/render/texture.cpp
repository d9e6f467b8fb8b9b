/*
 * Builds all kinds of texture on `Target`, adding pixels, a source or a painter, and records
 * changes as marks for the device to act on: a stale flag and a range of rows.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cassert>

#include <glm/common.hpp>

namespace veyrun::engine {
TexturePtr Texture::FromBitmap(Bitmap bitmap, TextureOptions options) {
    TexturePtr texture = Target(bitmap.Size, options);
    texture->_bitmap = std::move(bitmap);
    return texture;
}

TexturePtr Texture::Deferred(glm::ivec2 size, Source source, TextureOptions options) {
    TexturePtr texture = Target(size, options);
    texture->_source = std::move(source);
    return texture;
}

TexturePtr Texture::Target(glm::ivec2 size, TextureOptions options) {
    auto texture = std::make_shared<Texture>();
    // At least one pixel each way, so `Aspect` never divides by zero.
    texture->_size = glm::max(size, 1);
    texture->_options = options;
    return texture;
}

TexturePtr Texture::Painted(glm::ivec2 size, Painter painter, TextureOptions options) {
    TexturePtr texture = Target(size, options);
    texture->_painter = std::move(painter);
    return texture;
}

const TexturePtr& Texture::White() {
    static const TexturePtr white = FromBitmap({{1, 1}, PixelFormat::Rgba, {255, 255, 255, 255}});
    return white;
}

void Texture::Write(glm::ivec2 position, const Bitmap& patch) {
    const glm::ivec2 end = position + patch.Size;
    assert(patch.Format == _bitmap.Format && end.x <= _bitmap.Size.x && end.y <= _bitmap.Size.y);
    for (int y = 0; y < patch.Size.y; ++y)
        std::copy_n(patch.At(0, y), patch.Size.x * patch.BytesPerPixel(), _bitmap.At(position.x, position.y + y));
    // Equal ends mean that no row has changed. The range covers everything between patches: rows 2
    // to 4 and then 10 to 12 give 2 to 12, end excluded.
    _firstChangedRow = _firstChangedRow == _endChangedRow ? position.y : std::min(_firstChangedRow, position.y);
    _endChangedRow = std::max(_endChangedRow, end.y);
}

void Texture::Resize(glm::ivec2 size) {
    size = glm::max(size, 1);
    // `Camera::Paint` calls this at each painting with effects, so an unchanged size must keep the
    // device's twin.
    if (size == _size) return;
    _size = size;
    _stale = true;
    DeviceTwin.reset();
}
} // namespace veyrun::engine
