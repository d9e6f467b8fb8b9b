#pragma once

#include <optional>

#include <glm/vec2.hpp>

struct SDL_Window;

/// What the X server itself says of a window. SDL keeps its own record of a window's size, which a request to fill
/// the screen changes at once, whether or not a window manager is there to carry it out.
namespace veyrun::engine {

/// The window's size in pixels as the server has it, after every request sent so far; none where the window is not an
/// X one.
std::optional<glm::ivec2> NativeWindowSize(SDL_Window* window);

} // namespace veyrun::engine
