#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veyrun {

/// An sRGB colour with straight alpha, each channel from 0 to 1.
struct Color {
    float R = 1;
    float G = 1;
    float B = 1;
    float A = 1;

    /// From 0xRRGGBB.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
        return {float(rgb >> 16 & 0xFF) / 255, float(rgb >> 8 & 0xFF) / 255, float(rgb & 0xFF) / 255, alpha};
    }

    /// From "#rgb", "#rrggbb" or "#rrggbbaa".
    static std::optional<Color> Parse(std::string_view text);

    /// "#rrggbb", followed by the alpha unless the colour is opaque.
    std::string ToHex() const;

    constexpr Color WithAlpha(float alpha) const { return {R, G, B, alpha}; }
    constexpr Color Scaled(float brightness) const { return {R * brightness, G * brightness, B * brightness, A}; }
    constexpr Color operator*(Color other) const { return {R * other.R, G * other.G, B * other.B, A * other.A}; }
    constexpr bool operator==(const Color&) const = default;
};

constexpr Color Lerp(Color from, Color to, float t) {
    return {from.R + (to.R - from.R) * t, from.G + (to.G - from.G) * t, from.B + (to.B - from.B) * t,
            from.A + (to.A - from.A) * t};
}

} // namespace veyrun
