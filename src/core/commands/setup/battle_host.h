#pragma once

/// What entering and leaving a battle needs of the application: scenes, music and the tutorial's lessons.

#include <functional>
#include <string_view>

namespace veyrun {

class BattleContext;
struct BattleDescriptor;
struct BattlePlayback;
struct RoguelikeRunState;
struct TutorialSetup;

/// An operation with a callback may take any number of frames, or call back at once.
class IBattleHost {
public:
    virtual ~IBattleHost() = default;

    /// Chooses the hero's battle music.
    virtual void OnBattleStart(bool isVuzo) = 0;
    /// Changes to the battle scene behind the loading screen, which stays up.
    virtual void ChangeToBattleScene(std::function<void()> onLoaded) = 0;
    /// Loads the assets of the battle, which is displayed by now, and builds its views. The scene owns the playback
    /// and updates it every frame.
    virtual void PrepareScene(BattleContext& context, std::function<void(BattlePlayback&)> onReady) = 0;
    /// Hides the loading screen.
    virtual void EndSceneTransition() = 0;

    /// Changes to the run's scene and opens the screen that is due, then calls back.
    virtual void ReturnToRoguelikeMap(std::function<void()> onReturned) = 0;
    virtual void ReturnToMainMenu() = 0;
    virtual void ReturnToLevelEditor(std::string_view levelId) = 0;

    // The hooks of a tutorial battle's lesson.
    virtual void TutorialBeforeStart(const TutorialSetup& tutorial, BattleDescriptor& descriptor) = 0;
    /// Makes the lesson the active one and lets it prepare the scene.
    virtual void TutorialPrepareScene(const TutorialSetup& tutorial) = 0;
    virtual void TutorialPostVictory(const TutorialSetup& tutorial, RoguelikeRunState& run) = 0;
};

} // namespace veyrun
