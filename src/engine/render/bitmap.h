#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace veyrun::engine {
enum class PixelFormat : std::uint8_t {
    Rgba, ///< Four bytes to a pixel, colour premultiplied by alpha.
    Alpha ///< One byte to a pixel; shaders read it from the red channel.
};

/// Pixels in memory, top row first.
struct Bitmap {
    glm::ivec2 Size{0};
    PixelFormat Format = PixelFormat::Rgba;
    std::vector<std::uint8_t> Pixels;

    /// A fully transparent bitmap.
    static Bitmap Blank(glm::ivec2 size, PixelFormat format = PixelFormat::Rgba);

    int BytesPerPixel() const { return Format == PixelFormat::Rgba ? 4 : 1; }
    std::uint8_t* At(int x, int y) { return Pixels.data() + (y * Size.x + x) * BytesPerPixel(); }
    const std::uint8_t* At(int x, int y) const { return Pixels.data() + (y * Size.x + x) * BytesPerPixel(); }
};

/// Draws SVG text as large as fits in `size`; a zero size means the document's own.
std::optional<Bitmap> RasterizeSvg(std::string_view svg, glm::ivec2 size = {});

/// Writes an RGBA bitmap, making its folder if need be. Logs the reason when it cannot.
bool SavePng(const Bitmap& bitmap, const std::filesystem::path& path);
} // namespace veyrun::engine
