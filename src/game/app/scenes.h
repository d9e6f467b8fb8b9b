#pragma once

#include <string_view>

/// The ways into the game's scenes. Each is defined in its scene's own folder. A scene is loaded under the empty node
/// that `Game` hands it while the loading screen is up and the node is still switched off, so loading builds and
/// starts nothing; what shows or sounds starts once the scene is active.
namespace veyrun {

namespace engine {
class Node;
}

class BattleContext;
class BattleResourceManager;
struct BattleDescriptor;
struct BattlePlayback;
struct RoguelikeRunState;
struct TutorialSetup;
namespace LevelEditor {
class LevelEditorManager;
}

namespace SceneName {
inline constexpr std::string_view Intro = "IntroScene";
inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr std::string_view RoguelikeMap = "RoguelikeMap";
inline constexpr std::string_view RoguelikeBattle = "RoguelikeBattle";
inline constexpr std::string_view LevelEditor = "LevelEditor";
} // namespace SceneName

enum class RunSceneEntry { StartNew, ContinueFromMainMenu, AfterBattle };

/// The intro plays by itself once its scene is active.
void LoadIntro(engine::Node& scene);
void LoadMainMenu(engine::Node& scene);
void ShowMainMenu(engine::Node& scene);
void LoadRunScene(engine::Node& scene);
void StartRunScene(engine::Node& scene, RunSceneEntry entry);
/// Has the open run scene choose its screen again, after the run was changed from outside.
void ContinueRunScene(engine::Node& scene);
/// For the displayed battle. The scene owns the playback and updates it every frame.
BattlePlayback& OpenBattleScene(engine::Node& scene, BattleContext& context, BattleResourceManager& resources);
/// With the editor's level as it was left, or with the level of that id.
void LoadLevelEditor(engine::Node& scene, LevelEditor::LevelEditorManager& editor, std::string_view levelId);

/// The moments at which a tutorial battle's lesson steps in.
namespace TutorialHooks {
void BeforeStart(const TutorialSetup& tutorial, BattleDescriptor& descriptor);
void PrepareScene(const TutorialSetup& tutorial, engine::Node& battleScene);
void PostVictory(const TutorialSetup& tutorial, RoguelikeRunState& run);
} // namespace TutorialHooks

} // namespace veyrun
