#include "support/engine/test_graphics.h"

#include <memory>
#include <stdexcept>

#include <SDL.h>

#include "engine/render/gl_device.h"
#include "engine/window/sdl_window.h"

namespace veyrun::engine {

RenderDevice& TestGraphics() {
    // A hint gives way to the environment, so SDL_VIDEODRIVER=x11 runs the same tests on a display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    static const std::unique_ptr<Window> window = OpenSystemWindow({.Size = {640, 360}, .Hidden = true});
    if (!window) throw std::runtime_error("No graphics context for tests");
    static GlDevice device;
    return device;
}

std::filesystem::path PicturePath(std::string_view name) {
    return std::filesystem::canonical("/proc/self/exe").parent_path() / "pictures" / (std::string(name) + ".png");
}

} // namespace veyrun::engine
