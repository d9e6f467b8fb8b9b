#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace veyrun::engine {

class Input;

enum class WindowMode { Fullscreen, Borderless, Windowed };

enum class Cursor { Arrow, Hand, Text, Move, Crosshair, Forbidden };

/// The surface the game is shown on and the source of its input.
class Window {
public:
    virtual ~Window() = default;

    /// Writes what happened since the last frame into `input`; false once the player asks to close the window.
    virtual bool PollEvents(Input& input) = 0;
    /// Shows the finished frame, then waits for the display's next refresh, where vsync does not, and for at least
    /// `shortestFrame` seconds since the last frame, unless input arrives first.
    virtual void Present(double shortestFrame) = 0;
    virtual bool IsMinimized() const = 0;

    /// In pixels, whatever the display's density.
    virtual glm::ivec2 Size() const = 0;
    virtual WindowMode Mode() const = 0;
    virtual void SetResolution(glm::ivec2 size, WindowMode mode) = 0;
    /// What the display offers, smallest first, each size once.
    virtual std::vector<glm::ivec2> Resolutions() const = 0;
    virtual void SetVSync(bool on) = 0;

    virtual void SetCursor(Cursor cursor) = 0;
    virtual void SetCursorVisible(bool visible) = 0;
    virtual void WarpCursor(glm::vec2 position) = 0;
    /// Turns typed text, and a phone's keyboard, on or off.
    virtual void SetTextEntry(bool on) = 0;
    virtual std::string ClipboardText() const = 0;
};

} // namespace veyrun::engine
