/*
 * Joins saved progress, scene changes and battles. The constructor loads the profile and both
 * runs, applies the settings and hooks into the scene manager; from then on the moves between
 * scenes go through that manager, which is handed the steps that load and start a scene. A battle
 * begins by passing this object to its context as host, and the overrides near the end are what
 * the host offers it. The runs live in GameState and are shared with the rest of the game, so a
 * move that may be refused has to be checked before they are changed.
 */
#include "game/app/game.h"

#include "core/ai/ai_runner.h"
#include "core/battle/battle_state.h"
#include "core/commands/setup/battle_context.h"
#include "core/data/localization.h"
#include "core/data/static_data.h"
#include "core/editor/level_editor_manager.h"
#include "core/platform/platform_layer.h"
#include "core/run/game_state.h"
#include "core/run/rules/run_flow.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"
#include "core/util/guid.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/devtools/dev_console.h"
#include "game/menus/ending_cinematic_screen.h"
#include "game/menus/profile/achievement_popup.h"
#include "game/menus/save_notices.h"
#include "game/presentation/pictures.h"
#include "game/presentation/scene_components.h"
#include "game/presentation/sfx_manager.h"
#include "game/ui/font_settings.h"
#include "game/ui/theme.h"

namespace veyrun {
namespace {

// Presses needed, and the longest gap in seconds between two of them. Presses at 0, 4, 8, 12 and
// 16 s turn the mode on; a gap of 6 s makes the next press the first again.
constexpr int DebugKeyPresses = 5;
constexpr double DebugKeyPatience = 5;
/// How long a closing game goes on trying to write progress that could not be written.
constexpr double QuitSaveSeconds = 10;

// Set for the lifetime of the one Game. Instance() dereferences it without a test, so it may be
// called only between construction and destruction.
Game* instance = nullptr;

/// Runs on whichever thread logged.
void CopyFirstErrorToMoveLog(LogKind kind, std::string_view message) {
    if (!IsFailure(kind) || !BattleState::AnyDisplayed()) return;
    const char* marker = kind == LogKind::Error ? "Error" : kind == LogKind::Assert ? "Assert" : "Exception";
    // The marker is used twice: a failed assert gives "AssertStart", the message indented by one
    // space, an empty line and "AssertEnd".
    BattleState::DEBUG_MoveLog.AddFirstError(fmt::format("{0}Start\n {1}\n\n{0}End", marker, message));
}

// Needs a loaded profile, so the constructor calls it after loading; it has to run again whenever
// the profile is replaced, as in ClearPlayerProfile.
void ApplyProfileSettings() {
    const PlayerProfile& profile = PlayerProfile::Current();
    SFXManager::ApplyVolumeValues(profile.SoundSettings);
    Localization::SetLanguage(profile.Settings.Language);
    RestoreTextScales();
    ApplyFontSettings();
}

// The AI thread is stopped first, so that it is not at work when the battle context is cleared.
// This runs after every scene, not just battles, and again in the destructor, so it must bear
// having nothing to end.
void LeaveBattle() {
    AIRunner::StopThread();
    BattleContext::ClearCurrent();
}

/// The editor's test battles are played with a stand-in for the player's profile.
void EndTestPlay() {
    PlayerProfile::SetStandIn(std::nullopt);
}

} // namespace

// Members are initialised in the order the class declares them, so ScenesManager exists before the
// notices get a condition that reads it. The condition holds only with a scene open, outside the
// intro and between transitions.
Game::Game()
    : ScenesManager(Add<CustomSceneManager>("Scenes")), SessionId(GuidToString(NewGuid())),
      _logCapture(CopyFirstErrorToMoveLog), _saveNotices(Add<SaveNotices>("SaveNotices", [this] {
          return ScenesManager.CurrentScene() && !ScenesManager.InTransition() && !ScenesManager.IsIn(SceneName::Intro);
      })) {
    // Set before the rest, so that what is built below can already call Instance().
    instance = this;
    PlatformLayer::Init();
    RegisterGamePictures();
    theme::Install();
    PlayerProfile::Real() = SaveGameSystem::LoadPlayerProfile();
    GameState::NormalRun = SaveGameSystem::LoadGameNormalRun();
    GameState::TutorialRun = SaveGameSystem::LoadTutorialRun();
    ApplyProfileSettings();
    Add<DevConsole>("Console", *this);
    auto& canvasCamera = Add<engine::OrthographicCamera>("CanvasCamera");
    engine::Canvas& canvas = engine::Engine::Get().Canvas;
    canvasCamera.AddComponent<CameraFollowUI>(canvas);
    canvas.Camera = canvasCamera;

    auto& popup = Add<AchievementPopup>("AchievementPopup");
    // This callback is static and captures both this node and the popup, so the destructor has to
    // clear it.
    PlayerProfile::OnAchievementCompleted = [this, &popup](AchievementId achievement) {
        if (DebugMode) popup.Show(achievement);
    };
    ScenesManager.OnSceneUnloaded = LeaveBattle;
    // A scene that fails falls back to the main menu. The menu itself is left out, since its
    // failure would ask for it again without end.
    ScenesManager.OnSceneFailed = [this](std::string_view name) {
        if (name != SceneName::MainMenu) ReturnToMainMenu();
    };
}

// Saves are flushed while the platform layer is still up. This flush also serves when an exception
// ends the game, as SaveBeforeQuitting is not reached then.
Game::~Game() {
    LeaveBattle();
    SaveGameSystem::Flush();
    PlatformLayer::Shutdown();
    PlayerProfile::OnAchievementCompleted = nullptr;
    instance = nullptr;
}

Game& Game::Instance() {
    return *instance;
}

std::string Game::PlayerId() {
    engine::Preferences& preferences = engine::Engine::Get().Preferences;
    if (!preferences.Has("PlayerId")) preferences.SetString("PlayerId", GuidToString(NewGuid()));
    return preferences.GetString("PlayerId");
}

std::string Game::RunId() {
    return GameState::CurrentRun ? GuidToString(GameState::CurrentRun->RunId) : "";
}

void Game::Update() {
    CountDebugKey();
    PlatformLayer::Update();
    SaveGameSystem::Update(engine::Time().RealNow);
}

void Game::CountDebugKey() {
    const double now = engine::Time().RealNow;
    // Tested before the key is read, so that a late press starts a new count and does not add to
    // an old one.
    if (now - _lastDebugKeyPress > DebugKeyPatience) _debugKeyPresses = 0;
    if (!engine::GetInput().Keys.WasPressed(engine::Key::F12)) return;
    _lastDebugKeyPress = now;
    if (++_debugKeyPresses >= DebugKeyPresses) DebugMode = true;
}

void Game::PS5GameIntentActivityStarted() {
    // Cleared first, or a later MoveToIntro would be sent back here.
    GameIntentActivityStart = false;
    const PlayerProfile& profile = PlayerProfile::Current();
    // A new player has no run to enter, and must not be left without a scene.
    if (profile.PS5Activity != 1 || (!profile.TutorialCompleted && !GameState::TutorialRun)) {
        // Any scene past the intro is left open, so the request does not throw the player out of
        // it.
        if (!ScenesManager.CurrentScene() || ScenesManager.IsIn(SceneName::Intro)) ReturnToMainMenu();
    } else if (GameState::NormalRun) {
        ContinueRoguelikeRun(GameState::NormalRun);
    } else if (profile.TutorialCompleted) {
        StartNewRoguelikeRun();
    } else {
        // Never null here: the tutorial is not completed, and the first condition has already
        // turned away such a profile without a tutorial run.
        ContinueRoguelikeRun(GameState::TutorialRun);
    }
}

void Game::MoveToIntro() {
    if (GameIntentActivityStart) return PS5GameIntentActivityStarted();
    ScenesManager.ChangeScene(SceneName::Intro, LoadIntro);
}

void Game::ReturnToMainMenu() {
    const auto load = [](Node& scene) {
        EndTestPlay();
        LoadMainMenu(scene);
    };
    ScenesManager.ChangeScene(SceneName::MainMenu, load, [](Node& scene) {
        ShowMainMenu(scene);
        SFXManager::PostEvent("Play_Menu");
    });
}

// New runs, continued runs and returns from battle share this path and differ only in `entry`.
// `then` may be empty; it runs last, after StartRunScene.
void Game::MoveToRunScene(RunSceneEntry entry, std::function<void()> then) {
    ScenesManager.ChangeScene(SceneName::RoguelikeMap, LoadRunScene, [entry, then = std::move(then)](Node& scene) {
        SFXManager::PostEvent("Play_Worldmap");
        StartRunScene(scene, entry);
        if (then) then();
    });
}

void Game::StartNewRoguelikeRun() {
    MoveToRunScene(RunSceneEntry::StartNew);
}

void Game::ContinueRoguelikeRun(std::shared_ptr<RoguelikeRunState> run) {
    // The scene manager would ignore the move during a transition, but the resources and the
    // current run would already have been switched. `run` must not be null, as the next line
    // dereferences it.
    if (ScenesManager.InTransition()) return;
    if (!HasAllLevels(*run)) return LogError("The saved run needs a level of a mod that is not loaded");
    RunResourceManager.BeginNewRun(run->Inventory);
    // `run` is this function's own pointer, so moving it leaves NormalRun or TutorialRun set. It
    // is empty afterwards, which is why the inventory is read before.
    GameState::CurrentRun = std::move(run);
    MoveToRunScene(RunSceneEntry::ContinueFromMainMenu);
}

void Game::MoveToTutorialMenuNew() {
    // Tested before StartTutorialRun, which would otherwise begin the tutorial afresh although the
    // move is then refused.
    if (ScenesManager.InTransition()) return;
    StartTutorialRun();
    ContinueRoguelikeRun(GameState::TutorialRun);
}

void Game::CompleteTutorialGame() {
    if (GameState::NormalRun)
        ReturnToMainMenu();
    else
        StartNewRoguelikeRun();
}

void Game::ReturnToLevelEditor(std::string_view levelId) {
    if (!_editor) _editor = std::make_unique<LevelEditor::LevelEditorManager>();
    // The level that a test battle was played on is still the one in the editor, with its tools and names; loading
    // it back would lose both.
    const bool back = levelId == LevelEditor::LevelEditorManager::TestLevelId;
    // The id is copied into a string, because the text behind the view may be gone by the time the
    // scene loads.
    const auto load = [this, id = back ? "" : std::string(levelId)](Node& scene) {
        EndTestPlay();
        LoadLevelEditor(scene, *_editor, id);
    };
    ScenesManager.ChangeScene(SceneName::LevelEditor, load, [](Node&) { SFXManager::PostEvent("Stop_Music_All"); });
}

void Game::BeginBattle(BattleContext& context, std::function<void()> onStarted) {
    // During a transition the battle is dropped and `onStarted` is never called.
    if (!ScenesManager.InTransition()) context.Begin(*this, std::move(onStarted));
}

void Game::SaveBeforeQuitting(engine::Engine& engine) {
    if (SaveGameSystem::Flush()) return;
    _saveNotices.ShowQuitting();
    LogWarning("Progress is not saved yet; trying again before closing");
    const double start = engine.Time.RealNow;
    // Frames keep running so that the notice stays on screen, but a save is tried only once per
    // CheckInterval. The flush above counts as the first try, so the next one waits a full
    // interval.
    for (double lastTry = start; engine.Time.RealNow - start < QuitSaveSeconds;) {
        engine.RunFrame();
        if (engine.Time.RealNow - lastTry < SaveGameSystem::CheckInterval) continue;
        lastTry = engine.Time.RealNow;
        if (SaveGameSystem::Flush()) return LogInfo("Progress saved before closing");
    }
    LogError("Progress could not be saved before closing");
}

void Game::ClearPlayerProfile() {
    PlayerProfile::Real() = PlayerProfile::CreateDefault();
    KeepTextScales();
    SaveGameSystem::SavePlayerProfile();
    SaveGameSystem::DeleteTutorialRun();
    SaveGameSystem::DeleteSavedRun();
    SaveGameSystem::DeleteStartOfChapter();
    // The runs are dropped from memory as well as from disk, since one left here could still be
    // continued.
    GameState::CurrentRun = GameState::NormalRun = GameState::TutorialRun = nullptr;
    // With no battle displayed and no normal run, GetAchievementProgress reads the new profile's
    // counters.
    BattleState::SetDisplayedState(nullptr);
    ApplyProfileSettings();
}

void Game::OnBattleStart(bool isVuzo) {
    SFXManager::OnBattleStart(isVuzo);
}

// `onLoaded` is called without a test, so it must hold a function.
void Game::ChangeToBattleScene(std::function<void()> onLoaded) {
    // The battle is built in the active scene, behind the loading screen, which the battle takes away once it has
    // begun.
    ScenesManager.BeginSceneChange(SceneName::RoguelikeBattle, {},
                                   [onLoaded = std::move(onLoaded)](Node&) { onLoaded(); });
}

// Needs an open scene, which ChangeToBattleScene provides. Assets are preloaded before
// OpenBattleScene is given them, and `onReady` comes last, when the playback exists and the music
// has been started.
void Game::PrepareScene(BattleContext& context, std::function<void(BattlePlayback&)> onReady) {
    Node& scene = *ScenesManager.CurrentScene();
    auto& resources = scene.AddComponent<BattleResourceManager>();
    resources.PreloadAssets(*context.InitLevelData);
    // Null for a battle outside a run, even if a current run exists; that battle then leaves the
    // run's inventory alone and gets the default music.
    const RoguelikeRunState* run = context.IsRoguelike() ? GameState::CurrentRun.get() : nullptr;
    if (run) RunResourceManager.UpdateInventory(run->Inventory);

    BattlePlayback& playback = OpenBattleScene(scene, context, resources);
    if (PlayEndingInBattles) {
        auto& hub = scene.GetInChildren<BattleScenePresenter>()->UI;
        auto& ending = hub.Add<EndingCinematicScreen>("EndingCinematic", Fill());
        ending.DEBUG_PlayOnEnable = true;
        ending.SetActive(true);
    }
    // The node's type is asked for only when the index is not negative, as there is no current
    // node to look up otherwise.
    const bool isBoss = run && run->Map.CurrentNodeIdx >= 0 && run->Map.CurrentNodeType() == MapNodeType::Boss;
    SFXManager::StartMusic(run ? context.BattleDescriptor.World->Music : "Play_Music_Chapter1", isBoss);
    if (context.BattleDescriptor.IsFinalBoss) SFXManager::PostEvent("Play_Music_FinalBoss");
    onReady(playback);
}

void Game::ReturnToRoguelikeMap(std::function<void()> onReturned) {
    MoveToRunScene(RunSceneEntry::AfterBattle, std::move(onReturned));
}

void Game::TutorialBeforeStart(const TutorialSetup& tutorial, BattleDescriptor& descriptor) {
    TutorialHooks::BeforeStart(tutorial, descriptor);
}

void Game::TutorialPrepareScene(const TutorialSetup& tutorial) {
    TutorialHooks::PrepareScene(tutorial, *ScenesManager.CurrentScene());
}

void Game::TutorialPostVictory(const TutorialSetup& tutorial, RoguelikeRunState& run) {
    TutorialHooks::PostVictory(tutorial, run);
}

AchievementProgress GetAchievementProgress(AchievementId achievement) {
    const PlayerProfile& profile = PlayerProfile::Current();
    const auto& counters = StaticData::Load().Achievements.Counters;
    const auto counter = std::ranges::find(counters, achievement, &AchievementCounter::Achievement);
    if (counter == counters.end()) return {};

    // A counter's place in the static list is also its index in the battle's, the run's and the
    // profile's counters: the third entry reads element 2 of each. Reordering the list would
    // attach saved counts to other achievements.
    const auto index = size_t(counter - counters.begin());
    const auto& battle = BattleState::DisplayedState();
    const int value = battle                 ? battle->AchievementCounters[index]
                      : GameState::NormalRun ? GameState::NormalRun->AchievementCounters[index]
                                             : profile.AchievementCounters[index];
    // Completion comes from the profile whatever supplied the count, so an achievement completed
    // earlier can show 3 of 10 in a new run and still be completed.
    return {profile.CompletedAchievements.Contains(achievement), value, counter->Goal};
}

} // namespace veyrun
