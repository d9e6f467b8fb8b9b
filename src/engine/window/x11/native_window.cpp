/*
 * Asks the X server for a window's size through the handles that SDL exposes.
 */
#include "engine/window/x11/native_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace veyrun::engine {

std::optional<glm::ivec2> NativeWindowSize(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before it fills in the rest, so it must be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    XSync(info.info.x11.display, False);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return std::nullopt;
    return glm::ivec2(attributes.width, attributes.height);
}

} // namespace veyrun::engine
