/*
 * Drives the platform services, the node that survives scene changes, the activity start and the
 * player, session and run ids through a real game instance. The services host publishes itself
 * through a static Instance, so the tests check both that it is absent without a platform and that
 * it is cleared when the host's node is destroyed. Restarting the game separates what is stored
 * from what lives only in the process.
 */
#include "core/run/game_state.h"
#include "core/run/rules/run_flow.h"
#include "core/save/player_profile.h"
#include "game/app/platform_components.h"
#include "support/base/log_capture.h"
#include "support/game/game_driver.h"

#include <gmock/gmock.h>

namespace veyrun::Corvask {
namespace {

using engine::Node;

TEST(PlatformComponents, TheServicesAreDormantWithoutAPlatform) {
    GameDriver game;
    Node& node = game.Engine.Root().Add("Services");
    node.AddComponent<PlatformServicesHost>();
    EXPECT_FALSE(node.IsAlive());
    EXPECT_FALSE(PlatformServicesManager::Instance);
    // Passes merely by returning: an unlocker that is enabled while no services exist has to do
    // without them.
    game.Engine.Root().AddComponent<OnEnableAchievementUnlocker>(7);
}

TEST(PlatformComponents, TheDummyServicesUnlockAchievementsAndKeepPreferences) {
    const LogCapture log;
    GameDriver game;
    PlatformServicesManager settings{.AutoInit = true, .CurrentPlatformDef = PlatformDef{.NameSpace = "Dummy"}};
    // Three entries make 0 to 2 valid indexes, which covers the achievements 1 and 2 unlocked
    // below.
    settings.AchievementsDB.Entries.resize(3);
    Node& node = game.Engine.Root().Add("Services");
    auto& host = node.AddComponent<PlatformServicesHost>(std::move(settings));
    game.Wait(0.1);
    EXPECT_EQ(host.Manager.CurrentSaveManager->State, State::Idle);

    auto& achievements = host.Manager.AchievementsDB;
    node.AddComponent<OnEnableAchievementUnlocker>(1);
    const auto& trigger = node.AddComponent<TriggerAchievementUnlocker>(2);
    // Only the tag "Player" sets the trigger off, so achievement 2 is still locked after this
    // call.
    trigger.OnTriggerEnter2D("Enemy");
    EXPECT_TRUE(achievements[1].Unlock && !achievements[2].Unlock);
    trigger.OnTriggerEnter2D("Player");
    EXPECT_TRUE(achievements[2].Unlock);

    host.Manager.CurrentSaveManager->Save("bytes", "slot");
    host.Manager.CurrentSaveManager->Delete("slot");
    host.Preferences->SetInt("volume", 3);
    node.Destroy();
    game.Wait(0.1);
    EXPECT_FALSE(PlatformServicesManager::Instance);
    // Constructed after the host is gone, so it reads what was really stored, not the host's own
    // copy. The deleted slot must have left no key.
    const engine::Preferences onDisk;
    EXPECT_THAT(onDisk.GetString("PlayerPrefs"), testing::HasSubstr("<int>3</int>"));
    EXPECT_FALSE(onDisk.Has("slot"));
}

TEST(PlatformComponents, OnlyTheFirstKeptNodeOutlivesItsScene) {
    GameDriver game;
    CustomSceneManager& scenes = game.Game().ScenesManager;
    scenes.ChangeScene("First", {});
    game.WaitForScene("First");
    // Handles are needed here, not references, because the second node destroys itself as soon as
    // its component is added.
    const engine::Handle first(&scenes.CurrentScene()->Add("Kept")), second(&scenes.CurrentScene()->Add("Kept"));
    first->AddComponent<NotDevDestroy>();
    second->AddComponent<NotDevDestroy>();
    EXPECT_FALSE(second);
    scenes.ChangeScene("Second", {});
    game.WaitForScene("Second");
    EXPECT_TRUE(first);
}

TEST(PlatformComponents, AnActivityLeadsIntoTheRunOrElseToTheMenu) {
    GameDriver game;
    PlayerProfile::Current().PS5Activity = 1;
    game.Game().MoveToIntro();
    game.WaitForScene(SceneName::Intro);
    // With the tutorial not completed the activity is used up, its flag cleared within 0.2
    // seconds, and the intro still ends at the menu.
    game.Game().GameIntentActivityStart = true;
    game.Wait(0.2);
    EXPECT_FALSE(game.Game().GameIntentActivityStart);
    game.WaitForScene(SceneName::MainMenu);

    PlayerProfile::Current().TutorialCompleted = true;
    StartNormalRun({}, {}, {}, 1);
    game.Restart();
    game.Game().GameIntentActivityStart = true;
    game.Game().MoveToIntro();
    game.WaitForScene(SceneName::RoguelikeMap);
    EXPECT_EQ(GameState::CurrentRun, GameState::NormalRun);
}

TEST(PlatformComponents, ThePlayerIdOutlastsTheSessionId) {
    GameDriver game;
    const std::string player = Game::PlayerId(), session = game.Game().SessionId;
    game.Restart();
    EXPECT_EQ(Game::PlayerId(), player);
    EXPECT_EQ(engine::Preferences().GetString("PlayerId"), player);
    EXPECT_NE(game.Game().SessionId, session);

    EXPECT_EQ(Game::RunId(), "");
    StartNormalRun({}, {}, {}, 1);
    GameState::CurrentRun->RunId = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 255};
    // The first three groups print their bytes in reverse, so 0, 1, 2, 3 gives 03020100, while the
    // last eight bytes keep their order and 255 ends it as ff.
    EXPECT_EQ(Game::RunId(), "03020100-0504-0706-0809-0a0b0c0d0eff");
}

} // namespace
} // namespace veyrun::Corvask
