#include "engine/engine.h"

#include <algorithm>
#include <stdexcept>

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

Engine::Engine(engine::Window& window, Clock& clock) : Window(window), _clock(clock) {
    if (current) throw std::logic_error("An engine is already running");
    current = this;
}

Engine::~Engine() {
    Root().DestroyChildren();
    Root().StopTasks();
    FreeDestroyed();
    Tweens = {};
    current = nullptr;
}

void Engine::RunFrame() {
    AdvanceTime();
    Input.BeginFrame();
    if (!Window.PollEvents(Input)) Quit();
    _scene.Update();
    Tasks.Update();
    Tweens.Update();
    _scene.LateUpdate();
    FreeDestroyed();
    Window.Present();
}

void Engine::Run() {
    while (!_quitting)
        RunFrame();
}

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
