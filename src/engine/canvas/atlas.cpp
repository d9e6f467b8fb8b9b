/*
 * Packs glyphs and icons into one square texture, in rows called shelves. A lookup rasterizes a
 * picture on first request and remembers its place, so later ones cost a map search. Returned
 * references hold until Clear, which forgets all places and the texture together.
 */
#include "engine/canvas/atlas.h"

#include <algorithm>

#include "engine/assets/textures.h"

namespace veyrun::engine {
namespace {

constexpr int Side = 2048;
constexpr int SolidSide = 4;

} // namespace

Atlas::Atlas() {
    Clear();
}

void Atlas::Clear() {
    _texture = nullptr;
    // The first shelf is the solid patch, marked full so that no picture lands on it. It also
    // means there is always a last shelf to build below.
    _shelves = {{0, SolidSide, Side}};
    _glyphs.clear();
    _icons.clear();
    _overflowed = false;
}

const TexturePtr& Atlas::Pixels() {
    if (!_texture) {
        Bitmap blank = Bitmap::Blank({Side, Side}, PixelFormat::Alpha);
        for (int y = 0; y < SolidSide; ++y)
            std::fill_n(blank.At(0, y), SolidSide, uint8_t(255));
        _texture = Texture::FromBitmap(std::move(blank));
    }
    return _texture;
}

glm::vec2 Atlas::SolidUv() const {
    // The middle of the patch, where filtering meets solid texels alone.
    return glm::vec2(SolidSide / 2.0f / Side);
}

const Atlas::Entry& Atlas::Glyph(const GlyphRequest& request) {
    const auto [place, isNew] = _glyphs.try_emplace(request.Key());
    if (isNew) {
        const GlyphBitmap glyph = RasterizeGlyph(request);
        place->second = Insert(glyph.Coverage, glyph.Offset);
    }
    return place->second;
}

const Atlas::Entry& Atlas::Icon(std::string_view name, int size) {
    auto sizes = _icons.find(name);
    if (sizes == _icons.end()) sizes = _icons.try_emplace(std::string(name)).first;
    const auto [place, isNew] = sizes->second.try_emplace(size);
    if (!isNew) return place->second;
    // A missing icon stays in the map as an empty entry and is not tried again until Clear.
    if (const std::optional<Bitmap> icon = RasterizeIcon(name, size)) place->second = Insert(*icon, {});
    return place->second;
}

Atlas::Entry Atlas::Insert(const Bitmap& bitmap, glm::ivec2 offset) {
    if (bitmap.Pixels.empty()) return {};
    // The blank border lets the picture be filtered right to its edge.
    const glm::ivec2 room = bitmap.Size + 2;
    // Accepts slightly taller shelves but not wasteful ones: a room of 30 fits shelves from 30 to
    // 48 high.
    auto shelf = std::ranges::find_if(_shelves, [&](const Shelf& s) {
        return s.Height >= room.y && s.Height <= room.y * 4 / 3 + 8 && s.Used + room.x <= Side;
    });
    if (shelf == _shelves.end()) {
        // Heights round up to a multiple of 8, so 21 becomes 24 and similar sizes can share a
        // shelf.
        const Shelf next{_shelves.back().Top + _shelves.back().Height, (room.y + 7) / 8 * 8, 0};
        if (next.Top + next.Height > Side || room.x > Side) {
            _overflowed = true;
            return {};
        }
        shelf = _shelves.insert(shelf, next);
    }
    const glm::ivec2 corner(shelf->Used, shelf->Top);
    shelf->Used += room.x;
    Pixels()->Write(corner + 1, bitmap);
    // Both rectangles include the border, hence the offset less 1, which leaves the picture itself
    // at its offset.
    return {{glm::vec2(corner) / float(Side), glm::vec2(corner + room) / float(Side)},
            {glm::vec2(offset - 1), glm::vec2(offset - 1 + room)}};
}

} // namespace veyrun::engine
