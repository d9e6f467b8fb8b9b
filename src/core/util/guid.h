#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace veyrun {

/// A random identifier in its binary order, in which the first three groups are little-endian.
using Guid = std::array<uint8_t, 16>;

Guid NewGuid();

/// The five hyphenated groups, in lower case.
std::string GuidToString(const Guid& guid);

} // namespace veyrun
