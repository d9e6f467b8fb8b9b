/*
 * Follows scene changes from the request through the loading screen to activation, and checks what
 * each one releases, resets and plays. ChangeScene takes a name, a function that fills the new
 * scene while it is switched off, and one that runs after it is activated. Time, audio, the
 * displayed battle and the asset cache are shared by the whole process, so leftovers of an old
 * scene show up there. The later tests cover run assets, the intro, quitting, error logging, the
 * canvas camera and the debug key.
 */
#include "core/battle/battle_state.h"
#include "core/run/game_state.h"
#include "core/run/rules/run_flow.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"
#include "engine/canvas/box.h"
#include "engine/render/model/model.h"
#include "engine/render/world/effect.h"
#include "game/app/resources.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/presentation/effects/vfx_manager.h"
#include "game/presentation/scene_components.h"
#include "game/presentation/stage/stage.h"
#include "support/base/log_capture.h"
#include "support/game/open_battle.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using engine::Node;

TEST(SceneChanges, AChangeHidesBehindTheLoadingScreenAndIgnoresOthers) {
    GameDriver game;
    CustomSceneManager& scenes = game.Game().ScenesManager;
    // The scale of 4 is a leftover planted on purpose: the change to Second must bring it back to
    // 1.
    scenes.ChangeScene("First", {}, [](Node&) { engine::Time().Scale = 4; });
    // The first change has nothing to hide, and its least time counts from the start.
    game.Step();
    EXPECT_FALSE(scenes.CurrentScene() || game.IsVisible("LoadingScreen"));
    game.WaitForScene("First");
    EXPECT_GE(engine::Time().RealNow, CustomSceneManager::MinimumLoadTime);
    const engine::Handle first(scenes.CurrentScene());

    scenes.ChangeScene("Second", {});
    // Refused because Second is still on its way. Its load function would fail the test if it ever
    // ran.
    scenes.ChangeScene("Third", [](Node&) { ADD_FAILURE(); });
    // Halfway through the least time the old scene is already destroyed, which empties the handle,
    // and the new one is not open yet.
    game.Wait(CustomSceneManager::MinimumLoadTime / 2);
    EXPECT_TRUE(!first && game.IsVisible("LoadingScreen"));
    EXPECT_EQ(game.Engine.Audio.State("GameState"), "Fade");
    game.WaitForScene("Second");
    EXPECT_EQ(game.Engine.Audio.State("GameState"), "Play");
    EXPECT_EQ(engine::Time().Scale, 1);
}

// Counts the frames in which it is updated. A scene that is switched off gets none, so the count
// tells how long the new scene has really been running.
class UpdateCounter final : public Node {
public:
    int Updates = 0;

private:
    void Update() override { ++Updates; }
};

TEST(SceneChanges, TheNewSceneLoadsSwitchedOffAndIsActivatedOnceItIsLoadedAndTheLeastTimeIsOver) {
    GameDriver game;
    CustomSceneManager& scenes = game.Game().ScenesManager;
    scenes.ChangeScene("First", {});
    game.WaitForScene("First");
    // The wait is the longer of the build and the least time, not their sum. A build of 0 seconds
    // is held back to MinimumLoadTime, while a slow one uses that time up while it builds.
    for (const double loadSeconds : {0.0, 5.0}) {
        const double start = engine::Time().RealNow;
        double activated = 0;
        UpdateCounter* counter = nullptr;
        const auto load = [&](Node& scene) {
            EXPECT_FALSE(scene.IsActiveInTree());
            counter = &scene.Add<UpdateCounter>("Counter");
            // A long build holds up the frame it is made in.
            engine::Time().RealNow += loadSeconds;
        };
        scenes.ChangeScene("Next", load, [&](Node& scene) {
            activated = engine::Time().RealNow;
            EXPECT_TRUE(scene.IsActiveInTree());
            // Not a frame of its own ran while it waited, and one has since it was activated, still hidden.
            EXPECT_EQ(counter->Updates, 1);
            EXPECT_TRUE(game.IsVisible("LoadingScreen"));
        });
        game.WaitForScene("Next");
        const double least = std::max<double>(loadSeconds, CustomSceneManager::MinimumLoadTime);
        EXPECT_NEAR(activated - start, least, 0.05) << loadSeconds;
        EXPECT_GT(counter->Updates, 0) << loadSeconds;
    }
}

TEST(SceneChanges, EveryMoveStopsTheOldMusicOnceTheSceneIsActiveAndThenStartsItsOwn) {
    GameDriver game;
    game.Game().ScenesManager.ChangeScene("Blank", {});
    game.WaitForScene("Blank");
    std::vector<std::string> heard;
    std::vector<uint64_t> frames;
    // Hooked up only after Blank is open, so the sounds of that first change are not recorded.
    // Each event is stored with its frame number at the same index.
    game.Engine.Audio.OnEvent = [&](std::string_view event) {
        heard.emplace_back(event);
        frames.push_back(engine::Time().Frame);
    };
    const std::vector<std::string> stops{"Stop_Worldmap", "Stop_Battle", "Stop_Menu", "Stop_atmospheres_wind_leaves"};
    const std::pair<std::function<void()>, std::string_view> moves[] = {
        {[&game] { game.Game().ReturnToMainMenu(); }, "Play_Menu"},
        {[&game] { game.Game().StartNewRoguelikeRun(); }, "Play_Worldmap"},
        {[&game] { game.Game().ReturnToLevelEditor({}); }, "Stop_Music_All"},
        {[&game] { game.Game().ReturnToMainMenu(); }, "Play_Menu"}};
    for (const auto& [move, music] : moves) {
        heard.clear();
        frames.clear();
        move();
        game.Wait(CustomSceneManager::MinimumLoadTime / 2);
        // Loaded, and not a sound from it yet.
        EXPECT_THAT(heard, testing::IsEmpty()) << music;
        ASSERT_TRUE(game.WaitUntil([&] { return !game.Game().ScenesManager.InTransition(); })) << music;
        // Five events are the least that the checks below index: the four stops at 0 to 3 and the
        // move's own music at 4.
        ASSERT_GT(heard.size(), stops.size()) << music;
        EXPECT_EQ(std::vector(heard.begin(), heard.begin() + 4), stops) << music;
        EXPECT_EQ(heard[4], music);
        // The scene has one frame to itself between the stops and the move's start.
        EXPECT_EQ(frames[0], frames[3]) << music;
        EXPECT_EQ(frames[4], frames[3] + 1) << music;
    }
}

TEST(SceneChanges, ASceneThatFailsLeadsToTheMenu) {
    const LogCapture log;
    GameDriver game;
    // The exception thrown while loading must not leave the scene manager. It is logged once with
    // the scene's name and its message, and the menu opens instead.
    game.Game().ScenesManager.BeginSceneChange("Broken", [](Node&) { throw std::runtime_error("no floor"); }, {});
    game.WaitForScene(SceneName::MainMenu);
    EXPECT_THAT(log.Errors(), testing::ElementsAre("Cannot open the scene Broken: no floor"));
}

using LeavingABattle = OpenBattleTest<>;

TEST_F(LeavingABattle, ForTheMenuReleasesItsAssetsAndItsSpeed) {
    const engine::Handle resources(Game.Game().ScenesManager.CurrentScene()->Get<BattleResourceManager>());
    ASSERT_TRUE(resources);
    // Only weak pointers are kept in this test, since a shared one would hold the asset alive and
    // make the later checks fail.
    std::weak_ptr<const engine::Model> model;
    resources->LoadPawn(*Foe().Data, [&model](auto loaded) { model = loaded; });
    ASSERT_FALSE(model.expired());
    // An effect's asset outlives the effect until the battle ends, as do the world's look.
    Scene().VFX.SpawnEffect("effect:collide", Foe().Coordinates);
    // Six seconds outlast the effect itself, so Find no longer knows it. Its asset must still
    // survive the release that follows, because the battle holds it.
    Game.Wait(6);
    engine::ReleaseUnusedAssets();
    const std::weak_ptr<const engine::Effect> effect = engine::FindAsset<engine::Effect>("effect:collide");
    const std::weak_ptr<const BattleSkin> skin = Scene().Stage.Skin();
    ASSERT_FALSE(effect.expired());
    EXPECT_FALSE(Scene().VFX.Find("effect:collide"));
    // Left at 3 on purpose, to see that leaving the battle puts the speed back to 1.
    engine::Time().Scale = 3;

    Game.Game().ReturnToMainMenu();
    Game.WaitForScene(SceneName::MainMenu);
    EXPECT_FALSE(resources);
    engine::ReleaseUnusedAssets();
    EXPECT_TRUE(model.expired() && effect.expired() && skin.expired());
    EXPECT_FALSE(BattleState::AnyDisplayed());
    EXPECT_EQ(engine::Time().Scale, 1);
}

TEST(RunResources, AUnitStaysLoadedFromJoiningTheDeckUntilTheNextRun) {
    GameDriver game;
    // Loads the model and keeps only a weak pointer, so the shared one dies at the end of that
    // statement. The release then drops whatever has no other owner. If the model is still there,
    // somebody else holds it, which here can be the resource manager under test.
    const auto isHeld = [](PawnCardId unit) {
        const std::weak_ptr<const engine::Model> model = engine::LoadAsset<engine::Model>(unit->PrefabRef);
        engine::ReleaseUnusedAssets();
        return !model.expired();
    };
    StartNormalRun({}, {}, {}, 1);
    const Inventory first = GameState::NormalRun->Inventory;
    const PawnCardId recruit = *StaticData::Load().Items.Cards.Units.TryFindById("wu_tusker");
    RoguelikeRunResourceManager resources;
    resources.BeginNewRun(first);
    EXPECT_TRUE(isHeld(first.HeroCard) && !isHeld(recruit));

    // A copy, so that first stays the inventory without the recruit and can start the next run
    // below.
    Inventory grown = first;
    grown.AddCard(recruit);
    resources.UpdateInventory(grown);
    EXPECT_TRUE(isHeld(recruit));
    // A new run starts from its own inventory alone: the recruit's model is let go, while the
    // hero's, which is in both, stays held.
    resources.BeginNewRun(first);
    EXPECT_TRUE(isHeld(first.HeroCard) && !isHeld(recruit));
}

TEST(Intro, EachPressSkipsOneStep) {
    GameDriver game;
    game.Game().MoveToIntro();
    game.WaitForScene(SceneName::Intro);
    game.Wait(0.6);
    EXPECT_TRUE(game.IsVisible("Logo"));
    // A pad button ends the logo and only the logo, since the film is up half a second later. The
    // click then ends the film, and the change to the menu starts at once.
    game.Press(engine::PadButton::LeftShoulder);
    game.Wait(0.5);
    EXPECT_TRUE(game.IsVisible("Film"));
    game.Click(glm::vec2(100));
    EXPECT_TRUE(game.Game().ScenesManager.InTransition());
    game.WaitForScene(SceneName::MainMenu);
}

TEST(Application, QuittingWritesWhatIsQueued) {
    GameDriver game;
    PlayerProfile::Current().CurrentLevel = 1;
    // Only queues the profile. There is no flush before the restart, so level 1 comes back only if
    // closing the game writes the queue.
    SaveGameSystem::SavePlayerProfile();
    game.Restart();
    EXPECT_EQ(PlayerProfile::Current().CurrentLevel, 1);
}

TEST(Application, ARunThatNeedsAMissingModIsLeftAlone) {
    const LogCapture log;
    GameDriver game;
    StartNormalRun({}, {}, {}, 1);
    // Gives the saved run a battle whose level id belongs to no loaded level, as happens once a
    // mod is gone.
    GameState::NormalRun->Map.CurrentChapter.SetBattle(0, LevelId(4096), BattleType::Standard);
    game.Restart();
    game.Game().ContinueRoguelikeRun(GameState::NormalRun);
    EXPECT_EQ(log.Errors().size(), 1u);
    // Refusing the run opens nothing and deletes nothing: the save can still be loaded, so the run
    // can go on once its mod is back.
    EXPECT_FALSE(game.Game().ScenesManager.CurrentScene());
    EXPECT_TRUE(SaveGameSystem::LoadGameNormalRun());
}

TEST(Application, OnlyABattlesFirstErrorGoesIntoItsMoveLog) {
    const LogCapture log;
    GameDriver game;
    // The move log is static, so entries of earlier tests have to go first. The error logged
    // before a battle is displayed stays out of it, as do the warning and the second error.
    BattleState::DEBUG_MoveLog.Reset();
    LogError("before");
    BattleState::SetDisplayedState(std::make_shared<BattleState>());
    LogWarning("harmless");
    LogError("first");
    LogError("second");
    EXPECT_THAT(BattleState::DEBUG_MoveLog.Entries(), testing::ElementsAre("ErrorStart\n first\n\nErrorEnd"));
}

TEST(Application, TheCanvasIsDrawnThroughACameraThatFramesItAsTheWindowChanges) {
    GameDriver game;
    engine::Canvas& canvas = game.Engine.Canvas;
    auto& corner = game.Root().Add<engine::Box>("Corner", engine::BoxStyle{.Fill = Color::Hex(0xff0000)});
    corner.Place = engine::At(engine::Anchor::BottomRight).Sized(12);
    // Drops the fourth component without dividing by it, which holds because the canvas is
    // projected without perspective.
    const auto clip = [](const glm::mat4& projection, glm::vec2 point) {
        return glm::vec2(projection * glm::vec4(point, 0, 1));
    };
    // A 16:9 window, a narrower 4:3 one and a wider 20:9 one. In each, the canvas's origin must
    // land at the top left of clip space, where y points up, and its far corner at the bottom
    // right.
    for (const glm::ivec2 window : {glm::ivec2(1280, 720), glm::ivec2(1024, 768), glm::ivec2(2400, 1080)}) {
        game.Window.Pixels = window;
        game.Step();
        ASSERT_TRUE(canvas.Camera && canvas.Camera->Get<CameraFollowUI>());
        const glm::mat4 projection = canvas.Camera->ViewProjection(float(window.x) / float(window.y));
        const glm::vec2 farCorner = canvas.Size() * canvas.Scale();
        EXPECT_LT(glm::distance(clip(projection, {0, 0}), glm::vec2(-1, 1)), 1e-4f) << window.x;
        EXPECT_LT(glm::distance(clip(projection, farCorner), glm::vec2(1, -1)), 1e-4f) << window.x;
        const engine::Bitmap picture = game.Picture();
        // Four pixels in from both edges, inside the red box in the canvas's corner. High red with
        // low green proves that it is the box and not a bright background.
        const uint8_t* pixel = picture.At(window.x - 4, window.y - 4);
        EXPECT_GT(pixel[0], 240) << "the canvas's corner is drawn in the window's, " << window.x;
        EXPECT_LT(pixel[1], 20) << window.x;
    }
}

TEST(Application, TheDebugKeyCountsOnlyPressesInARow) {
    GameDriver game;
    // Four presses, a pause of six seconds, then four more: the pause starts the count again, so
    // eight presses are not enough. The ninth is the fifth in a row and turns the mode on.
    for (const double pause : {0.0, 0.0, 0.0, 6.0, 0.0, 0.0, 0.0, 0.0}) {
        game.Press(engine::Key::F12);
        game.Wait(pause);
    }
    EXPECT_FALSE(game.Game().DebugMode);
    game.Press(engine::Key::F12);
    EXPECT_TRUE(game.Game().DebugMode);
}

} // namespace
} // namespace veyrun
