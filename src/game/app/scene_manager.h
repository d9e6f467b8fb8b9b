#pragma once

#include "engine/scene/handle.h"
#include "engine/scene/node.h"

#include <functional>

namespace veyrun {

class LoadingScreen;

/// Holds the one scene that is playing, and hides every change of it behind the loading screen.
class CustomSceneManager final : public engine::Node {
public:
    using Builder = std::function<void(engine::Node& scene)>;

    /// The least time for which the loading screen stays, in real seconds.
    static constexpr float MinimumLoadTime = 0.6f;

    CustomSceneManager();

    /// Destroys the present scene now and has `build` fill the new one a little later. Ignored during another change.
    void ChangeScene(std::string_view name, Builder build);

    /// The same, but the loading screen stays until `EndSceneTransition`.
    void BeginSceneChange(std::string_view name, Builder build);
    void EndSceneTransition();

    bool InTransition() const { return _inTransition; }
    /// Null between two scenes.
    engine::Node* CurrentScene() const { return _currentScene.Get(); }
    bool IsIn(std::string_view name) const { return !_inTransition && _currentScene && _currentScene->Name == name; }

    /// Called when the old scene is gone, and after the error line when the new one could not be built.
    std::function<void()> OnSceneUnloaded;
    std::function<void(std::string_view name)> OnSceneFailed;

private:
    engine::Task Change(std::string name, Builder build);

    LoadingScreen& _loadingScreen;
    engine::Handle<engine::Node> _currentScene;
    /// When the loading screen last appeared, in real seconds; 0, the start of the process, before the first change.
    double _loadTimeStart = 0;
    bool _inTransition = false;
};

} // namespace veyrun
