#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The gzip streams that save files are.
namespace veyrun::Gzip {

std::string Compress(std::string_view bytes);

/// Nothing unless the stream is whole, its checksum holds and its content is of a size that a save could have.
std::optional<std::string> Decompress(std::string_view stream);

} // namespace veyrun::Gzip
