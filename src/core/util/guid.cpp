/*
 * Makes random identifiers and prints them; the text reverses the bytes of the first three groups,
 * as these are stored little-endian.
 */
#include "core/util/guid.h"

#include "base/random.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <span>

namespace veyrun {

Guid NewGuid() {
    Guid guid;
    for (uint8_t& byte : guid)
        byte = uint8_t(FreshSeed());
    // The bits that mark it as a random one.
    guid[7] = (guid[7] & 0x0F) | 0x40;
    // Keeps the low six bits, so 0xFF becomes 0xBF.
    guid[8] = (guid[8] & 0x3F) | 0x80;
    return guid;
}

std::string GuidToString(const Guid& guid) {
    const auto group = [&](size_t first, size_t size) {
        Guid bytes = guid;
        const auto digits = std::span(bytes).subspan(first, size);
        // Groups starting at bytes 0, 4 and 6 are reversed.
        if (first < 8) std::ranges::reverse(digits);
        return fmt::format("{:02x}", fmt::join(digits, ""));
    };
    return fmt::format("{}-{}-{}-{}-{}", group(0, 4), group(4, 2), group(6, 2), group(8, 2), group(10, 6));
}

} // namespace veyrun
