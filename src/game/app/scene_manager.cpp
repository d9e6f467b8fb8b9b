#include "game/app/scene_manager.h"

#include "base/log.h"
#include "engine/animation/tween.h"
#include "engine/assets/assets.h"
#include "engine/canvas/box.h"
#include "engine/canvas/image.h"
#include "game/presentation/sfx_manager.h"

namespace veyrun {

using namespace engine;

/// The game's emblem breathing in the dark. It comes at once, since the old scene is gone, and fades away.
class LoadingScreen final : public Box {
public:
    LoadingScreen()
        : Box(Gradient::Radial(Color::Hex(0x1c2f37), Color::Hex(0x0c1418))),
          _emblem(Add<Image>("Emblem", At(Anchor::Center).Sized(160), "picture:app/emblem")) {
        Layer = AboveEverything;
        BlocksPointer = true;
    }

    void Show() {
        _shownAt = Time().RealNow;
        Interactive = true;
        Opacity = 1;
        SetActive(true);
    }

    void Hide() { Interactive = false; }

private:
    static constexpr int AboveEverything = 1000;
    static constexpr float FadeSeconds = 0.25f;

    void Update() override {
        const auto age = float(Time().RealNow - _shownAt);
        _emblem.Opacity = std::min(1.0f, age / FadeSeconds) * (0.85f + 0.15f * std::cos(4 * age));
        if (!Interactive) Opacity = std::max(0.0f, Opacity - Time().RealDelta / FadeSeconds);
        if (Opacity == 0) SetActive(false);
    }

    Image& _emblem;
    double _shownAt = 0;
};

CustomSceneManager::CustomSceneManager() : _loadingScreen(Add<LoadingScreen>("LoadingScreen")) {
    _loadingScreen.PlaceAt(Fill());
    _loadingScreen.SetActive(false);
}

void CustomSceneManager::ChangeScene(std::string_view name, Loader load, Starter start) {
    BeginSceneChange(name, std::move(load), [this, start = std::move(start)](Node& scene) {
        // Ended first, so that a scene may move straight on to another.
        EndSceneTransition();
        if (start) start(scene);
    });
}

void CustomSceneManager::BeginSceneChange(std::string_view name, Loader load, Starter start) {
    if (!std::exchange(_inTransition, true)) Run(Change(std::string(name), std::move(load), std::move(start)));
}

void CustomSceneManager::EndSceneTransition() {
    SFXManager::SetState("GameState", "Play");
    _loadingScreen.Hide();
    _inTransition = false;
}

Task CustomSceneManager::Change(std::string name, Loader load, Starter start) {
    SFXManager::SetState("GameState", "Fade");
    KillAllTweens();
    if (_currentScene) {
        _loadingScreen.Show();
        _loadTimeStart = Time().RealNow;
        _currentScene->Destroy();
        co_await NextFrame();
        if (OnSceneUnloaded) OnSceneUnloaded();
        ReleaseUnusedAssets();
    }
    // The new scene is loaded switched off, under the loading screen, and its loading counts towards the least
    // time: a scene that takes longer than that is activated as soon as it is loaded. The first scene has no loading
    // screen before it, so its least time counts from the start of the process.
    const Handle<Node> loaded(&Add(name));
    loaded->SetActive(false);
    if (load && !TryOpen(name, *loaded, load)) co_return;
    while (Time().RealNow - _loadTimeStart < MinimumLoadTime)
        co_await NextFrame();
    if (!loaded) co_return;

    // The battle's speed setting must not carry over into the menus and the map.
    Time().Scale = 1;
    loaded->SetActive(true);
    // The old music stops once the new scene is active; the move that asked for it then starts its own.
    for (const char* stop : {"Stop_Worldmap", "Stop_Battle", "Stop_Menu", "Stop_atmospheres_wind_leaves"})
        SFXManager::PostEvent(stop);
    // The new scene has a frame of its own under the loading screen, in which its nodes start, before the move that
    // asked for it shows its first screen and starts its music.
    co_await NextFrame();
    if (!loaded) co_return;
    _currentScene = loaded;
    LogInfo("Opened {}", name);
    if (start) TryOpen(name, *loaded, start);
}

bool CustomSceneManager::TryOpen(std::string_view name, Node& scene, const std::function<void(Node&)>& step) {
    try {
        step(scene);
        return true;
    } catch (const std::exception& failure) {
        LogError("Cannot open the scene {}: {}", name, failure.what());
        // It stays the present scene, though it may be switched off, so that the change that follows takes it away
        // behind the loading screen.
        _currentScene = scene;
        EndSceneTransition();
        if (OnSceneFailed) OnSceneFailed(name);
        return false;
    }
}

} // namespace veyrun
