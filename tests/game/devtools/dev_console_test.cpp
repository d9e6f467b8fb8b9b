/*
 * Drives the developer console as a user would, by keyboard and by entered lines, and checks its
 * answers, its replays of logged battles, its overlays and the free camera. The fixture is itself
 * the menus driver and lends itself to a battle player, so one test can move between menus, maps,
 * battles and the console. Most tests send a line through a helper that returns the text it added
 * to the history, then step frames or wait for a scene before they look at the result. The frame
 * counter is tested by itself at the end.
 */
#include "base/files.h"
#include "core/battle/battle_state.h"
#include "core/commands/flow/game_manager.h"
#include "core/run/game_state.h"
#include "core/run/run_state.h"
#include "engine/text/text_field.h"
#include "game/devtools/dev_console.h"
#include "game/devtools/overlays.h"
#include "game/presentation/stage/stage.h"
#include "support/core/battle_audit.h"
#include "support/game/battle_player.h"
#include "support/game/menus_driver.h"
#include "support/game/run_player.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

struct ConsoleScreen : testing::Test, MenusDriver {
    // Works on the same driver as the fixture, so a battle opened by a console line can be played
    // on with Hands.
    BattlePlayer Hands{*this};
    DevConsole& Console = *Root().GetInChildren<DevConsole>();

    ConsoleScreen() { BecomeVeteran(); }
    // The flag is static and outlives the fixture. Clearing it here keeps a value set in one test
    // from reaching the next.
    ~ConsoleScreen() override { GameManager::DEBUG_AI_DISABLED = false; }

    // Returns what the line added to the history, found by comparing the text before and after.
    // With "a\nb\n" before and "b\nc\n" after, the whole old text does not match, but the part
    // from offset 2 does, so the result is "c\n".
    std::string Command(const std::string& line) {
        const std::string before = Console.HistoryText();
        Console.OnCommandEntered(line);
        const std::string_view after = Console.HistoryText();
        // A long history forgets its oldest lines: what it kept of the old text comes first.
        for (size_t dropped = 0; dropped < before.size(); dropped = before.find('\n', dropped) + 1) {
            if (after.starts_with(std::string_view(before).substr(dropped)))
                return std::string(after.substr(before.size() - dropped));
            // Without this break, npos + 1 would wrap to 0 and the search would start over without
            // end.
            if (before.find('\n', dropped) == std::string::npos) break;
        }
        // Nothing of the old text is left, so the whole history counts as new.
        return std::string(after);
    }

    void BeginMeadow() {
        Command("battle lv_meadow 7");
        WaitForScene(SceneName::RoguelikeBattle);
        Hands.Settle();
        Hands.Mulligan();
    }

    // Steps in frames of a tenth of a second to get through a replay quickly. The frame length
    // stays that way afterwards, and the limit on real time ends a replay that hangs.
    void WaitForReplay() {
        while (Console.IsReplaying()) {
            Clock.FrameSeconds = 0.1;
            Step();
            ASSERT_LT(Time().RealNow, 3600);
        }
    }

    std::string Typed() { return Get<TextField>("CommandLine/Input").Text(); }
};

TEST_F(ConsoleScreen, OpensInDebugModeAndTakesLinesFromTheKeyboard) {
    BeginMeadow();
    Press(Key::Backquote);
    // Outside debug mode the key must do nothing; the five presses of F12 that follow switch the
    // mode on.
    EXPECT_FALSE(FindActive("Console/Window"));
    for (int i = 0; i < 5; ++i)
        Press(Key::F12);
    Press(Key::Backquote);
    // The text starts with the console's own key, yet the history must end in a plain "Level", so
    // that character may not become part of the command.
    Type("`Level");
    Press(Key::Enter);
    EXPECT_THAT(Console.HistoryText(), EndsWith("\n\nLevel\nlv_meadow\n"));
    Press(Key::Up);
    EXPECT_EQ(Typed(), "Level");
    // Leaves the recalled line again before the next command is typed.
    Press(Key::Down);

    const Pawn& hero = *Hands.State().HumanPlayer().Hero();
    const int health = hero.Health;
    Type("damage");
    Hover(Hands.Scene().HexToCanvas(hero.Coordinates));
    Wait(1);
    EXPECT_THAT(VisibleText(), HasSubstr(fmt::format("Idx {} : ", hero.Handle.Id)));
    // Tab brings in the pawn under the pointer as the target: only "damage" and " 3" are typed,
    // and the hero still loses exactly 3.
    Press(Key::Tab);
    Type(" 3");
    Click("CommandLine/Execute");
    Hands.Settle();
    EXPECT_EQ(hero.Health, health - 3);
    EXPECT_EQ(Hands.FindViewMismatch(), "");
    EXPECT_EQ(Typed(), "");
    Press(Key::Backquote);
    EXPECT_FALSE(FindActive("Console/Window"));
}

TEST_F(ConsoleScreen, ABattlePlayedOnScreenReplaysToTheSameState) {
    BeginMeadow();
    // The console changes the battle before it is played, so the replay has to repeat these
    // commands as well as the moves to reach the same state.
    Command("addmana 2");
    Command("addcard fc_sprig");
    Hands.Settle();
    Hands.PlayToEnd();
    // Described before the battle is left, as State() later refers to the replayed one.
    const std::string played = DescribeState(Hands.State());
    EXPECT_THAT(Command("savelog whole"), HasSubstr("Log written"));
    Hands.Leave();
    WaitForScene(SceneName::MainMenu);

    EXPECT_THAT(Command("replay whole"), EndsWith("Playing log\n"));
    WaitForReplay();
    EXPECT_EQ(DescribeState(Hands.State()), played);
}

TEST_F(ConsoleScreen, AReplayGoesOnInTheBattleThatItRestarted) {
    BeginMeadow();
    // The log restarts the battle halfway and then ends a turn. A replay that stopped at the
    // restart would not get to round 2.
    const std::string log = Hands.State().DEBUG_LogToString() + "Cmd restart\nEnd turn\n";
    ASSERT_TRUE(WriteFile(Progress.Folder.Path / "Logs/again.log", log));
    OpenMainMenu();
    Command("replay again");
    WaitForReplay();
    EXPECT_EQ(Hands.State().TurnCounter.RoundNumber, 2);
    EXPECT_EQ(Hands.FindViewMismatch(), "");
}

TEST_F(ConsoleScreen, AReplayThatAnswersWithoutEndKeepsOnlyTheLatestHistory) {
    BeginMeadow();
    std::string log = Hands.State().DEBUG_LogToString();
    // Each unknown command is answered with the list of available ones, so 400 of them write far
    // more than the history may keep.
    for (int i = 0; i < 400; ++i)
        log += fmt::format("Cmd nosuchcommand{}\n", i);
    ASSERT_TRUE(WriteFile(Progress.Folder.Path / "Logs/chatty.log", log));
    OpenMainMenu();
    Command("replay chatty");
    WaitForReplay();
    const std::string& history = Console.HistoryText();
    EXPECT_LE(history.size(), 64 * 1024);
    // The last answer must still be there in full while the first has been dropped, which shows
    // that the cut is made at the old end.
    EXPECT_THAT(history, HasSubstr("\nUnknown command nosuchcommand399. Available commands:\n"));
    EXPECT_THAT(history, testing::Not(HasSubstr("nosuchcommand0\n")));
}

TEST_F(ConsoleScreen, NoKeywordHarmsAScene) {
    const std::function<void()> scenes[] = {
        [&] { OpenMainMenu(); },
        [&] { Game().StartNewRoguelikeRun(), WaitForScene(SceneName::RoguelikeMap); },
        [&] { RunPlayer::Prepare(), RunPlayer(*this).Open(); },
        [&] { Game().ReturnToLevelEditor("lv_meadow"), WaitForScene(SceneName::LevelEditor); },
        [&] { BeginMeadow(); },
    };
    Clock.FrameSeconds = 0.1;
    for (const auto& open : scenes) {
        open();
        // Asked for again in each scene, as the keywords depend on whether a battle is displayed.
        for (const std::string_view keyword : ConsoleKeywords(BattleState::AnyDisplayed())) {
            // The last form has too many arguments and a number beyond the range of a 32-bit
            // integer.
            for (const char* arguments : {"", " 1", " off", " 1 99999999999 x y z"}) {
                const std::string line = std::string(keyword) + arguments;
                const bool mayLeave = keyword == "clearprofile" || keyword == "restart";
                // An answer has to be more than the line and three characters: for "coords 1",
                // which has 8, more than 11. For restart the text must stay within that bound.
                EXPECT_EQ(Command(line).size() > line.size() + 3, keyword != "restart") << line;
                Step(2);
                if (!mayLeave) continue;
                // These two commands may start a change of scene, and the next line must not be
                // sent in the middle of it.
                ASSERT_TRUE(WaitUntil([&] { return !Game().ScenesManager.InTransition(); }));
                // The cleared profile has lost its progress, so it is given back and the scene
                // opened afresh for the keywords that follow.
                if (keyword == "clearprofile") BecomeVeteran(), open();
                // The empty arguments come first, so a command that may leave the scene is tried
                // in that form alone.
                break;
            }
        }
    }
}

TEST_F(ConsoleScreen, RunCommandsWaitForTheSceneAndThenChangeTheRun) {
    OpenMainMenu();
    RoguelikeRunState& run = RunPlayer::Prepare();
    Game().ContinueRoguelikeRun(GameState::CurrentRun);
    // Sent without waiting for the map, so it arrives while the scene is still loading and must be
    // refused.
    EXPECT_THAT(Command("clearprofile"), HasSubstr("a scene is loading"));
    WaitForScene(SceneName::RoguelikeMap);
    EXPECT_THAT(Command("useinventory Inventory_C1_boss_Aya"), EndsWith("Setting inventory inventory_c1_boss_aya\n"));
    // The expected count comes from a battle described with the same preset, so the test does not
    // depend on how many cards the preset holds.
    EXPECT_EQ(run.Inventory.CardCount(), DescribeBattle("lv_meadow", "Inventory_C1_boss_Aya", 1).Inventory.CardCount());
    GameState::CurrentRun = nullptr;
    OpenMainMenu();
    EXPECT_THAT(Command("useinventory Inventory_C1_boss_Aya"), HasSubstr("not in a roguelike run"));
}

TEST_F(ConsoleScreen, OverlaysComeAndGo) {
    Command("counters");
    Step(2);
    EXPECT_THAT(VisibleText("Console"), HasSubstr("Profile State:"));
    // The overlay was switched on in the menu and has to go on into the battle, where it shows
    // other counters.
    BeginMeadow();
    EXPECT_THAT(VisibleText("Console"), HasSubstr("Battle State:"));

    Command("coords");
    Step(2);
    EXPECT_THAT(VisibleText("FieldCoords"), HasSubstr("3, 3"));
    Command("coords");
    EXPECT_FALSE(FindActive("FieldCoords"));
    Command("coords indices");
    Step(2);
    EXPECT_THAT(VisibleText("FieldCoords"), HasSubstr("27"));
}

TEST_F(ConsoleScreen, TheFreeCameraFliesAndComesBack) {
    BeginMeadow();
    const auto& pose = Hands.Scene().Stage.Camera.Transform;
    const glm::vec3 home = pose.Position, forward = pose.Rotation * glm::vec3(0, 0, 1);
    Command("freecam on");
    SetKey(Key::W, true);
    Wait(0.5);
    EXPECT_GT(glm::dot(pose.Position - home, forward), 4);
    EXPECT_FALSE(IsVisible("Battle/UI"));

    SetKey(Key::S, true);
    // W is still held, so the two keys cancel each other and the camera must stay exactly where it
    // is.
    const glm::vec3 flown = pose.Position;
    Wait(0.5);
    EXPECT_EQ(pose.Position, flown);
    Command("freecam off");
    // Compared for equality, not nearness: the camera gets back the very position it had before
    // the flight.
    EXPECT_EQ(pose.Position, home);
    EXPECT_TRUE(IsVisible("Battle/UI"));
}

TEST(FPSCounter, CountsEmptySlotsAsZeroAndForgetsOldFrames) {
    FPSCounter counter;
    for (int i = 0; i < 16; ++i)
        counter.Update(0.016f);
    // The long average divides by 256 from the start: 16 frames of 16 ms make 256 ms, which gives
    // 1.0, while the short one gives 16.0.
    EXPECT_EQ(counter.Describe(), "Last 16|256 frames (ms)\nWorst: 16.0|16.0\nAverage: 16.0|01.0");
    for (int i = 0; i < 248; ++i)
        counter.Update(0.008f);
    // After 248 frames of 8 ms the last 16 are all short, but the last 256 still hold 8 of the old
    // 16 ms frames.
    EXPECT_THAT(counter.Describe(), HasSubstr("Worst: 08.0|16.0"));
}

} // namespace
} // namespace veyrun
