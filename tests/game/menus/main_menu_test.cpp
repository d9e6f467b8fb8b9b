/*
 * Drives the menus outside a battle, from the title, pause menu and profile to the feedback form
 * and the credits, and checks what they offer, where the focus lands and what a choice does to the
 * saved runs and the profile. A typical test puts the state it needs into GameState and
 * PlayerProfile, opens the main menu, presses controls by name and reads the screen or the state
 * back. That state is global: some loops build a new driver for each pass, while others let the
 * state carry over, so the order of their cases matters. The CreditTransformScroll test needs no
 * menu and moves a bare widget.
 */
#include <gmock/gmock.h>

#include "core/data/localization.h"
#include "core/data/static_data.h"
#include "core/run/game_state.h"
#include "core/run/run_init.h"
#include "core/run/run_state.h"
#include "core/save/player_profile.h"
#include "engine/engine.h"
#include "game/menus/feedback_window.h"
#include "game/menus/return_to_menu_panel.h"
#include "game/menus/title/credit_transform_scroll.h"
#include "game/menus/title/credits_canvas.h"
#include "game/ui/popups/yes_no_popup.h"
#include "support/game/menus_driver.h"

namespace veyrun {
namespace {

using testing::IsEmpty;

// Fills only the slot of the saved normal run; GameState::CurrentRun stays as it was.
void SaveNormalRun() {
    GameState::NormalRun = RoguelikeRunInit::CreateNormalRun(HeroId(), GuideId(), {}, 1);
}

TEST(MainMenu, AStillMenuIsDrawnAtTheCalmRateUntilThePlayerDoesSomething) {
    MenusDriver driver;
    driver.OpenMainMenu();
    // The figures beside the title go on breathing and looking about.
    driver.Wait(3);
    // The rate is compared as a frame length, its reciprocal. The 0 expected after the mouse moves
    // sets no least length at all.
    EXPECT_EQ(driver.Window.ShortestFrame, 1 / engine::Engine::CalmFrameRate);
    // The move is queued for the window and arrives with the next step, so the very frame that
    // takes the input must already drop the calm rate.
    driver.Window.Queue([](engine::Input& input) { input.MoveMouse({900, 500}); });
    driver.Step();
    EXPECT_EQ(driver.Window.ShortestFrame, 0);
    // The calm rate has to return over an open options screen as well, not just on the title.
    driver.Use("SettingsButton");
    driver.Use("OptionsButton");
    driver.Wait(3);
    EXPECT_EQ(driver.Window.ShortestFrame, 1 / engine::Engine::CalmFrameRate);
}

TEST(MainMenu, OffersWhatTheSavesAllow) {
    // The first three flags are the state put in place, the last three the buttons expected from
    // it.
    struct Case {
        bool TutorialDone, TutorialSaved, RunSaved;
        bool Start, Continue, Replay;
    };
    MenusDriver driver;
    // A saved tutorial gives Continue without Start, while a finished tutorial with a saved run
    // gives both. The row that saves a normal run comes last because nothing in the loop clears
    // that slot again, so a row added after it would still find the run.
    for (const Case& row : {Case{false, false, false, true, false, false}, Case{false, true, false, false, true, true},
                            Case{true, true, false, true, false, true}, Case{true, false, true, true, true, true}}) {
        PlayerProfile::Current().TutorialCompleted = row.TutorialDone;
        // Rows without a saved tutorial write null, which clears what the row before may have
        // left.
        GameState::TutorialRun = row.TutorialSaved ? RoguelikeRunInit::CreateTutorialRun() : nullptr;
        if (row.RunSaved) SaveNormalRun();
        driver.OpenMainMenu();
        EXPECT_EQ(driver.IsVisible("Title/Start"), row.Start);
        EXPECT_EQ(driver.IsVisible("Title/Continue"), row.Continue);
        EXPECT_FALSE(driver.IsVisible("Title/Invite"));
        // The replay button belongs to the pause menu, which has to be open before its visibility
        // means anything.
        driver.Use("SettingsButton");
        EXPECT_EQ(driver.IsVisible("ReplayTutorial"), row.Replay);
    }
}

// The emblem of the hardest road won: none before the journey is done, then an expert, then a master from a win with
// six handicaps. The early-access notice is there and never shown.
TEST(MainMenu, TheDifficultyEmblemTellsTheHardestRoadWon) {
    // Either of the two achievements is enough for the master emblem, so each gets a row of its
    // own.
    enum class Victory { Nothing, Journey, LadyWithSix, VuzoWithSix };
    const struct {
        Victory Won;
        std::string_view Look, Tooltip;
    } rows[] = {{Victory::Nothing, "", ""},
                {Victory::Journey, "Expert", "UI_mode_expert"},
                {Victory::LadyWithSix, "Master", "UI_mode_master"},
                {Victory::VuzoWithSix, "Master", "UI_mode_master"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Look);
        MenusDriver driver;
        const auto& achievements = SpecificReferences::Load().Achievement;
        if (row.Won != Victory::Nothing) BecomeVeteran();
        OrderedSet<AchievementId>& completed = PlayerProfile::Current().CompletedAchievements;
        // Both are taken out first, whatever BecomeVeteran granted, so that a row holds at most
        // the one it names.
        completed.Remove(achievements.FinishLadyExpert);
        completed.Remove(achievements.FinishVuzoExpert);
        if (row.Won == Victory::LadyWithSix) completed.Add(achievements.FinishLadyExpert);
        if (row.Won == Victory::VuzoWithSix) completed.Add(achievements.FinishVuzoExpert);
        driver.OpenMainMenu();
        EXPECT_FALSE(driver.IsVisible("EarlyAccess"));
        // Finding the node shows that the notice is hidden rather than absent.
        ASSERT_TRUE(driver.Root().Find("EarlyAccess/Panel/Notice"));
        EXPECT_EQ(driver.IsVisible("Title/Difficulty"), !row.Look.empty());
        // Without an emblem there is no look to compare and nothing to hover.
        if (row.Look.empty()) continue;
        for (const char* look : {"Expert", "Master"})
            EXPECT_EQ(driver.IsVisible(fmt::format("Title/Difficulty/{}", look)), look == row.Look);
        driver.Hover("Title/Difficulty");
        EXPECT_EQ(driver.VisibleText("Title/Tooltip"), LocalizationHelper::GetUIDescription(row.Tooltip));
    }
}

TEST(MainMenu, TheTitleGoesUnderTheCreditsAndComesBackWithTheFocusOnTheWayOn) {
    MenusDriver driver({.Input = InputDevice::Gamepad});
    PlayerProfile::Current().TutorialCompleted = true;
    // The pass without a run must come first, since SaveNormalRun leaves its run in place for
    // whatever follows.
    for (const bool saved : {false, true}) {
        if (saved) SaveNormalRun();
        driver.OpenMainMenu();
        // The focus starts on the button that leads on: Continue with a saved run, otherwise
        // Start.
        EXPECT_EQ(driver.Focused()->Name, saved ? "Continue" : "Start");
        // The place of the start button is noted while the title still shows, to ask later what
        // lies at that point under the credits.
        const glm::vec2 start = driver.Get("Title/Start").CanvasRect().Center();
        driver.Use("CreditsButton");
        EXPECT_FALSE(driver.IsVisible("Title/Start"));
        // The hit may be a widget deep inside a screen, so its parents are climbed to the nearest
        // Title or Credits. Ending at Title, or at nothing, fails.
        const Node* under = driver.Engine.Canvas.WidgetAt(start);
        while (under && under->Name != "Title" && under->Name != "Credits")
            under = under->Parent();
        EXPECT_TRUE(under && under->Name == "Credits") << "nothing of the title is pressed there";
        driver.GoBack();
        driver.Wait(0.5);
        EXPECT_TRUE(driver.IsVisible("Title/Start"));
    }
}

TEST(MainMenu, LeadsANewcomerToTheTutorialAndAnyoneElseToANewRun) {
    MenusDriver driver;
    driver.OpenMainMenu();
    driver.Use("Title/Start");
    driver.WaitForScene(SceneName::RoguelikeMap);
    EXPECT_TRUE(GameState::CurrentRun && GameState::CurrentRun->IsTutorial());

    // The same driver goes on: only the profile changes and the menu is opened again, so the
    // profile decides where Start leads.
    BecomeVeteran();
    driver.OpenMainMenu();
    driver.Use("Title/Start");
    driver.WaitForScene(SceneName::RoguelikeMap);
    // A normal run passes through an overview first and is started from there, unlike the tutorial
    // above.
    driver.Use("Overview/Begin");
    EXPECT_TRUE(GameState::NormalRun);
}

TEST(MainMenu, ANewRunEndsTheSavedOneEvenAfterAReplayedTutorial) {
    MenusDriver driver;
    BecomeVeteran();
    // This is the gained level that the last expectation finds shown in the run summary.
    ++PlayerProfile::Current().CurrentLevel;
    SaveNormalRun();
    // One index serves both the run's counters and the profile's, which lets the test follow a
    // single value from one to the other.
    const auto lasting = size_t(SpecificReferences::Load().AchievementCounter.TinkerSavedCounter.Idx);
    // The 3 exists only in the run. Finding it in the profile later shows that ending the run
    // carried the counter over before the run was dropped.
    GameState::NormalRun->AchievementCounters[lasting] = 3;
    // The current run is now the tutorial, so the counters must be taken from the saved normal run
    // and not from whichever run is current.
    GameState::CurrentRun = GameState::TutorialRun = RoguelikeRunInit::CreateTutorialRun();
    driver.OpenMainMenu();

    driver.Use("Title/Start");
    // Escape declines the question, and the saved run must survive that.
    driver.Press(Key::Escape);
    EXPECT_TRUE(GameState::NormalRun);

    driver.Use("Title/Start");
    driver.Click(driver.Get<YesNoPopup>("ConfirmNewRun").YesButton);
    EXPECT_FALSE(GameState::NormalRun);
    EXPECT_EQ(PlayerProfile::Current().AchievementCounters[lasting], 3);
    EXPECT_EQ(driver.CurrentScreen(), "RunSummary") << "the level gained is shown before the run starts";
}

TEST(PauseMenu, SkippingTheTutorialStartsARunUnlessOneIsSavedAndDecliningChangesNothing) {
    // The second pass expects an unfinished tutorial and no saved run, although the first pass
    // leaves both behind, so it depends on the new driver for a clean start.
    for (const bool runSaved : {true, false}) {
        SCOPED_TRACE(runSaved ? "run saved" : "no run saved");
        MenusDriver driver;
        if (runSaved) SaveNormalRun();
        // With no run saved this is null, and the comparison at the end then says that the slot is
        // still empty when the map is reached.
        const auto saved = GameState::NormalRun;
        GameState::CurrentRun = GameState::TutorialRun = RoguelikeRunInit::CreateTutorialRun();
        driver.OpenMainMenu();
        // The mode is set by hand, because the menu is opened over the title here and not from
        // inside the tutorial.
        driver.Get<ReturnToMenuPanel>("PauseMenu")
            .Init(ReturnToMenuPanel::PauseMenuMode::SkipTutorial, driver.Controller());

        driver.Use("SettingsButton");
        driver.Use("SkipTutorial");
        driver.Click(driver.Get<YesNoPopup>("ConfirmSkip").NoButton);
        EXPECT_FALSE(PlayerProfile::Current().TutorialCompleted);
        EXPECT_TRUE(GameState::TutorialRun);

        driver.Use("SkipTutorial");
        driver.Click(driver.Get<YesNoPopup>("ConfirmSkip").YesButton);
        // With a run saved the player returns to the menu, where it can be continued; without one
        // the way leads straight to the map.
        driver.WaitForScene(runSaved ? SceneName::MainMenu : SceneName::RoguelikeMap);
        EXPECT_TRUE(PlayerProfile::Current().TutorialCompleted);
        EXPECT_EQ(GameState::NormalRun, saved);
        EXPECT_FALSE(GameState::TutorialRun);
    }
}

TEST(Feedback, TabWalksTheFieldsAndSendingEmptiesTheForm) {
    MenusDriver driver;
    driver.OpenMainMenu();
    driver.Use("SettingsButton");
    driver.Use("Feedback/Open");
    // Tab comes before each text, so the first press has to enter the first field and the next two
    // move on in order.
    for (const char* text : {"Ann", "Boars", "Too many"}) {
        driver.Press(Key::Tab);
        driver.Type(text);
    }
    driver.Use("Type/Story");
    driver.Use("Opinion/Neutral");
    const auto& form = driver.Get<FeedbackWindow>("Feedback");
    const Telemetry::Feedback record = form.Record();
    // Neutral is already chosen on an empty form, as the last expectation shows. Pressing it again
    // therefore clears the opinion, and the record says "Unspecified".
    EXPECT_THAT(record, testing::FieldsAre("Ann", "Boars", "Too many", "Story", "Unspecified", std::nullopt));

    driver.Use("Feedback/Send");
    EXPECT_FALSE(form.IsOpen());
    EXPECT_THAT(form.Record(), testing::FieldsAre("", "", "", "Other", "Neutral", std::nullopt));
}

TEST(Credits, RollOnWhileTheGameClockStandsAndStartAgainAtTheTop) {
    MenusDriver driver;
    driver.OpenMainMenu();
    driver.Use("CreditsButton");
    const Widget& roll = driver.Get("Credits/Roll");
    const float start = roll.Shift.y;
    // With the scale at 0 the game clock stands still, so any movement in the next second must
    // come from another clock.
    driver.Engine.Time.Scale = 0;
    driver.Wait(1);
    // Canvas y runs downward, so a rising roll has a falling shift: it must lose more than 20
    // units in that second.
    EXPECT_LT(roll.Shift.y, start - 20);
    driver.Engine.Time.Scale = 1;
    // A roll that only rises stays below its starting value, so a greater shift can be seen only
    // after it has come round.
    EXPECT_TRUE(driver.WaitUntil([&] { return roll.Shift.y > start; }, 120)) << "the text comes round from below";

    // Closed while the roll is somewhere below its start, the credits must begin again at the
    // first line when reopened.
    driver.Use("Credits/Close");
    driver.Use("CreditsButton");
    EXPECT_NEAR(roll.Shift.y, start, 1);
}

TEST(Credits, StartAtTheTopAndComeRoundFromBelowOnceTheyHaveLeftTheWindow) {
    MenusDriver driver({.Input = InputDevice::Gamepad});
    driver.OpenMainMenu();
    driver.Use("CreditsButton");
    const auto& credits = driver.Get<CreditsCanvas>("Credits");
    const Widget& roll = driver.Get("Credits/Roll");
    const Rect window = driver.Get("Credits/Window").CanvasRect();
    EXPECT_LE(roll.CanvasRect().Min.y, window.Min.y) << "the first line shows at once";
    // Together the two bounds let the roll's top lie from level with the window's top to just
    // under 30 units above it.
    EXPECT_GT(roll.CanvasRect().Min.y, window.Min.y - 30);
    EXPECT_EQ(driver.Focused()->Name, "Credits") << "nothing to press: the focus only rests there";

    float lastBottom = 0;
    // The bottom edge is recorded on each check until the scroll position exceeds 1, which marks
    // the jump. lastBottom then still holds the edge from just before it, while the roll's
    // rectangle already shows the place after it.
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            if (credits.ScrollPosition() > 1) return true;
            lastBottom = roll.CanvasRect().Max.y;
            return false;
        },
        60));
    // Within a frame's step of the roll's offsets, 40 units past the top and below the bottom.
    EXPECT_NEAR(lastBottom, window.Min.y - 40, 2);
    EXPECT_NEAR(roll.CanvasRect().Min.y, window.Max.y + 40, 2);
}

TEST(Credits, TheMotesBesideTheRollTurnBackOutOfSight) {
    // Three window shapes, 16:9, 4:3 and 20:9, because the motes' limits have to lie out of sight
    // on canvases of different sizes.
    for (const glm::ivec2 window : {glm::ivec2(1920, 1080), glm::ivec2(1024, 768), glm::ivec2(2400, 1080)}) {
        SCOPED_TRACE(window.x);
        MenusDriver driver({.WindowSize = window});
        driver.OpenMainMenu();
        driver.Use("CreditsButton");
        auto& credits = driver.Get<CreditsCanvas>("Credits");
        int motes = 0;
        credits.ForEachNode([&](Node& node) {
            auto* scroll = node.Get<CreditTransformScroll>();
            if (!scroll) return;
            ++motes;
            auto& mote = dynamic_cast<Widget&>(node);
            for (const bool top : {true, false}) {
                // The mote is put straight at each end of its path instead of waiting for it to
                // drift there. Whatever the names suggest, MaxBottom is the position at the top
                // where it turns back and MinTop the one below where it starts again. The sign
                // flips because positions count upward.
                mote.Shift.y = -(top ? scroll->MaxBottom : scroll->MinTop);
                mote.LayOutNow();
                const Rect area = mote.CanvasRect();
                if (top)
                    EXPECT_LT(area.Max.y, -20) << "above the top as it turns back";
                else
                    EXPECT_GT(area.Min.y, credits.Size().y + 20) << "below the bottom as it starts again";
            }
        });
        // Without a single mote the checks above would never run and the test would pass empty.
        EXPECT_GT(motes, 0);
    }
}

TEST(CreditTransformScroll, RisesAStepAFrameAndStartsAgainLowOnceItIsPastTheTop) {
    UiDriver driver;
    auto& credit = driver.Root().Add<Widget>("Credit");
    auto& scroll = credit.AddComponent<CreditTransformScroll>();
    scroll.Credit = credit;
    // The first step must record the start before it moves: shift -10 is kept as position 10, and
    // only then does the widget rise by 0.5 to -10.5.
    credit.Shift.y = -10;
    driver.Step();
    EXPECT_FLOAT_EQ(scroll.initPos, 10);
    EXPECT_FLOAT_EQ(credit.Shift.y, -10.5f) << "a canvas's y runs downward";

    struct Case {
        float From, To;
    };
    // The step is added first and the limit of 600 is strict: 599.8 becomes 600.3 and restarts at
    // -270, 599.5 lands exactly on 600 and stays, and 600 becomes 600.5 and restarts.
    for (const Case step : {Case{599.8f, -270}, {599.5f, 600}, {600, -270}}) {
        credit.Shift.y = -step.From;
        driver.Step();
        EXPECT_FLOAT_EQ(-credit.Shift.y, step.To) << step.From;
    }
    // The last case left the widget at -270, so this returns it to the recorded start and not to
    // the restart point.
    scroll.ResetPosition();
    EXPECT_FLOAT_EQ(credit.Shift.y, -10);
}

class MenusByDevice : public testing::TestWithParam<InputDevice> {};

TEST_P(MenusByDevice, EveryScreenIsReachedAndLeft) {
    MenusDriver driver({.Input = GetParam(), .WindowSize = {1280, 720}});
    BecomeVeteran();
    driver.OpenMainMenu();
    const auto expectAt = [&](const char* screen) {
        EXPECT_EQ(driver.CurrentScreen(), screen);
        EXPECT_THAT(driver.TextProblems(), IsEmpty()) << screen;
    };

    driver.Use("CreditsButton");
    EXPECT_EQ(driver.CurrentScreen(), "Credits");
    // The second argument names the pad button that does the same on a gamepad, so one walk serves
    // the three devices.
    driver.Use("Credits/Close", PadButton::East);
    expectAt("Title");

    driver.Use("SettingsButton", PadButton::Start);
    driver.Use("OptionsButton");
    expectAt("Options");
    // Each step back leaves one screen: options to pause menu here, then pause menu to title.
    driver.GoBack();
    expectAt("PauseMenu");
    driver.GoBack();

    driver.Use("ProfileButton", PadButton::Select);
    driver.Use("Profile/TalentScore", PadButton::West);
    expectAt("ProfileRewards");
    driver.GoBack();
    // The shoulder button names no tab, so with a pad the tabs have to be visited in their order,
    // Tab1 before Tab2.
    driver.Use("Profile/Tabs/Tab1", PadButton::RightShoulder);
    driver.Use("Mechanics/Entry0");
    EXPECT_TRUE(driver.IsVisible("Glossary/Mechanic"));
    // East must close only the mechanic's page. The next step still needs the profile open beneath
    // it.
    driver.Use("Glossary/Mechanic", PadButton::East);
    EXPECT_FALSE(driver.IsVisible("Glossary/Mechanic"));
    driver.Use("Profile/Tabs/Tab2", PadButton::RightShoulder);
    EXPECT_TRUE(driver.IsVisible("Collection/Item0"));
    expectAt("Profile");
    driver.GoBack();
    expectAt("Title");
}

INSTANTIATE_TEST_SUITE_P(, MenusByDevice,
                         testing::Values(InputDevice::Mouse, InputDevice::Touch, InputDevice::Gamepad));

} // namespace
} // namespace veyrun
