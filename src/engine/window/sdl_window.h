#pragma once

#include <memory>
#include <string>

#include "engine/window/window.h"

namespace veyrun::engine {

struct WindowOptions {
    std::string Title;
    /// Zero picks a size that suits the display.
    glm::ivec2 Size{0};
    /// Width over height of the size that is picked; by default that of a common window.
    float Aspect = 0;
    WindowMode Mode = WindowMode::Windowed;
    bool Hidden = false;
};

/// Opens the system window with an OpenGL ES 3.0 context, current on this thread for as long as it lives. It also asks
/// to close on SIGINT and SIGTERM. When there is no display or no such context, logs why and returns null.
std::unique_ptr<Window> OpenSystemWindow(const WindowOptions& options);
/// The largest common size that leaves some of the desktop free; of another shape, the largest that leaves a tenth.
glm::ivec2 DefaultWindowSize(glm::ivec2 desktop, float aspect);

/// Shows a fault that keeps the program from going on in a window of its own, and waits until it is closed. Where no
/// window can be shown, as without a display, it only logs that it could not.
void ShowErrorBox(const std::string& title, const std::string& message);

/// Asks the system to show a web page. Logs why when it cannot, or the address is not an https one.
void OpenInBrowser(const std::string& url);

} // namespace veyrun::engine
