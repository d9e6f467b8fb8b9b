/*
 * Makes bitmaps and converts between the premultiplied pixels they hold and the straight alpha of
 * SDL's surfaces: `RasterizeSvg` multiplies on the way in, `SavePng` divides on the way out.
 */
#include "engine/render/bitmap.h"

#include <algorithm>
#include <memory>

#include <SDL2/SDL_image.h>

#include "base/log.h"

namespace veyrun::engine {
namespace {
using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
} // namespace

Bitmap Bitmap::Blank(glm::ivec2 size, PixelFormat format) {
    Bitmap bitmap{size, format, {}};
    // `resize` fills with zeros, which is what makes the bitmap transparent.
    bitmap.Pixels.resize(static_cast<std::size_t>(size.x) * size.y * bitmap.BytesPerPixel());
    return bitmap;
}

std::optional<Bitmap> RasterizeSvg(std::string_view svg, glm::ivec2 size) {
    SDL_RWops* stream = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!stream) return std::nullopt;
    const Surface surface(IMG_LoadSizedSVG_RW(stream, size.x, size.y), SDL_FreeSurface);
    // The loader leaves the stream open, so it is closed here, before the check, on success and
    // failure alike.
    SDL_RWclose(stream);
    if (!surface) return std::nullopt;

    Bitmap bitmap = Bitmap::Blank({surface->w, surface->h});
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                      SDL_PIXELFORMAT_RGBA32, bitmap.Pixels.data(), surface->w * 4);
    // Alpha itself is left alone. A channel of 200 at alpha 128 becomes 200 * 128 / 255 = 100.
    for (std::size_t i = 0; i < bitmap.Pixels.size(); i += 4)
        for (std::size_t channel = i; channel < i + 3; ++channel)
            bitmap.Pixels[channel] = static_cast<std::uint8_t>(bitmap.Pixels[channel] * bitmap.Pixels[i + 3] / 255);
    return bitmap;
}

bool SavePng(const Bitmap& bitmap, const std::filesystem::path& path) {
    std::vector<std::uint8_t> straight = bitmap.Pixels;
    // Pixels with alpha 0 are skipped, as there is nothing to divide by. Whole-number division
    // loses a little: 100 at alpha 128 comes back as 199, not 200. The cap covers channels that
    // exceed their alpha.
    for (std::size_t i = 0; i + 3 < straight.size(); i += 4)
        for (std::size_t channel = i; channel < i + 3 && straight[i + 3] > 0; ++channel)
            straight[channel] = static_cast<std::uint8_t>(std::min(255, straight[channel] * 255 / straight[i + 3]));

    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // The surface borrows the pixels of `straight`, which therefore has to outlive it.
    const Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(straight.data(), bitmap.Size.x, bitmap.Size.y, 32,
                                                             bitmap.Size.x * 4, SDL_PIXELFORMAT_RGBA32),
                          SDL_FreeSurface);
    if (surface && IMG_SavePNG(surface.get(), path.c_str()) == 0) return true;
    LogError("Cannot write the picture {}: {}", path.string(), SDL_GetError());
    return false;
}
} // namespace veyrun::engine
