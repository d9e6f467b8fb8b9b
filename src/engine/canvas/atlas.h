#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/canvas/rect.h"
#include "engine/render/texture.h"
#include "engine/text/fonts.h"

namespace veyrun::engine {

/// One coverage texture that holds every glyph and icon at the pixel size it is shown in, and a solid patch for plain
/// shapes, so that a whole screen can be one draw.
class Atlas {
public:
    struct Entry {
        Rect Uv;
        /// Where the picture lies relative to the pen, in pixels; empty when there is nothing to draw.
        Rect Bounds;
    };

    Atlas();

    const Entry& Glyph(const GlyphRequest& request);
    const Entry& Icon(std::string_view name, int size);
    glm::vec2 SolidUv() const;
    const TexturePtr& Pixels();

    /// Whether something did not fit; `Clear` makes room again.
    bool HasOverflowed() const { return _overflowed; }
    void Clear();

private:
    Entry Insert(const Bitmap& bitmap, glm::ivec2 offset);

    struct Shelf {
        int Top, Height, Used;
    };

    TexturePtr _texture;
    std::vector<Shelf> _shelves;
    std::unordered_map<uint64_t, Entry> _glyphs;
    std::map<std::string, std::map<int, Entry>, std::less<>> _icons;
    bool _overflowed = false;
};

} // namespace veyrun::engine
