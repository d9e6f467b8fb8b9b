#pragma once

#include <memory>

#include "engine/animation/tween.h"
#include "engine/clock.h"
#include "engine/input/input.h"
#include "engine/scene/scene_tree.h"
#include "engine/tasks/task_scheduler.h"
#include "engine/window/window.h"

namespace veyrun::engine {

/// The frame loop and the services it drives. One exists at a time; the game gives it the real clock and window, a
/// test its own.
class Engine {
public:
    Engine(engine::Window& window, Clock& clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();

    engine::Window& Window;
    FrameTime Time;
    engine::Input Input;
    TaskScheduler Tasks;
    TweenRunner Tweens;

    Node& Root() { return _scene.Root(); }

    /// One frame: input, pointer events, updates, tasks, tweens, late updates, destruction, layout, drawing.
    void RunFrame();
    /// Runs frames until `Quit` is called or the window is closed.
    void Run();
    void Quit() { _quitting = true; }
    bool IsQuitting() const { return _quitting; }

private:
    void AdvanceTime();
    void FreeDestroyed();

    Clock& _clock;
    SceneTree _scene;
    bool _quitting = false;
};

} // namespace veyrun::engine
