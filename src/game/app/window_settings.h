#pragma once

#include "engine/window/sdl_window.h"

/// The window's size and mode, which belong to the machine and so are kept in the preference store.
namespace veyrun {

/// A phone's window has a phone's shape, and no size of its own to keep.
engine::WindowOptions StoredWindowOptions(bool phone = false);

/// Applies both at once, and keeps them for the next start.
void SetWindowSettings(glm::ivec2 size, engine::WindowMode mode);

/// Once the window is open: a stored mode that the display refused is not asked for at the next start.
void ForgetRefusedWindowMode(engine::WindowMode asked);

} // namespace veyrun
