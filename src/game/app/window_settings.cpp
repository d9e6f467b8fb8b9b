/*
 * Turns the stored preferences into window options for the start, and writes size and mode back
 * when they change. The size is stored as asked, the mode as the window reports it, and the
 * numbers are checked when read, not when written.
 */
#include "game/app/window_settings.h"

#include "engine/engine.h"

namespace veyrun {

using namespace engine;

WindowOptions StoredWindowOptions(bool phone) {
    constexpr int Smallest = 320;
    constexpr int Largest = 16384;
    constexpr float PhoneAspect = 20.0f / 9;
    const Preferences preferences;
    WindowOptions options{.Title = "Veyrun"};
    if (phone) {
        options.Aspect = PhoneAspect;
        return options;
    }
    const glm::ivec2 size(preferences.GetInt("ResX"), preferences.GetInt("ResY"));
    // Both sides must lie within 320 to 16384: 1920 by 1080 is taken, while 1920 by 200 leaves the
    // default size.
    if (std::min(size.x, size.y) >= Smallest && std::max(size.x, size.y) <= Largest) options.Size = size;
    const auto mode = WindowMode(preferences.GetInt("ScreenMode", int(options.Mode)));
    // The cast above accepts any number, so one that names neither mode keeps the default.
    if (mode == WindowMode::Fullscreen || mode == WindowMode::Borderless) options.Mode = mode;
    return options;
}

void SetWindowSettings(glm::ivec2 size, WindowMode mode) {
    Engine& engine = Engine::Get();
    engine.Window.SetResolution(size, mode);
    // A mode that the display refused falls back to a window, and that is what the next start opens.
    engine.Preferences.SetInt("ResX", size.x);
    engine.Preferences.SetInt("ResY", size.y);
    engine.Preferences.SetInt("ScreenMode", int(engine.Window.Mode()));
}

void ForgetRefusedWindowMode(WindowMode asked) {
    Engine& engine = Engine::Get();
    if (engine.Window.Mode() != asked) engine.Preferences.SetInt("ScreenMode", int(engine.Window.Mode()));
}

} // namespace veyrun
