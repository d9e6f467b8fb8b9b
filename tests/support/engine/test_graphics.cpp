#include "support/engine/test_graphics.h"

#include <memory>
#include <stdexcept>

#include <SDL.h>

#include "engine/render/gl_device.h"
#include "engine/window/sdl_window.h"

/// Read by the leak checker: the software driver holds on to its last frame in ways that the checker cannot follow.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libLLVM\n";
}

namespace veyrun::engine {

RenderDevice& TestGraphics() {
    // A hint gives way to the environment, so SDL_VIDEODRIVER=x11 runs the same tests on a display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Never closed: unloading the graphics driver would make the leak checker report the driver's own tables.
    static const Window* const window = OpenSystemWindow({.Size = {640, 360}, .Hidden = true}).release();
    if (!window) throw std::runtime_error("No graphics context for tests");
    static RenderDevice& device = *std::make_unique<GlDevice>().release();
    return device;
}

std::filesystem::path PicturePath(std::string_view name) {
    return std::filesystem::canonical("/proc/self/exe").parent_path() / "pictures" / (std::string(name) + ".png");
}

} // namespace veyrun::engine
