/*
 * Parses numbers with std::from_chars through one shared template, and rounds floats to int.
 */
#include "base/numbers.h"

#include "base/strings.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace veyrun {
namespace {

template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    text = Trim(text);
    // from_chars refuses a leading plus, so it is dropped here; "+-5" keeps its plus and fails.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

std::optional<int> ParseInt(std::string_view text) {
    return ParseWhole<int>(text);
}
std::optional<uint32_t> ParseUInt(std::string_view text) {
    return ParseWhole<uint32_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    const auto value = ParseWhole<float>(text);
    // from_chars also accepts "inf" and "nan".
    return value && std::isfinite(*value) ? value : std::nullopt;
}

int RoundToInt(float value) {
    using Limits = std::numeric_limits<int>;
    if (std::isnan(value)) return 0;
    // Clamped as double, which holds both int limits exactly; as a float, 2147483647 would become
    // 2147483648, which no int can hold.
    return int(std::clamp<double>(std::nearbyint(value), Limits::min(), Limits::max()));
}

} // namespace veyrun
