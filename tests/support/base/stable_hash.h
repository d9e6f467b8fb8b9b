#pragma once

#include <cstdint>
#include <string_view>

/// A hash of text that is the same on every machine and in every build, for signatures and seeds.
namespace veyrun {

/// FNV-1a, which unlike `std::hash` is the same everywhere; for signatures.
constexpr std::uint64_t StableHash(std::string_view text) {
    std::uint64_t hash = 0xCBF29CE484222325;
    for (const char byte : text)
        hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001B3;
    return hash;
}

} // namespace veyrun
