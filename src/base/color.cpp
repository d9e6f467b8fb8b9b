/*
 * Converts colours to and from hex text: parsing gives nothing unless `#` is followed by exactly
 * 3, 6 or 8 hex digits, and writing clamps each channel and rounds it to the nearest byte.
 */
#include "base/color.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace veyrun {

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.starts_with('#')) return std::nullopt;
    text.remove_prefix(1);
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    switch (text.size()) {
    // Doubles each digit: `#fa3` reads as 0xFA3 and becomes 0xFF0000 | 0xAA00 | 0x33, which is
    // 0xFFAA33.
    case 3: return Hex((value & 0xF00) * 0x1100 | (value & 0xF0) * 0x110 | (value & 0xF) * 0x11);
    case 6: return Hex(value);
    case 8: return Hex(value >> 8, float(value & 0xFF) / 255);
    default: return std::nullopt;
    }
}

std::string Color::ToHex() const {
    const auto byte = [](float channel) { return int(std::clamp(channel, 0.0f, 1.0f) * 255 + 0.5f); };
    std::string text = fmt::format("#{:02x}{:02x}{:02x}", byte(R), byte(G), byte(B));
    if (byte(A) != 255) text += fmt::format("{:02x}", byte(A));
    return text;
}

} // namespace veyrun
