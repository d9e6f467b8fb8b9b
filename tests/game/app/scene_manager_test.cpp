#include "core/battle/battle_state.h"
#include "core/run/game_state.h"
#include "core/run/rules/run_flow.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"
#include "engine/render/model/model.h"
#include "engine/render/world/effect.h"
#include "game/app/resources.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/presentation/effects/vfx_manager.h"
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
    scenes.ChangeScene("First", [](Node&) { engine::Time().Scale = 4; });
    // The first change has nothing to hide, and its least time counts from the start.
    game.Step();
    EXPECT_FALSE(scenes.CurrentScene() || game.IsVisible("LoadingScreen"));
    game.WaitForScene("First");
    EXPECT_GE(engine::Time().RealNow, CustomSceneManager::MinimumLoadTime);
    const engine::Handle first(scenes.CurrentScene());

    scenes.ChangeScene("Second", [](Node&) {});
    scenes.ChangeScene("Third", [](Node&) { ADD_FAILURE(); });
    game.Wait(CustomSceneManager::MinimumLoadTime / 2);
    EXPECT_TRUE(!first && game.IsVisible("LoadingScreen"));
    EXPECT_EQ(game.Engine.Audio.State("GameState"), "Fade");
    game.WaitForScene("Second");
    EXPECT_EQ(game.Engine.Audio.State("GameState"), "Play");
    EXPECT_EQ(engine::Time().Scale, 1);
}

TEST(SceneChanges, ASceneThatFailsLeadsToTheMenu) {
    const LogCapture log;
    GameDriver game;
    game.Game().ScenesManager.BeginSceneChange("Broken", [](Node&) { throw std::runtime_error("no floor"); });
    game.WaitForScene(SceneName::MainMenu);
    EXPECT_THAT(log.Errors(), testing::ElementsAre("Cannot open the scene Broken: no floor"));
}

using LeavingABattle = OpenBattleTest<>;

TEST_F(LeavingABattle, ForTheMenuReleasesItsAssetsAndItsSpeed) {
    const engine::Handle resources(Game.Game().ScenesManager.CurrentScene()->Get<BattleResourceManager>());
    ASSERT_TRUE(resources);
    std::weak_ptr<const engine::Model> model;
    resources->LoadPawn(*Foe().Data, [&model](auto loaded) { model = loaded; });
    ASSERT_FALSE(model.expired());
    // An effect's asset outlives the effect until the battle ends, as do the world's look.
    Scene().VFX.SpawnEffect("effect:collide", Foe().Coordinates);
    Game.Wait(6);
    engine::ReleaseUnusedAssets();
    const std::weak_ptr<const engine::Effect> effect = engine::FindAsset<engine::Effect>("effect:collide");
    const std::weak_ptr<const BattleSkin> skin = Scene().Stage.Skin();
    ASSERT_FALSE(effect.expired());
    EXPECT_FALSE(Scene().VFX.Find("effect:collide"));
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

    Inventory grown = first;
    grown.AddCard(recruit);
    resources.UpdateInventory(grown);
    EXPECT_TRUE(isHeld(recruit));
    resources.BeginNewRun(first);
    EXPECT_TRUE(isHeld(first.HeroCard) && !isHeld(recruit));
}

TEST(Intro, EachPressSkipsOneStep) {
    GameDriver game;
    game.Game().MoveToIntro();
    game.WaitForScene(SceneName::Intro);
    game.Wait(0.6);
    EXPECT_TRUE(game.IsVisible("Logo"));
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
    SaveGameSystem::SavePlayerProfile();
    game.Restart();
    EXPECT_EQ(PlayerProfile::Current().CurrentLevel, 1);
}

TEST(Application, ARunThatNeedsAMissingModIsLeftAlone) {
    const LogCapture log;
    GameDriver game;
    StartNormalRun({}, {}, {}, 1);
    GameState::NormalRun->Map.CurrentChapter.SetBattle(0, LevelId(4096), BattleType::Standard);
    game.Restart();
    game.Game().ContinueRoguelikeRun(GameState::NormalRun);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(game.Game().ScenesManager.CurrentScene());
    EXPECT_TRUE(SaveGameSystem::LoadGameNormalRun());
}

TEST(Application, OnlyABattlesFirstErrorGoesIntoItsMoveLog) {
    const LogCapture log;
    GameDriver game;
    BattleState::DEBUG_MoveLog.Reset();
    LogError("before");
    BattleState::SetDisplayedState(std::make_shared<BattleState>());
    LogWarning("harmless");
    LogError("first");
    LogError("second");
    EXPECT_THAT(BattleState::DEBUG_MoveLog.Entries(), testing::ElementsAre("ErrorStart\n first\n\nErrorEnd"));
}

TEST(Application, TheDebugKeyCountsOnlyPressesInARow) {
    GameDriver game;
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
