/*
 * Opens menus over a running battle and checks that the battle waits, takes up changed options,
 * and is kept or ended depending on how the player leaves. The MenusOverBattle fixture prepares a
 * profile and a run, enters a standard battle and leaves the pause menu open, once for each input
 * device. The two tests without the fixture take the same road to a battle themselves, then clear
 * the profile directly or slow the clock. What reached the battle is read back from its camera,
 * BattleState::DisplayedState, GameState and the profile.
 */
#include <gmock/gmock.h>

#include "core/battle/battle_state.h"
#include "core/run/game_state.h"
#include "core/save/player_profile.h"
#include "game/app/game.h"
#include "game/presentation/stage/stage.h"
#include "game/ui/popups/yes_no_popup.h"
#include "support/game/battle_player.h"
#include "support/game/menus_driver.h"
#include "support/game/run_player.h"

namespace veyrun {
namespace {

/// The pause menu, opened on the first turn of a run's first battle.
class MenusOverBattle : public testing::TestWithParam<InputDevice> {
protected:
    MenusOverBattle() {
        BecomeVeteran();
        // Inverting None sets every bit, so each tutorial prompt counts as completed before the
        // battle starts and none gets in the way of the steps below.
        PlayerProfile::Current().CompletedTutorialMask = ~TutorialPrompt::None;
        RunPlayer::Prepare();
        _run.Open();
        _run.Visit(MapNodeType::BattleStandard);
        _run.BeginBattle();
        _battle.Settle();
        _battle.Mulligan();
        _driver.Use("SettingsButton", PadButton::Start);
    }

    // The run and battle players are built on the driver, so it has to be declared before them and
    // is destroyed after them.
    MenusDriver _driver{{.Input = GetParam()}};
    RunPlayer _run{_driver};
    BattlePlayer _battle{_driver};
};

INSTANTIATE_TEST_SUITE_P(EachDevice, MenusOverBattle,
                         testing::Values(InputDevice::Mouse, InputDevice::Touch, InputDevice::Gamepad));

TEST_P(MenusOverBattle, OptionsReachTheBattleWhichWaitsAndThenGoesOn) {
    const auto& camera = _battle.Scene().Stage.Camera;
    _driver.Use("OptionsButton");
    _driver.Use("Options/AnimationSpeed");
    EXPECT_FLOAT_EQ(Time().Scale, 1.5f);
    if (GetParam() == InputDevice::Touch) {
        // Each switch reaches its own effect at once; the battle then shows what it was told, not what the
        // profile holds.
        const std::tuple<const char*, bool, bool, bool> switches[] = {{"Options/GlobalFog", true, true, false},
                                                                      {"Options/Bloom", false, true, false},
                                                                      {"Options/FXAA", false, false, false},
                                                                      {"Options/GlobalFog", false, false, true}};
        // A row gives the state after its press, and the presses add up: fog goes off, then bloom,
        // then FXAA, and the last press brings back the fog while the other two stay off.
        for (const auto& [option, bloom, fxaa, fog] : switches) {
            _driver.Use(option);
            EXPECT_EQ(std::tuple(camera.Bloom, camera.Fxaa, camera.Fog), std::tuple(bloom, fxaa, fog)) << option;
        }
        PlayerProfile::Current().Settings.Bloom = true;
        _driver.Step();
        EXPECT_FALSE(camera.Bloom);
    }
    EXPECT_THAT(_driver.TextProblems(), testing::IsEmpty());
    // This leaves only the options. The pause menu is still open, which the next checks rely on.
    _driver.GoBack();

    const int round = _battle.State().TurnCounter.RoundNumber;
    EXPECT_FALSE(_driver.CanPress("EndTurn"));
    // On a gamepad, holding North for two seconds must not get past the menu: the battle's
    // playback has to stay idle.
    if (GetParam() == InputDevice::Gamepad) _driver.Hold(PadButton::North, 2);
    EXPECT_TRUE(_battle.Scene().Playback().IsIdle());
    _driver.GoBack();
    _driver.Use("ProfileButton", PadButton::Select);
    EXPECT_TRUE(_driver.IsVisible("Profile/Achievements"));
    _driver.GoBack();

    // Ending the turn now works and raises the round by exactly one, so the time spent in the
    // menus cost no round and left nothing blocked.
    _battle.EndTurn();
    EXPECT_EQ(_battle.State().TurnCounter.RoundNumber, round + 1);
}

TEST_P(MenusOverBattle, LeavingForTheMainMenuKeepsTheBattleToBeFought) {
    _driver.Use("ReturnToMenu");
    _driver.WaitForScene(SceneName::MainMenu);
    // No battle is displayed any more, yet Continue leads back to its preparation screen, so the
    // run still has it ahead.
    EXPECT_FALSE(BattleState::DisplayedState());
    _driver.Use("Title/Continue");
    _driver.WaitForScene(SceneName::RoguelikeMap);
    EXPECT_EQ(_run.CurrentScreen(), "Prepare");
}

TEST_P(MenusOverBattle, AResetEndsTheBattleAndItsRun) {
    _driver.Use("OptionsButton");
    _driver.Use("ResetProfile");
    _driver.Use("ConfirmReset/Yes", PadButton::South);
    // The battle's screen lives on while the scene fades out, with no battle left to show.
    EXPECT_FALSE(BattleState::DisplayedState());
    _driver.WaitForScene(SceneName::MainMenu);
    // The restart comes before the checks, so the run and the finished tutorial must also be gone
    // for a new session.
    _driver.Restart();
    EXPECT_FALSE(GameState::NormalRun);
    EXPECT_FALSE(PlayerProfile::Current().TutorialCompleted);
}

TEST(ProfileReset, ClearingTheProfileLeavesNoBattleDisplayedWhoeverCallsIt) {
    MenusDriver driver;
    RunPlayer run{driver};
    BattlePlayer battle{driver};
    BecomeVeteran();
    RunPlayer::Prepare();
    run.Open();
    run.Visit(MapNodeType::BattleStandard);
    run.BeginBattle();
    battle.Settle();
    // Confirms that a battle was displayed, since otherwise the check after the clearing would
    // pass without proving anything.
    ASSERT_TRUE(BattleState::DisplayedState());
    driver.Game().ClearPlayerProfile();
    EXPECT_FALSE(BattleState::DisplayedState());
    EXPECT_FALSE(GameState::CurrentRun);
}

// A phone that runs a battle too slowly switches its costly effects off in the battle at once, and a player who takes
// them back sees them there again.
TEST(SlowPhone, LoweringTheGraphicsReachesTheDisplayedBattleBothWays) {
    MenusDriver driver{{.Input = InputDevice::Touch}};
    RunPlayer run{driver};
    BattlePlayer battle{driver};
    BecomeVeteran();
    PlayerProfile::Current().CompletedTutorialMask = ~TutorialPrompt::None;
    RunPlayer::Prepare();
    run.Open();
    run.Visit(MapNodeType::BattleStandard);
    run.BeginBattle();
    const auto& camera = battle.Scene().Stage.Camera;
    // Both effects must be on at the start, or finding them off later would not show that anything
    // was lowered.
    ASSERT_TRUE(camera.Fog && camera.Fxaa);

    // Set to the gamepad on purpose: the button's mouse and keyboard mode expected below can then
    // only be the question's own choice.
    CurrentButtonMode() = ButtonMode::Gamepad;
    // A tenth of a second per frame is 10 frames a second, slow enough to bring up the question
    // within the 30 seconds allowed.
    driver.Clock.FrameSeconds = 0.1;
    ASSERT_TRUE(driver.WaitUntil([&] { return driver.IsVisible("GraphicsLowered/Yes"); }, 30));
    driver.Step();
    EXPECT_EQ(std::tuple(camera.Bloom, camera.Fxaa, camera.Fog), std::tuple(false, false, false));
    EXPECT_EQ(driver.Get<MirelButton>("GraphicsLowered/Yes").ControlsMode(), ButtonMode::MouseAndKeyboard)
        << "the question about a slow phone is asked for a finger or a pointer";

    // Back to 60 frames a second before answering, so the slowness is over when the effects
    // return.
    driver.Clock.FrameSeconds = 1.0 / 60;
    driver.Use("GraphicsLowered/Yes");
    driver.Step();
    EXPECT_TRUE(PlayerProfile::Current().Settings.IgnoreLowerGraphicsSettings);
    // Yes takes the effects back: the three flags that were just false must be true in the same
    // battle, without starting a new one.
    EXPECT_EQ(std::tuple(camera.Bloom, camera.Fxaa, camera.Fog), std::tuple(true, true, true));
}

} // namespace
} // namespace veyrun
