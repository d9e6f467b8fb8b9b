/*
 * Opens the game's window with an OpenGL ES context through SDL and implements the Window
 * interface on it. OpenSystemWindow creates the object and calls Open, and the other methods need
 * that to have succeeded. PollEvents hands the waiting events to SdlEventReader, and Present swaps
 * the buffers and holds the pace of the frames. Sizes and cursor positions are in pixels at the
 * interface, while SDL counts window sizes and the mouse in points; Density converts between them.
 * Free functions at the end choose a first size, show an error and open a web page.
 */
#include "engine/window/sdl_window.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>

#include <SDL.h>

#include "base/log.h"
#include "engine/window/sdl_events.h"
#include "engine/window/x11/native_window.h"

namespace veyrun::engine {
namespace {

using namespace std::chrono_literals;

constexpr Uint32 Subsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
constexpr glm::ivec2 SmallestSize{640, 360};
// Kept from smallest to largest: DefaultWindowSize takes the last that fits, and the first is the
// fallback for a desktop of unknown size.
constexpr glm::ivec2 CommonSizes[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};
// In the order of the Cursor values, which SetCursor uses as indices.
constexpr std::array CursorShapes{SDL_SYSTEM_CURSOR_ARROW,   SDL_SYSTEM_CURSOR_HAND,      SDL_SYSTEM_CURSOR_IBEAM,
                                  SDL_SYSTEM_CURSOR_SIZEALL, SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_NO};

glm::ivec2 DesktopSize(int display) {
    SDL_DisplayMode mode{};
    return SDL_GetDesktopDisplayMode(display, &mode) == 0 ? glm::ivec2(mode.w, mode.h) : CommonSizes[0];
}

constexpr std::string_view NoContext = "Could not open a window with OpenGL ES 3.0";
// True only while Open creates the window and the context, so that the exit handler speaks up for
// no other exit.
bool openingContext = false;

/// With a broken graphics driver the X library ends the process itself, before SDL can report a failure.
void ExplainExitWhileOpening() {
    if (openingContext) LogError("{}: the graphics driver is missing or does not work", NoContext);
}

class SdlWindow final : public Window {
public:
    // Also runs after an Open that failed halfway, hence the tests. The context goes before its
    // window, and SDL's subsystems go last.
    ~SdlWindow() override {
        for (SDL_Cursor* cursor : _cursors)
            SDL_FreeCursor(cursor);
        if (_context) SDL_GL_DeleteContext(_context);
        if (_window) SDL_DestroyWindow(_window);
        if (_started) SDL_QuitSubSystem(Subsystems);
    }

    bool Open(const WindowOptions& options) {
        // Touches are read as finger events; without this hint SDL would report them as mouse
        // events too.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        _started = SDL_InitSubSystem(Subsystems) == 0;
        if (!_started) return Fail("No display is available");
        // Without a display SDL falls back to drawing offscreen, and the game would run unseen.
        if (SDL_GetCurrentVideoDriver() == std::string_view("offscreen") && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
            SDL_SetError("neither an X11 nor a Wayland session was found");
            return Fail("No display is available");
        }

        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
            SDL_GL_SetAttribute(channel, 8);
        const glm::ivec2 size =
            options.Size.x > 0 && options.Size.y > 0 ? options.Size : DefaultWindowSize(DesktopSize(0), options.Aspect);
        [[maybe_unused]] static const int registered = std::atexit(ExplainExitWhileOpening);
        openingContext = true;
        _window =
            SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                 (options.Hidden ? SDL_WINDOW_HIDDEN : 0));
        if (_window) _context = SDL_GL_CreateContext(_window);
        openingContext = false;
        if (!_context) return Fail(NoContext);

        SDL_SetWindowMinimumSize(_window, SmallestSize.x, SmallestSize.y);
        // SDL may start with text input on; it stays off until SetTextEntry asks for it.
        SDL_StopTextInput();
        SetVSync(true);
        // The size was asked for in points. On a display with two pixels to a point, 1280x720
        // gives 2560x1440 pixels, and SetResolution then asks for 640x360 points.
        if (options.Mode != WindowMode::Windowed || Size() != size) SetResolution(size, options.Mode);
        return true;
    }

    bool PollEvents(Input& input) override {
        bool open = true;
        for (SDL_Event event; SDL_PollEvent(&event);) {
            open = open && event.type != SDL_QUIT;
            _events.Read(event, Size(), Density(), input);
        }
        return open;
    }

    void Present(double shortestFrame) override {
        using Clock = std::chrono::steady_clock;
        // The time from here tells whether the swap waited: at 60 Hz more than about 4 ms, a
        // quarter of a refresh, counts as a wait.
        const Clock::time_point swapStart = Clock::now();
        if (!IsMinimized()) SDL_GL_SwapWindow(_window);
        SDL_DisplayMode mode{};
        SDL_GetCurrentDisplayMode(Display(), &mode);
        const auto refresh = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / (mode.refresh_rate > 0 ? mode.refresh_rate : 60)));
        // Some drivers accept vsync and never wait: a few swaps in a row that return at once say so, and then a
        // timer holds the pace to the display's.
        _swapsUnpaced = Clock::now() - swapStart > refresh / 4 ? 0 : std::min(_swapsUnpaced + 1, 3);
        const bool paced = _vsync && _swapsUnpaced < 3;
        // A minimized window runs at no more than 20 frames a second. Otherwise the timer fills up
        // the refresh, about 16.7 ms at 60 Hz, unless vsync is on and does the waiting; turning
        // vsync off therefore does not raise the rate above the display's.
        const Clock::duration full = IsMinimized() ? Clock::duration(50ms) : paced ? Clock::duration(0) : refresh;
        std::this_thread::sleep_until(_lastPresented + full);
        // A calm frame ends early when the player does something.
        const Clock::time_point calmEnd =
            _lastPresented + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(shortestFrame));
        for (auto left = calmEnd - Clock::now(); left > 1ms; left = calmEnd - Clock::now()) {
            const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
            // With a null event SDL leaves the event in the queue, where PollEvents finds it.
            if (SDL_WaitEventTimeout(nullptr, int(milliseconds)) == 1) break;
        }
        _lastPresented = Clock::now();
    }

    bool IsMinimized() const override { return SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED; }

    glm::ivec2 Size() const override {
        glm::ivec2 size;
        SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
        return size;
    }

    WindowMode Mode() const override { return _mode; }

    void SetResolution(glm::ivec2 size, WindowMode mode) override {
        size = glm::max(size, SmallestSize);
        // Full screen is left first, so that the size and the density below are those of a window.
        SDL_SetWindowFullscreen(_window, 0);
        // A window gets at most the desktop's size, taken as at least 1280x720: 3840x2160 on a
        // 1920x1080 desktop of density 1 gives a window of 1920x1080, while exclusive full screen
        // still looks for the size asked for.
        const glm::ivec2 points =
            glm::min(glm::ivec2(glm::vec2(size) / Density()), glm::max(DesktopSize(Display()), CommonSizes[0]));
        SDL_SetWindowSize(_window, points.x, points.y);
        SDL_SetWindowPosition(_window, SDL_WINDOWPOS_CENTERED_DISPLAY(Display()),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(Display()));
        _mode = mode;
        if (mode == WindowMode::Windowed) return;
        const SDL_DisplayMode wanted{0, size.x, size.y, 0, nullptr};
        SDL_DisplayMode closest{};
        // If one of these steps fails, or the mode is not exclusive full screen, the desktop's own
        // resolution is used.
        const bool exclusive = mode == WindowMode::Fullscreen &&
                               SDL_GetClosestDisplayMode(Display(), &wanted, &closest) &&
                               SDL_SetWindowDisplayMode(_window, &closest) == 0;
        if (SDL_SetWindowFullscreen(_window, exclusive ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            LogWarning("Could not fill the screen: {}", SDL_GetError());
        } else if (const std::optional<glm::ivec2> stayed = SizeThatStayed()) {
            LogWarning("Could not fill the screen: the window stayed {}x{}", stayed->x, stayed->y);
        } else {
            return;
        }
        // SDL's record of the size is the screen's by now; setting the window's own size again puts it right.
        SDL_SetWindowFullscreen(_window, 0);
        SDL_SetWindowSize(_window, points.x, points.y);
        _mode = WindowMode::Windowed;
    }

    std::vector<glm::ivec2> Resolutions() const override {
        std::vector<glm::ivec2> sizes{CommonSizes[0]};
        for (const glm::ivec2 size : CommonSizes)
            if (glm::all(glm::lessThanEqual(size, DesktopSize(Display())))) sizes.push_back(size);
        for (int i = 0; i < SDL_GetNumDisplayModes(Display()); ++i)
            if (SDL_DisplayMode mode{}; SDL_GetDisplayMode(Display(), i, &mode) == 0 && mode.h >= CommonSizes[0].y)
                sizes.emplace_back(mode.w, mode.h);
        // The same size may come up more than once, for instance at several refresh rates; sorting
        // brings the copies together, as std::unique removes only neighbours.
        std::ranges::sort(sizes, {}, [](glm::ivec2 size) { return std::pair(size.x, size.y); });
        sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
        return sizes;
    }

    void SetVSync(bool on) override {
        _vsync = on;
        SDL_GL_SetSwapInterval(on);
    }

    void SetCursor(Cursor cursor) override {
        // Made on first use and kept until the destructor; if SDL cannot make it, the present
        // cursor stays.
        SDL_Cursor*& made = _cursors[size_t(cursor)];
        if (!made) made = SDL_CreateSystemCursor(CursorShapes[size_t(cursor)]);
        if (made) SDL_SetCursor(made);
    }

    void SetCursorVisible(bool visible) override { SDL_ShowCursor(visible); }

    void WarpCursor(glm::vec2 position) override {
        const glm::ivec2 point = position / Density();
        SDL_WarpMouseInWindow(_window, point.x, point.y);
    }

    void SetTextEntry(bool on) override { on ? SDL_StartTextInput() : SDL_StopTextInput(); }

    std::string ClipboardText() const override {
        const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
        return text ? text.get() : "";
    }

private:
    // Call it right after the failure, since another SDL call may replace the error it logs.
    static bool Fail(std::string_view what) {
        LogError("{}: {}", what, SDL_GetError());
        return false;
    }

    int Display() const { return std::max(SDL_GetWindowDisplayIndex(_window), 0); }

    /// A window manager fills the screen a moment after it is asked to; without one nothing happens, though SDL
    /// reports the screen's size all the same. Gives the size that the window kept, if it never took the screen's.
    std::optional<glm::ivec2> SizeThatStayed() const {
        using Clock = std::chrono::steady_clock;
        SDL_DisplayMode screen{};
        if (SDL_GetCurrentDisplayMode(Display(), &screen) != 0) return std::nullopt;
        // Looks every 10 ms for about a second and blocks the caller meanwhile. No native size
        // means that there is nothing to compare, which counts as success.
        for (const Clock::time_point deadline = Clock::now() + 1s;; std::this_thread::sleep_for(10ms)) {
            const std::optional<glm::ivec2> native = NativeWindowSize(_window);
            if (!native || *native == glm::ivec2(screen.w, screen.h)) return std::nullopt;
            if (Clock::now() > deadline) return native;
        }
    }

    float Density() const {
        int width = 0;
        SDL_GetWindowSize(_window, &width, nullptr);
        return width > 0 ? float(Size().x) / float(width) : 1.0f;
    }

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    std::array<SDL_Cursor*, CursorShapes.size()> _cursors{};
    SdlEventReader _events;
    WindowMode _mode = WindowMode::Windowed;
    // When Present last finished; the next frame's waits are measured from here.
    std::chrono::steady_clock::time_point _lastPresented;
    bool _started = false;
    bool _vsync = true;
    int _swapsUnpaced = 0;
};

} // namespace

// With an aspect, gives the largest window of that shape in 90% of the desktop: for 1920x1080 and
// aspect 2 the room is 1728x972, the height min(972, 864) = 864 and the result 1728x864. Without
// one, gives the largest common size that is smaller than the desktop both ways, here 1600x900.
glm::ivec2 DefaultWindowSize(glm::ivec2 desktop, float aspect) {
    if (aspect > 0) {
        const glm::vec2 room = glm::vec2(desktop) * 0.9f;
        const float height = std::min(room.y, room.x / aspect);
        return glm::max(glm::ivec2(glm::round(glm::vec2(height * aspect, height))), SmallestSize);
    }
    glm::ivec2 best = CommonSizes[0];
    for (const glm::ivec2 size : CommonSizes)
        if (glm::all(glm::lessThan(size, desktop))) best = size;
    return best;
}

// Gives null when Open fails; the half-opened window is then closed by its destructor.
std::unique_ptr<Window> OpenSystemWindow(const WindowOptions& options) {
    auto window = std::make_unique<SdlWindow>();
    return window->Open(options) ? std::move(window) : nullptr;
}

void ShowErrorBox(const std::string& title, const std::string& message) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) != 0)
        LogWarning("The message could not be shown in a window: {}", SDL_GetError());
}

void OpenInBrowser(const std::string& url) {
    if (!url.starts_with("https://")) return LogError("Not a web address: {}", url);
    if (SDL_OpenURL(url.c_str()) != 0) LogError("Could not open {}: {}", url, SDL_GetError());
}

} // namespace veyrun::engine
