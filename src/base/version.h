#pragma once

#include <string_view>

namespace veyrun {

/// The version that the build was configured with, such as "1.0.0".
std::string_view ApplicationVersion();

} // namespace veyrun
