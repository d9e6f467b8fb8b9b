/*
 * Drives the game one frame at a time and shares one engine, which `Time` and `GetInput` reach
 * through `Engine::Get`. Each frame moves the clocks, gathers input, lets scene, tasks and tweens
 * act on it, frees what was destroyed, then lays out and draws what is left. The constructor
 * claims the shared pointer and the destructor gives it up, so engines may follow one another but
 * not overlap.
 */
#include "engine/engine.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/render/render_device.h"

namespace veyrun::engine {
namespace {

/// After a stall, animations lose the time instead of jumping.
constexpr double LongestFrame = 0.25;

Engine* current = nullptr;

} // namespace

FrameTime& Time() {
    return Engine::Get().Time;
}

Input& GetInput() {
    return Engine::Get().Input;
}

Engine& Engine::Get() {
    if (!current) throw std::logic_error("No engine is running");
    return *current;
}

Engine::Engine(engine::Window& window, Clock& clock, RenderDevice& device)
    : Window(window), Device(device), _clock(clock) {
    if (current) throw std::logic_error("An engine is already running");
    current = this;
    Canvas.Resize(Window.Size());
}

// `current` is cleared last, so `Engine::Get` still works for code that runs while nodes and tasks
// are freed.
Engine::~Engine() {
    Root().DestroyChildren();
    Root().StopTasks();
    FreeDestroyed();
    Tweens = {};
    current = nullptr;
}

void Engine::RunFrame() {
    AdvanceTime();
    // Has to come before `PollEvents`, since it empties what the new events fill.
    Input.BeginFrame();
    if (!Window.PollEvents(Input)) Quit();
    // Escape that ends typing must not also close the screen.
    if (Canvas.KeyboardFocus) Input.Keys.Consume(Key::Escape);
    Canvas.Resize(Window.Size());
    Canvas.RoutePointer(Input.Pointer, Window);
    if (Input.IsBusy()) _lastInput = Time.RealNow;
    _scene.Update();
    Tasks.Update();
    if (Tweens.Update()) KeepLively();
    _scene.LateUpdate();
    FreeDestroyed();
    Canvas.LayOut(Root());
    if (Device.Draws() && !Window.IsMinimized()) {
        Device.SetWindowTarget(Window.Size());
        Draw(Device);
    }
    // The exchange resets the flag, so whatever keeps moving has to call `KeepLively` again each
    // frame.
    const bool lively = std::exchange(_lively, false) || Time.RealNow - _lastInput < LivelySeconds;
    Window.Present(lively ? 0 : 1 / CalmFrameRate);
}

void Engine::Draw(RenderDevice& device) {
    device.Clear({0.0f, 0.0f, 0.0f, 1.0f});
    Canvas.Draw(device);
}

void Engine::Run() {
    while (!_quitting)
        RunFrame();
}

// `RealNow` alone takes the whole of a stall: after 2 s at scale 0.5 it gains 2, while `RealDelta`
// is 0.25 and `Now` gains 0.125.
void Engine::AdvanceTime() {
    const double elapsed = _clock.Tick();
    ++Time.Frame;
    Time.RealNow += elapsed;
    Time.RealDelta = static_cast<float>(std::min(elapsed, LongestFrame));
    Time.Delta = Time.RealDelta * Time.Scale;
    Time.Now += Time.Delta;
}

void Engine::FreeDestroyed() {
    // Tasks go first: their locals may still refer to the nodes.
    Tasks.FreeEnded();
    while (_scene.HoldsDestroyed()) {
        _scene.FreeDestroyed();
        Tasks.FreeEnded();
    }
}

} // namespace veyrun::engine
