#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/clock.h"
#include "engine/input/input.h"
#include "engine/window/window.h"

namespace veyrun::engine {

/// A clock on which every frame takes the same time.
class SteppedClock final : public Clock {
public:
    double FrameSeconds = 1.0 / 60.0;

    double Tick() override { return FrameSeconds; }
};

/// A window that exists only as its state, and whose input is queued by a test.
class ScriptedWindow final : public Window {
public:
    explicit ScriptedWindow(glm::ivec2 size) : Pixels(size) {}

    glm::ivec2 Pixels;
    WindowMode CurrentMode = WindowMode::Windowed;
    /// A mode that this display cannot give, which leaves a window as the system's does.
    std::optional<WindowMode> RefusedMode;
    bool VSync = true;
    Cursor CursorShape = Cursor::Arrow;
    bool CursorVisible = true;
    bool TextEntry = false;
    bool CloseRequested = false;
    std::string Clipboard;
    /// The sizes of the display's modes, as a display lists them: a size once for each refresh rate it has.
    std::vector<glm::ivec2> DisplayModes{{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};
    /// What the engine asked of the last frame: 0 for the display's full rate, else the least seconds it should last.
    double ShortestFrame = 0;

    /// Happens at the start of the next frame.
    void Queue(std::function<void(Input&)> event) { _events.push_back(std::move(event)); }

    bool PollEvents(Input& input) override {
        for (const auto& event : std::exchange(_events, {}))
            event(input);
        return !CloseRequested;
    }
    void Present(double shortestFrame) override { ShortestFrame = shortestFrame; }
    bool IsMinimized() const override { return false; }
    glm::ivec2 Size() const override { return Pixels; }
    WindowMode Mode() const override { return CurrentMode; }
    void SetResolution(glm::ivec2 size, WindowMode mode) override {
        Pixels = size;
        CurrentMode = mode == RefusedMode ? WindowMode::Windowed : mode;
    }
    std::vector<glm::ivec2> Resolutions() const override { return DisplayModes; }
    void SetVSync(bool on) override { VSync = on; }
    void SetCursor(Cursor cursor) override { CursorShape = cursor; }
    void SetCursorVisible(bool visible) override { CursorVisible = visible; }
    void WarpCursor(glm::vec2 position) override {
        Queue([position](Input& input) { input.MoveMouse(position); });
    }
    void SetTextEntry(bool on) override { TextEntry = on; }
    std::string ClipboardText() const override { return Clipboard; }

private:
    std::vector<std::function<void(Input&)>> _events;
};

} // namespace veyrun::engine
