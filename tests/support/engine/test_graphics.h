#pragma once

#include <filesystem>
#include <string_view>

#include "engine/render/render_device.h"

namespace veyrun::engine {

/// The one real render device of the test process, opened on first use without showing a window. Throws when the
/// machine cannot give one.
RenderDevice& TestGraphics();

/// Where a test leaves a picture to be looked at: "pictures/<name>.png" in the build folder.
std::filesystem::path PicturePath(std::string_view name);

} // namespace veyrun::engine
