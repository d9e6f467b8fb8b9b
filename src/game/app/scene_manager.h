#pragma once

#include "engine/scene/handle.h"
#include "engine/scene/node.h"

#include <functional>

namespace veyrun {

class LoadingScreen;

/// Holds the one scene that is playing, and hides every change of it behind the loading screen.
class CustomSceneManager final : public engine::Node {
public:
    /// Fills the new scene while it is still switched off: it is built, but it neither runs, is drawn nor sounds.
    using Loader = std::function<void(engine::Node& scene)>;
    /// Starts the new scene once it is active: its first screen and its music.
    using Starter = std::function<void(engine::Node& scene)>;

    /// The least time for which the loading screen stays, in real seconds.
    static constexpr float MinimumLoadTime = 0.6f;

    CustomSceneManager();

    /// Destroys the present scene now and loads the new one behind the loading screen; it is activated once it is
    /// loaded and the loading screen has stayed its least time, and `start` runs a frame later. Ignored during another
    /// change.
    void ChangeScene(std::string_view name, Loader load, Starter start = {});

    /// The same, but the loading screen stays until `EndSceneTransition`.
    void BeginSceneChange(std::string_view name, Loader load, Starter start);
    void EndSceneTransition();

    bool InTransition() const { return _inTransition; }
    /// Null between two scenes.
    engine::Node* CurrentScene() const { return _currentScene.Get(); }
    bool IsIn(std::string_view name) const { return !_inTransition && _currentScene && _currentScene->Name == name; }

    /// Called when the old scene is gone, and after the error line when the new one could not be built.
    std::function<void()> OnSceneUnloaded;
    std::function<void(std::string_view name)> OnSceneFailed;

private:
    engine::Task Change(std::string name, Loader load, Starter start);
    /// Runs one step of opening a scene; on a failure it logs it, ends the change and says so.
    bool TryOpen(std::string_view name, engine::Node& scene, const std::function<void(engine::Node&)>& step);

    LoadingScreen& _loadingScreen;
    engine::Handle<engine::Node> _currentScene;
    /// When the loading screen last appeared, in real seconds; 0, the start of the process, before the first change.
    double _loadTimeStart = 0;
    bool _inTransition = false;
};

} // namespace veyrun
