/*
 * Gives a scoped enum bitwise operators by turning its values into their underlying integers,
 * combining those and casting back. The macro defines the operators as free functions in the
 * namespace where it is written, so that argument-dependent lookup finds them from elsewhere. It
 * names `ToBits` from the global namespace and so also works for enums outside veyrun. `HasAny`
 * and `HasAll` compare the integers directly and work without the macro.
 */
#pragma once

#include <type_traits>

/// Bit operations for an `enum class` of flags: write `VEYRUN_FLAGS(Name)` after it, at namespace scope.
#define VEYRUN_FLAGS(Enum)                                                                                             \
    constexpr Enum operator|(Enum a, Enum b) {                                                                         \
        return Enum(::veyrun::ToBits(a) | ::veyrun::ToBits(b));                                                        \
    }                                                                                                                  \
    constexpr Enum operator&(Enum a, Enum b) {                                                                         \
        return Enum(::veyrun::ToBits(a) & ::veyrun::ToBits(b));                                                        \
    }                                                                                                                  \
    constexpr Enum operator^(Enum a, Enum b) {                                                                         \
        return Enum(::veyrun::ToBits(a) ^ ::veyrun::ToBits(b));                                                        \
    }                                                                                                                  \
    constexpr Enum operator~(Enum a) {                                                                                 \
        return Enum(~::veyrun::ToBits(a));                                                                             \
    }                                                                                                                  \
    constexpr Enum& operator|=(Enum& a, Enum b) {                                                                      \
        return a = a | b;                                                                                              \
    }                                                                                                                  \
    constexpr Enum& operator&=(Enum& a, Enum b) {                                                                      \
        return a = a & b;                                                                                              \
    }                                                                                                                  \
    constexpr Enum& operator^=(Enum& a, Enum b) {                                                                      \
        return a = a ^ b;                                                                                              \
    }

namespace veyrun {

// Narrow types are promoted to int inside the operators, and the cast back to the enum cuts the
// result to size: with a uint8_t enum, ~0x01 is -2 as an int and becomes 0xFE. The result of `~`
// may thus hold bits that no enumerator names.
template <typename Enum>
constexpr std::underlying_type_t<Enum> ToBits(Enum value) {
    return static_cast<std::underlying_type_t<Enum>>(value);
}

// One shared bit is enough: 0b0110 and 0b0011 share 0b0010, so this is true. With no flags asked
// for it is false.
template <typename Enum>
constexpr bool HasAny(Enum set, Enum flags) {
    return (ToBits(set) & ToBits(flags)) != 0;
}

// Each bit of `flags` must be in `set`: 0b0110 and 0b0011 share only 0b0010, which is not 0b0011,
// so this is false. With no flags asked for it is true.
template <typename Enum>
constexpr bool HasAll(Enum set, Enum flags) {
    return (ToBits(set) & ToBits(flags)) == ToBits(flags);
}

} // namespace veyrun
