#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

/// Number parsing that ignores the locale, and arithmetic whose edge cases are defined.
namespace veyrun {

/// The whole text, blanks around it aside, as a decimal number with an optional sign. Nothing when it is malformed or
/// out of range.
std::optional<int> ParseInt(std::string_view text);
std::optional<uint32_t> ParseUInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

/// To the nearest integer, halves to the even one. Saturates; NaN gives 0.
int RoundToInt(float value);

constexpr int WrappingAdd(int a, int b) {
    return int(uint32_t(a) + uint32_t(b));
}
constexpr int WrappingSubtract(int a, int b) {
    return int(uint32_t(a) - uint32_t(b));
}
constexpr int WrappingMultiply(int a, int b) {
    return int(uint32_t(a) * uint32_t(b));
}

/// `b` must not be 0.
constexpr int WrappingDivide(int a, int b) {
    return b == -1 ? WrappingSubtract(0, a) : a / b;
}

constexpr bool IsOdd(int value) {
    return (value & 1) != 0;
}

/// Where `t` lies between `lower` and `higher`, clamped to [0, 1].
constexpr float Remap01(float lower, float higher, float t) {
    return std::clamp((t - lower) / (higher - lower), 0.0f, 1.0f);
}

} // namespace veyrun
