/*
 * Drives the options screen through a simulated game and checks that a changed setting acts at
 * once, is stored, and comes back after a restart. The tests open the screen with OpenOptions,
 * pick list rows with Choose or send raw input, then read the result from the window, the fonts,
 * the language or the player profile. Language and profile are reached through static calls rather
 * than through the driver, so a test that changes the language puts it back to 0 at its end.
 * Device type, frame rate, display sizes and refused window modes are set on the driver to stand
 * for different machines.
 */
#include <gmock/gmock.h>

#include "core/data/localization.h"
#include "core/save/player_profile.h"
#include "game/app/window_settings.h"
#include "game/menus/options/option_table.h"
#include "game/ui/controls/settings_dropdown.h"
#include "game/ui/font_manager.h"
#include "game/ui/popups/yes_no_popup.h"
#include "support/game/menus_driver.h"

namespace veyrun {
namespace {

// The 0.3 seconds let the screen come up before callers look for its widgets.
void OpenOptions(MenusDriver& driver) {
    driver.OpenMainMenu();
    driver.Controller().ShowOptionsMenu();
    driver.Wait(0.3);
}

// The first Use opens the option's list and the second picks a row in it. The value is the row's
// index, counted from 0, not the value shown: Choose(driver, "Resolution", 2) takes the third
// size. The options screen must already be open.
void Choose(MenusDriver& driver, const std::string& option, int value) {
    driver.Use("Options/" + option);
    driver.Use(fmt::format("Options/{}/Option{}", option, value));
}

TEST(Options, TakeEffectAtOnceAndAfterARestart) {
    MenusDriver driver({.Input = InputDevice::Gamepad});
    OpenOptions(driver);
    // A reference, so later checks read the scales as they are then, not as they were here.
    const auto& scales = driver.Engine.Text.FontScales;
    EXPECT_THAT(scales, testing::Each(1.0f));

    Choose(driver, "BasicTextScale", 3);
    Choose(driver, "NumbersScale", 0);
    driver.Use("Options/TextSize");
    driver.Use("Options/AnimationSpeed");
    EXPECT_THAT(driver.TextProblems(), testing::IsEmpty());
    // Read before the language changes, to have something to compare the new caption with.
    const std::string speedCaption = driver.VisibleText("Options/AnimationSpeed");
    Choose(driver, "Language", 2);
    EXPECT_NE(driver.VisibleText("Options/AnimationSpeed"), speedCaption) << "every option speaks the new language";
    driver.FocusOn("MusicVolume");
    driver.Press(PadButton::DpadLeft);

    // Run twice, before and after the restart, so both passes check the same values.
    const auto expectApplied = [&] {
        // The scales are relative to 1.2: row 3 of the text scale gives 1.3 / 1.2, about 1.083,
        // and row 0 of the numbers scale gives 1 / 1.2, about 0.833.
        EXPECT_FLOAT_EQ(scales[size_t(Font::Body)], 1.3f / 1.2f);
        EXPECT_FLOAT_EQ(scales[size_t(Font::Numbers)], 1 / 1.2f);
        EXPECT_EQ(FontManager::CurrentFontSizeParams().Font, Font::Body);
        EXPECT_EQ(Localization::CurrentLanguage(), 2);
        EXPECT_EQ(PlayerProfile::Current().Settings.AnimationSpeed, 1);
        EXPECT_FLOAT_EQ(PlayerProfile::Current().SoundSettings.MusicVolume, 90);
    };
    expectApplied();

    driver.Wait(0.6);
    // Undoes font scales, font and language by hand, so the second check passes only if the
    // restart brings them back from what was stored.
    driver.Engine.Text.FontScales.fill(1);
    FontManager::SetFont({});
    Localization::SetLanguage(0);
    driver.Restart();
    expectApplied();
    Localization::SetLanguage(0);
}

// A choice from a list closes it; the focus comes back to the dropdown rather than staying on a hidden row.
TEST(Options, AfterAChoiceFromAListTheFocusIsBackOnItsDropdown) {
    MenusDriver driver({.Input = InputDevice::Gamepad});
    OpenOptions(driver);
    // The focus is compared by address, so it must be on the dropdown itself and not on a widget
    // within it.
    for (const char* option : {"BasicTextScale", "NumbersScale", "Language"}) {
        Choose(driver, option, 1);
        EXPECT_EQ(driver.Focused(), &driver.Get("Options/" + std::string(option)));
    }
    Localization::SetLanguage(0);
}

TEST(Options, AVolumeChangedJustBeforeTheScreenClosesIsKept) {
    MenusDriver driver({.Input = InputDevice::Gamepad});
    OpenOptions(driver);
    driver.FocusOn("MusicVolume");
    driver.Press(PadButton::DpadLeft);
    // Leaves the screen right after the volume step, with no wait between, so a save that needs
    // the screen to stay open would lose the change.
    driver.Press(PadButton::East);
    driver.Wait(1.5);
    driver.Restart();
    EXPECT_FLOAT_EQ(PlayerProfile::Current().SoundSettings.MusicVolume, 90);
}

TEST(Options, EscapeClosesAnOpenListFirst) {
    MenusDriver driver;
    OpenOptions(driver);
    driver.Use("Options/Language");
    driver.Press(Key::Escape);
    EXPECT_FALSE(driver.IsVisible("Language/List"));
    // Works only if Escape left the options screen open behind the closed list.
    Choose(driver, "Mode", 2);
    EXPECT_EQ(driver.Window.Mode(), WindowMode::Borderless);
}

// While a list is open the other options take no pointer: a click anywhere but the list lands on the screen's
// background, which closes the list and does nothing else.
TEST(Options, AClickOutsideAnOpenListOnlyClosesIt) {
    MenusDriver driver;
    OpenOptions(driver);
    const bool tooltips = PlayerProfile::Current().Settings.AutoShowTermsPanel;
    // A point 20 units outside the panel's corner, where no option lies.
    const glm::vec2 beside = driver.Get("Options/Panel").CanvasRect().Min - glm::vec2(20);
    for (const std::string aim : {"corner", "Options/Mode", "Options/TooltipDisplay", "Options/Columns"}) {
        driver.Use("Options/Language");
        ASSERT_TRUE(driver.IsVisible("Language/List"));
        // The other aims are hit 4 units inside their far corner, where a click would act on the
        // option if no list were open.
        if (aim == "corner")
            driver.Click(beside);
        else
            driver.Click(driver.Get(aim).CanvasRect().Max - glm::vec2(4));
        driver.Wait(0.3);
        EXPECT_FALSE(driver.IsVisible("Language/List")) << aim;
        EXPECT_FALSE(driver.IsVisible("Mode/List")) << aim;
        EXPECT_EQ(PlayerProfile::Current().Settings.AutoShowTermsPanel, tooltips) << aim;
        EXPECT_EQ(driver.CurrentScreen(), "Options") << aim;
        EXPECT_TRUE(driver.Get<SettingsDropdown>("Options/Mode").Interactable()) << aim;
    }
}

// Choosing a row also counts as having opened the list, and leaving the screen does not reset
// that: the first Escape stays on the screen, the second leaves it.
TEST(Options, AfterAListWasOpenedTheFirstEscapeReturnsToItEvenWhenTheScreenIsOpenedAgain) {
    MenusDriver driver;
    OpenOptions(driver);
    Choose(driver, "Language", 0);
    driver.GoBack();
    driver.Controller().ShowOptionsMenu();
    driver.Wait(0.3);
    driver.Press(Key::Escape);
    EXPECT_EQ(driver.CurrentScreen(), "Options");
    driver.Press(Key::Escape);
    EXPECT_NE(driver.CurrentScreen(), "Options");
}

TEST(Options, TheGraphicsColumnShowsWhileAGraphicsOptionIsOffered) {
    using E = OptionsElement;
    // The argument names the hidden elements. With all but the two text scales hidden, nothing of
    // the center column is left; with FXAA alone left, the column stays.
    EXPECT_FALSE(
        HasAny(EnabledOptions(E(int(E::All) & ~(int(E::BasicTextScale) | int(E::NumbersScale)))), CenterColumnMask))
        << "every element hidden but the text scales";
    EXPECT_TRUE(HasAny(EnabledOptions(E(int(E::All) & ~int(E::FXAA))), CenterColumnMask));

    MenusDriver driver;
    OpenOptions(driver);
    EXPECT_TRUE(driver.IsVisible("Options/Center"));
    EXPECT_TRUE(driver.IsVisible("Options/ResetProfile"));
    EXPECT_TRUE(driver.IsVisible("Options/Audio"));
}

TEST(Options, TheWindowChangesAtOnceAndOpensTheSameNextTime) {
    MenusDriver driver;
    // A size comes once for each refresh rate of the display, and is offered once.
    driver.Window.DisplayModes = {{1920, 1080}, {1280, 720}, {1920, 1080}, {2560, 1440}, {1600, 900}, {1280, 720}};
    OpenOptions(driver);
    driver.Use("Options/Resolution");
    // Six modes with two repeats become four rows, largest first, so Option2 below is 1600x900.
    EXPECT_THAT(driver.VisibleText("Resolution/List"), testing::HasSubstr("2560x1440\n1920x1080\n1600x900\n1280x720"));
    driver.Use("Options/Resolution/Option2");
    EXPECT_EQ(driver.Window.Size(), glm::ivec2(1600, 900));
    EXPECT_EQ(driver.Window.Mode(), WindowMode::Windowed);
    EXPECT_THAT(driver.TextProblems(), testing::IsEmpty());

    Choose(driver, "Mode", 0);
    // Going fullscreen must not overwrite the stored size: the window's own 1600x900 is kept
    // beside the new mode.
    EXPECT_EQ(StoredWindowOptions().Size, glm::ivec2(1600, 900));
    EXPECT_EQ(StoredWindowOptions().Mode, WindowMode::Fullscreen);
}

// A window that fills the screen takes the screen's size, which the system may give it some frames later.
TEST(Options, TheResolutionShownFollowsTheWindowThatAModeLeaves) {
    MenusDriver driver;
    OpenOptions(driver);
    Choose(driver, "Resolution", 2);
    Choose(driver, "Mode", 2);
    // Stands for the system's late resize: the size changes after the mode was chosen, and the
    // caption must follow it.
    driver.Window.Pixels = {2560, 1440};
    driver.Wait(0.1);
    EXPECT_THAT(driver.VisibleText("Options/Resolution"), testing::HasSubstr("2560x1440"));
    EXPECT_THAT(driver.VisibleText("Options/Mode"), testing::HasSubstr("Borderless"));
}

TEST(Options, AModeThatTheDisplayRefusesLeavesAWindowAndIsNotTriedAgainNextTime) {
    MenusDriver driver;
    driver.Window.RefusedMode = WindowMode::Fullscreen;
    OpenOptions(driver);
    Choose(driver, "Mode", 0);
    EXPECT_EQ(driver.Window.Mode(), WindowMode::Windowed);
    // The mode stored is the one the window ended up in, not the one asked for, or the next start
    // would ask for the refused mode again.
    EXPECT_EQ(StoredWindowOptions().Mode, WindowMode::Windowed);
    driver.Wait(0.1);
    EXPECT_THAT(driver.VisibleText("Options/Mode"), testing::HasSubstr("Window"));
}

TEST(Options, AResetKeepsOnlyTheAchievements) {
    MenusDriver driver;
    BecomeVeteran();
    const auto achievements = PlayerProfile::Current().CompletedAchievements;
    OpenOptions(driver);
    driver.Use("ResetProfile");
    driver.Click(driver.Get<YesNoPopup>("ConfirmReset").YesButton);
    driver.WaitForScene(SceneName::MainMenu);
    // Restarting shows that the reset reached the stored profile and not just the one in memory.
    driver.Restart();
    EXPECT_EQ(PlayerProfile::Current().CurrentLevel, 0);
    EXPECT_TRUE(std::ranges::equal(PlayerProfile::Current().CompletedAchievements, achievements));
}

TEST(Options, APhoneDropsTheReadableFontAndASlowOneItsEffectsUntilThePlayerTakesThemBack) {
    MenusDriver driver({.Input = InputDevice::Touch});
    auto& settings = PlayerProfile::Current().Settings;
    settings.TextSize = 0;
    OpenOptions(driver);
    EXPECT_FALSE(driver.FindActive("Options/Resolution"));
    EXPECT_EQ(settings.TextSize, 1) << "a phone has no high-readability font";
    EXPECT_NE(FontManager::CurrentFontSizeParams().Font, Font::Body);
    // Switches FXAA off by the player's own hand, which the last check relies on.
    driver.Use("Options/FXAA");
    driver.OpenMainMenu();

    // At 15 frames a second the effects survive 6 seconds and are gone by 10, so a short slow
    // spell does not lower them.
    driver.Clock.FrameSeconds = 1.0 / 15;
    driver.Wait(6);
    EXPECT_TRUE(settings.Bloom);
    driver.Wait(4);
    EXPECT_FALSE(settings.Bloom || settings.IK || settings.GlobalFog);

    driver.Tap(driver.Get<YesNoPopup>("GraphicsLowered").YesButton);
    // The frame rate is still low here, yet after the player's answer the effects stay on for 10
    // more seconds. FXAA stays off, because the answer restores what was lowered and not what the
    // player turned off.
    driver.Wait(10);
    EXPECT_TRUE(settings.Bloom && settings.IK && settings.GlobalFog);
    EXPECT_FALSE(settings.FXAA);
}

} // namespace
} // namespace veyrun
