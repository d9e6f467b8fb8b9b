#pragma once

#include "base/log.h"
#include "core/commands/setup/battle_host.h"
#include "game/app/resources.h"
#include "game/app/scene_manager.h"
#include "game/app/scenes.h"

namespace veyrun::engine {
class Engine;
}

namespace veyrun {

namespace LevelEditor {
class LevelEditorManager;
}

/// The application: it loads the player's progress, writes it back, and moves between the scenes. A move that is
/// asked for during another does nothing.
class SaveNotices;

class Game final : public engine::Node, public IBattleHost {
public:
    /// The database must be installed. No scene is open until the first move.
    Game();
    /// Writes the saves that are still queued.
    ~Game() override;

    static Game& Instance();

    CustomSceneManager& ScenesManager;
    RoguelikeRunResourceManager RunResourceManager;
    /// Opens the developer console to use: set from the start by `--console` or `--editor`, or by pressing F12 five
    /// times in a row. A player's game keeps the console out of reach otherwise, since it can change a run or wipe a
    /// profile.
    bool DebugMode = false;
    /// Set by `--ending`: every battle scene opens with the ending playing over it.
    bool PlayEndingInBattles = false;
    /// A console asks to enter the game through one of its activities. No desktop or phone does.
    bool GameIntentActivityStart = false;

    /// What a report names its sender by: this start of the game, this installation, and the current run if any.
    const std::string SessionId;
    static std::string PlayerId();
    static std::string RunId();

    void MoveToIntro();
    /// Answers `GameIntentActivityStart`: straight into a run if the profile has the activity, else to the menu.
    void PS5GameIntentActivityStarted();
    void ReturnToMainMenu() override;
    /// Opens the choice of hero and guide.
    void StartNewRoguelikeRun();
    /// Refuses, with an error line, a run that needs a mod that is not loaded.
    void ContinueRoguelikeRun(std::shared_ptr<RoguelikeRunState> run);
    /// Starts the tutorial afresh.
    void MoveToTutorialMenuNew();
    /// Where the tutorial leads: to a first run, or to the menu if one is under way.
    void CompleteTutorialGame();
    /// The editor keeps its level, tools and selection from one visit to the next, through test battles and the
    /// main menu, until the game closes. An id other than that of the test level is loaded into it.
    void ReturnToLevelEditor(std::string_view levelId) override;
    /// Null until the editor is first opened.
    LevelEditor::LevelEditorManager* EditorSession() const { return _editor.get(); }
    void BeginBattle(BattleContext& context, std::function<void()> onStarted = {});

    /// A new profile, and no runs.
    void ClearPlayerProfile();

    /// After the window has closed: while progress cannot be written, says so and keeps trying for a while, running
    /// frames of `engine`, before the game ends. A save on disk is never removed meanwhile.
    void SaveBeforeQuitting(engine::Engine& engine);

private:
    void Update() override;
    void CountDebugKey();
    void MoveToRunScene(RunSceneEntry entry, std::function<void()> then = {});

    void OnBattleStart(bool isVuzo) override;
    void ChangeToBattleScene(std::function<void()> onLoaded) override;
    void PrepareScene(BattleContext& context, std::function<void(BattlePlayback&)> onReady) override;
    void EndSceneTransition() override { ScenesManager.EndSceneTransition(); }
    void ReturnToRoguelikeMap(std::function<void()> onReturned) override;
    void TutorialBeforeStart(const TutorialSetup& tutorial, BattleDescriptor& descriptor) override;
    void TutorialPrepareScene(const TutorialSetup& tutorial) override;
    void TutorialPostVictory(const TutorialSetup& tutorial, RoguelikeRunState& run) override;

    LogSubscription _logCapture;
    SaveNotices& _saveNotices;
    std::unique_ptr<LevelEditor::LevelEditorManager> _editor;
    int _debugKeyPresses = 0;
    double _lastDebugKeyPress = 0;
};

struct AchievementProgress {
    /// Only ever true for an achievement that has a counter.
    bool Completed = false;
    int Current = 0;
    int Goal = 0;
};

/// From the counters of the displayed battle, else of the normal run, else of the profile.
AchievementProgress GetAchievementProgress(AchievementId achievement);

} // namespace veyrun
