/*
 * Tests the menu where a hero, a guide and a difficulty are chosen, and the run panel that shows
 * the difficulty again during a run. A shared helper opens the selection over the main menu; the
 * tests then press, hover or focus its controls by name and read the widgets, the profile or the
 * values handed to the completion callback. Two tests are repeated for mouse, touch and gamepad,
 * since focus and pointer pick things differently. The profile is shared state: what a test writes
 * there before the screen is shown decides whether lessons come and what is selected.
 */
#include "game/menus/selection/character_selection_screen.h"

#include <gmock/gmock.h>

#include "core/battle/sides.h"
#include "core/data/static_data.h"
#include "core/run/game_state.h"
#include "core/run/run_init.h"
#include "core/run/run_state.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"
#include "game/menus/selection/character_widgets.h"
#include "game/menus/selection/chill_mode_button.h"
#include "game/menus/shared_menus.h"
#include "support/base/log_capture.h"
#include "support/game/menus_driver.h"
#include "support/game/run_player.h"

namespace veyrun {
namespace {

using testing::HasSubstr;

// Each call goes through the main menu and adds a new screen, so a test may call it twice to see
// what a second visit shows. Changes to the profile that should count on opening must be made
// before the call. The wait lets the screen come in before it is used.
void ShowSelection(MenusDriver& driver, CharacterSelectionScreen::Completion onComplete = {}) {
    driver.OpenMainMenu();
    auto& screen = driver.AddScreen<CharacterSelectionScreen>("Selection");
    screen.Show(driver.Controller(), std::move(onComplete));
    driver.Controller().PushScreen(screen);
    driver.Wait(0.3);
}

class SelectionByDevice : public testing::TestWithParam<InputDevice> {};

TEST_P(SelectionByDevice, HandsOverTheHeroTheirGuideAndTheDifficulty) {
    MenusDriver driver({.Input = GetParam()});
    BecomeVeteran();
    std::string chosen;
    ShowSelection(driver, [&](HeroId hero, GuideId guide, const DifficultyInfo& difficulty) {
        // Puts the whole choice into one string, so a single comparison covers the hero, the
        // guide, the number of talents and the level.
        chosen = fmt::format("{} {} {} {}", hero->StringId, guide->StringId, difficulty.GetTalentCount(),
                             difficulty.GetLevel());
    });
    driver.Use("Guide/Change");
    // Even with a veteran's progress this guide cannot be picked.
    EXPECT_FALSE(driver.Get<MirelButton>("Guides/Choice6").Interactable());
    driver.Use("Guides/Choice1");
    driver.Use("Guides/Confirm", PadButton::North);
    driver.Use("Hero/Change");
    driver.Use("Heroes/Choice1");
    // The heroes are left by Back and not by Confirm, yet the pick holds: the final string names
    // oh_vuzo.
    driver.Use("Selection/Back", PadButton::East);
    // The colours of the menu follow the hero just picked.
    EXPECT_EQ(MenuFactions().Owner, Faction::Sands);
    driver.Use("Selection/Talent1");
    EXPECT_TRUE(driver.IsVisible("Selection/Tree/Tooltip"));
    driver.Use("Selection/Tier0/WholeTier");
    // Using the whole tier must take away the tooltip that the single talent opened.
    EXPECT_FALSE(driver.IsVisible("Selection/Tree/Tooltip"));
    EXPECT_THAT(driver.TextProblems(), testing::IsEmpty());
    driver.Use("Overview/Begin", PadButton::North);
    // Talent1 was picked first and the whole tier after it, and together they must count as 2
    // talents.
    EXPECT_EQ(chosen, "oh_vuzo fc_enju_vuzo 2 6");
}

TEST_P(SelectionByDevice, TheHeroesPreviewWaitsForAPickWhereTheGuidesShowsTheCurrentGuide) {
    MenusDriver driver({.Input = GetParam()});
    BecomeVeteran();
    ShowSelection(driver);
    driver.Use("Hero/Change");
    // The gamepad's focus picks the hero it lands on.
    EXPECT_EQ(driver.IsVisible("Heroes/Preview"), GetParam() == InputDevice::Gamepad);
    driver.Use("Heroes/Choice1");
    EXPECT_TRUE(driver.IsVisible("Heroes/Preview"));
    driver.Use("Heroes/Confirm", PadButton::North);
    driver.Use("Guide/Change");
    EXPECT_TRUE(driver.IsVisible("Guides/Preview"));
}

INSTANTIATE_TEST_SUITE_P(, SelectionByDevice,
                         testing::Values(InputDevice::Mouse, InputDevice::Touch, InputDevice::Gamepad));

TEST(CharacterSelection, LessonsComeOnceAndADamagedChoiceIsMended) {
    MenusDriver driver({.Input = InputDevice::Gamepad});
    BecomeVeteran();
    PlayerProfile& profile = PlayerProfile::Current();
    // With no lesson marked as done, the lessons come up when the screen is shown.
    profile.CompletedTutorialMask = {};
    profile.DifficultySettings.RelaxedMode = true;
    // Neither 9 nor -1 is the id of an existing character, as in a damaged save. Showing the
    // screen has to put valid ones in their place.
    profile.SelectedHero = HeroId(9);
    profile.SelectedGuide = GuideId(-1);
    ShowSelection(driver);
    EXPECT_TRUE(profile.SelectedHero.Exists() && profile.SelectedGuide.Exists());

    int slides = 0;
    // The limit of 10 ends the loop if a lesson never closes; the count then fails against 4 and
    // the test does not hang.
    for (; driver.FindActive("Lesson") && slides < 10; ++slides)
        driver.Press(PadButton::South);
    EXPECT_EQ(slides, 4);
    EXPECT_FALSE(profile.DifficultySettings.RelaxedMode);
    // The lessons have switched relaxed mode off.
    EXPECT_EQ(driver.Focused()->Name, "Journey");

    // The first visit has marked the lessons as done, so a second one must open without them.
    ShowSelection(driver);
    EXPECT_FALSE(driver.FindActive("Lesson"));
}

TEST(CharacterSelection, OnlyAPortraitThatIsNotPickedLightsUpUnderThePointer) {
    MenusDriver driver;
    BecomeVeteran();
    ShowSelection(driver);
    driver.Use("Hero/Change");
    // Steps a frame before reading, so the highlight has caught up with the last move or press.
    const auto lit = [&](std::string_view button) {
        driver.Step();
        return driver.Get<CharacterSelectionButton>(button).Hex.IsHighlighted();
    };
    driver.MoveTo("Heroes/Choice0");
    EXPECT_TRUE(lit("Heroes/Choice0"));
    driver.Use("Heroes/Choice0");
    // The pointer has not moved; the pick alone puts out the light.
    EXPECT_FALSE(lit("Heroes/Choice0")) << "picked under the pointer";
    driver.MoveTo("Heroes/Choice1");
    EXPECT_FALSE(lit("Heroes/Choice0"));
    EXPECT_TRUE(lit("Heroes/Choice1"));
}

TEST(CharacterSelection, ALessonTakesTheGamepadAndBeginsNothing) {
    MenusDriver driver({.Input = InputDevice::Gamepad});
    BecomeVeteran();
    PlayerProfile::Current().CompletedTutorialMask = {};
    bool begun = false;
    // Set only if the screen hands over a choice, which is how a run would begin.
    ShowSelection(driver, [&](HeroId, GuideId, const DifficultyInfo&) { begun = true; });
    ASSERT_TRUE(driver.FindActive("Lesson"));
    // North is the button that begins the run on this screen, so the lesson in front has to
    // swallow it.
    driver.Press(PadButton::North);
    EXPECT_FALSE(begun);
    EXPECT_TRUE(driver.FindActive("Lesson"));
}

TEST(CharacterSelection, EscapeClosesTheRewardsPreviewBeforeItLeavesTheMenu) {
    MenusDriver driver;
    BecomeVeteran();
    ShowSelection(driver);
    driver.Use("Selection/TalentScore");
    ASSERT_TRUE(driver.FindActive("RewardsPreview"));
    auto& screen = driver.Get<CharacterSelectionScreen>("Selection");
    // True means that the key was used up here, so whoever passed it on must not also leave the
    // menu.
    EXPECT_TRUE(screen.HandleEscape());
    driver.Step();
    EXPECT_FALSE(driver.FindActive("RewardsPreview"));
    // One press closes one layer: the selection below stays open.
    EXPECT_TRUE(driver.FindActive("Selection/Overview"));
}

// Beside its card a hero shows its first two skills, and a guide its first skill and its talisman; the hero's starting
// talisman is not among them.
TEST(CharacterSelection, APreviewShowsBesideTheCardTwoSkillsOrASkillAndATalisman) {
    MenusDriver driver;
    BecomeVeteran();
    // Fixes the guide, so the names expected in the rows below do not depend on the default
    // choice.
    PlayerProfile::Current().SelectedGuide = SpecificReferences::Load().Guides.Raiku;
    ShowSelection(driver);
    const struct {
        std::string_view Panel;
        std::vector<std::string> Names;
    } rows[] = {{"Hero", {"Lifetouch", "Piercing Thorn"}}, {"Guide", {"Echo", "Raiku's Notes"}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Panel);
        const auto tile = [&](size_t i) { return fmt::format("Selection/{}/Specials/Special{}", row.Panel, i); };
        for (size_t i = 0; i < row.Names.size(); ++i) {
            // Counts from Special1: for two names, Special1 and Special2 must show them in the
            // details, and Special3 must not be visible.
            driver.Hover(tile(i + 1));
            EXPECT_THAT(driver.VisibleText("Selection/Details"), HasSubstr(row.Names[i]));
        }
        EXPECT_FALSE(driver.IsVisible(tile(row.Names.size() + 1)));
    }
}

// Resting on a portrait picks it, so the way back from the preview must not pass by another one.
TEST(CharacterSelection, LeavingThePreviewToTheLeftComesBackToTheOnePicked) {
    MenusDriver driver({.Input = InputDevice::Gamepad});
    BecomeVeteran();
    ShowSelection(driver);
    driver.Use("Guide/Change");
    driver.FocusOn("Guides/Choice4");
    // Read after the focus has moved, because landing on the portrait is what picks it.
    const GuideId picked = PlayerProfile::Current().SelectedGuide;
    for (const std::string_view tile : {"Guides/Preview/Specials/Special0", "Guides/Preview/Cards/Row0/Card0"}) {
        SCOPED_TRACE(tile);
        // Puts the focus straight onto the tile, without passing portraits on the way that would
        // change the pick.
        ASSERT_TRUE(driver.Controller().TryMoveToNode(&driver.Get<MirelButton>(tile).Leaf()));
        driver.Press(PadButton::DpadLeft);
        EXPECT_EQ(driver.Focused()->Name, "Choice4");
        EXPECT_EQ(PlayerProfile::Current().SelectedGuide, picked);
    }
    // Within a row the tiles lead to one another.
    driver.Controller().TryMoveToNode(&driver.Get<MirelButton>("Guides/Preview/Specials/Special1").Leaf());
    driver.Press(PadButton::DpadLeft);
    EXPECT_EQ(driver.Focused()->Name, "Special0");

    auto& roster = *driver.Get<Widget>("Guides/Roster").Get<CharacterSelectionNavigationGroup>();
    // No character has the index -1, so these buttons no longer count as picked and the group is
    // left without a default.
    for (const std::string_view button : {"Guides/Choice0", "Guides/Choice4"})
        driver.Get<CharacterSelectionButton>(button).UpdateCurrent(-1);
    const LogCapture log;
    // With nothing picked the group returns null and says so in the log, and does not choose a
    // portrait by itself.
    EXPECT_EQ(roster.GetDefault({}), nullptr);
    EXPECT_TRUE(log.Contains("No character button was selected"));
}

TEST(DifficultyTree, InRelaxedModeTheMasteriesFadeAwayAfterTheTreeIsShown) {
    MenusDriver driver;
    BecomeVeteran();
    PlayerProfile::Current().DifficultySettings.RelaxedMode = true;
    // The screen has only just come in, so the masteries are still partly visible here and gone a
    // second later.
    ShowSelection(driver);
    const Widget& masteries = driver.Get<Widget>("Selection/Tree/Masteries");
    EXPECT_GT(masteries.Opacity, 0);
    driver.Wait(1);
    EXPECT_EQ(masteries.Opacity, 0);
    // At no opacity the masteries must also stop taking input, or an unseen control could still be
    // pressed.
    EXPECT_FALSE(masteries.Interactive);
}

// Before the first chapter there is nothing but the mode to choose, and its switch is one button.
TEST(DifficultyTree, WithNothingElseToChooseTheModeIsOneButtonThatTurnsOverToTheChosenMode) {
    MenusDriver driver({.Input = InputDevice::Gamepad});
    // The profile is left without a veteran's progress, which is what reduces the choice to the
    // mode alone.
    ShowSelection(driver);
    while (driver.FindActive("Lesson"))
        driver.Press(PadButton::South);
    // A reference, so it shows the mode after each press without being read again.
    const DifficultyInfo& chosen = PlayerProfile::Current().DifficultySettings;
    ASSERT_FALSE(chosen.RelaxedMode);
    EXPECT_FALSE(driver.IsVisible("Selection/Tree/Journey") || driver.IsVisible("Selection/Tree/Relaxed"));
    auto& button = driver.Get<ChillModeButton>("Selection/Tree/ModeSwitch");
    EXPECT_EQ(driver.Focused(), &button);
    // Kept as a copy, because the button's own look changes with the mode.
    const Color journeyGlass = button.Look.Rest.Fill.From;

    // Turns the button over and back again, so both directions are checked.
    for (const bool relaxed : {true, false}) {
        SCOPED_TRACE(relaxed);
        driver.Press(PadButton::South);
        EXPECT_EQ(chosen.RelaxedMode, relaxed);
        // The colour changes at the press, before the button has finished turning.
        EXPECT_EQ(button.Look.Rest.Fill.From == journeyGlass, !relaxed);
        driver.Wait(0.35);
        // Halfway over, neither face shows.
        EXPECT_GT(button.Angle, 45);
        EXPECT_LT(button.Angle, 135);
        EXPECT_LT(button.ChillTextOpacity() + button.JourneyTextOpacity(), 0.5f);
        driver.Wait(0.6);
        // After 0.95 seconds in all the turn is over, and the button rests at exactly 180 or 0
        // degrees with one text fully shown.
        EXPECT_EQ(button.Angle, relaxed ? 180 : 0);
        EXPECT_EQ(button.ChillTextOpacity(), relaxed ? 1 : 0);
        EXPECT_EQ(button.JourneyTextOpacity(), relaxed ? 0 : 1);
        EXPECT_THAT(driver.VisibleText(button), HasSubstr(relaxed ? "Relaxed" : "Journey"));
    }
}

// A stop at a refuge has no name but is no fault; a map whose node points past its lists is one, said in its own words.
TEST(RunPanel, ARefugeShowsTheChapterAndTheTreeAndABrokenMapNeither) {
    MenusDriver driver;
    BecomeVeteran();
    RoguelikeMap& map = RunPlayer::Prepare().Map;
    RoguelikeMap::Chapter& chapter = map.CurrentChapter;
    driver.OpenMainMenu();
    // Gives the index of the first node of a type. If there is none, the index equals the number
    // of nodes, which the assertion below rules out for the refuge.
    const auto nodeOf = [&](MapNodeType type) {
        return int(std::ranges::find(chapter.Nodes.Type, type) - chapter.Nodes.Type.begin());
    };
    map.CurrentNodeIdx = nodeOf(MapNodeType::Refuge);
    ASSERT_LT(size_t(map.CurrentNodeIdx), chapter.Nodes.Type.size());
    {
        // Limited to this block, so the capture ends before the broken map is tried with one of
        // its own.
        const LogCapture log;
        driver.Controller().ShowRunPanel();
        EXPECT_TRUE(log.Errors().empty());
    }
    EXPECT_NE(driver.Get<Label>("RunPanel/Chapter").Text(), "");
    EXPECT_EQ(driver.Get<Label>("RunPanel/Node").Text(), "");
    EXPECT_TRUE(driver.IsVisible("RunPanel/Tree"));
    driver.GoBack();

    map.CurrentNodeIdx = nodeOf(MapNodeType::BattleStandard);
    int& config = chapter.Nodes.ConfigIdx.at(size_t(map.CurrentNodeIdx));
    // One past the last battle, the smallest index that is out of range.
    config = int(chapter.Battles.LevelData.size());
    std::string failure;
    // The wording of this exception differs between standard libraries, so the expected message is
    // taken from the same failing access and not written out.
    try {
        (void)chapter.Battles.LevelData.at(size_t(config));
    } catch (const std::out_of_range& error) {
        failure = error.what();
    }
    const LogCapture log;
    driver.Controller().ShowRunPanel();
    // Exactly one error, in the words of the exception itself.
    EXPECT_THAT(log.Errors(), testing::ElementsAre(failure));
    // The first opening filled in the chapter, so this also shows that nothing old is left on the
    // panel.
    EXPECT_EQ(driver.Get<Label>("RunPanel/Chapter").Text(), "");
    EXPECT_FALSE(driver.IsVisible("RunPanel/Tree"));
}

TEST(DifficultyTree, AWholeTierIsSavedButNothingChangesOnTheRunPanel) {
    MenusDriver driver;
    BecomeVeteran();
    ShowSelection(driver);
    // Gets earlier writes out of the way; the second flush makes sure that the change of the tier
    // is on disk before the profile is read back.
    SaveGameSystem::Flush();
    driver.Use("Selection/Tier0/WholeTier");
    SaveGameSystem::Flush();
    // Read from the saved file and not from the current profile, so it proves that the tier was
    // really written.
    const DifficultyInfo saved = SaveGameSystem::LoadPlayerProfile().DifficultySettings;
    EXPECT_EQ(saved.GetDifficultyModCount(), 5);

    // The run panel shows a run, so one is created first.
    GameState::NormalRun = RoguelikeRunInit::CreateNormalRun(HeroId(), GuideId(), {}, 1);
    driver.Controller().ShowRunPanel();
    for (const char* control :
         {"RunPanel/Tier0/WholeTier", "RunPanel/Talent0", "RunPanel/Mastery0", "RunPanel/Relaxed"})
        driver.Use(control);
    // The controls on the run panel are there to be looked at: using them must leave the settings
    // as they were saved.
    EXPECT_EQ(PlayerProfile::Current().DifficultySettings, saved);
}

} // namespace
} // namespace veyrun
