#pragma once

#include "engine/animation/tween.h"
#include "engine/audio/audio.h"
#include "engine/canvas/canvas.h"
#include "engine/clock.h"
#include "engine/input/input.h"
#include "engine/preferences.h"
#include "engine/scene/scene_tree.h"
#include "engine/tasks/task_scheduler.h"
#include "engine/text/text_services.h"
#include "engine/window/window.h"

namespace veyrun::engine {

/// The frame loop and the services it drives. One exists at a time; the game gives it the real window, clock and
/// render device, a test its own.
class Engine {
public:
    Engine(engine::Window& window, Clock& clock, RenderDevice& device);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();

    engine::Window& Window;
    RenderDevice& Device;
    FrameTime Time;
    engine::Input Input;
    engine::Audio Audio;
    TaskScheduler Tasks;
    TweenRunner Tweens;
    engine::Canvas Canvas;
    TextServices Text;
    engine::Preferences Preferences;

    Node& Root() { return _scene.Root(); }

    /// One frame: input, pointer events, updates, tasks, tweens, late updates, destruction, layout, drawing.
    void RunFrame();
    /// Runs frames until `Quit` is called or the window is closed.
    void Run();
    /// Draws the present frame into the device's current target.
    void Draw(RenderDevice& device);
    void Quit() { _quitting = true; }
    /// Asks for this frame to be followed at the display's full rate: something moves that is not merely ambient.
    void KeepLively() { _lively = true; }

    /// The frame rate of screens where only ambient motion plays: figures breathing, drifting particles, pulsing glows.
    static constexpr double CalmFrameRate = 24;
    /// How long the full rate lasts after the player's last input, for the looks that follow it.
    static constexpr double LivelySeconds = 0.75;

private:
    void AdvanceTime();
    void FreeDestroyed();

    Clock& _clock;
    SceneTree _scene;
    bool _quitting = false;
    bool _lively = true;
    double _lastInput = 0;
};

} // namespace veyrun::engine
