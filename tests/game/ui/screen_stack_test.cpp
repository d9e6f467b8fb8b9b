/*
 * Drives a controller with four pages, a yes/no popup and the shared buttons around them, by
 * keyboard, mouse and gamepad. The fixture hands the pages and panels to the controller and pushes
 * the title page, so each test starts with that page alone on the stack. Results are read from
 * three places: the names of the active pages, the log that the page buttons write to, and the
 * flags that the panels keep.
 */
#include <gmock/gmock.h>

#include "core/data/static_data.h"
#include "core/save/player_profile.h"
#include "game/ui/popups/yes_no_popup.h"
#include "support/base/log_capture.h"
#include "support/core/scoped_progress.h"
#include "support/game/ui_driver.h"

namespace veyrun {
namespace {

using testing::ElementsAre;

/// Two buttons side by side, which write their clicks into a log.
struct Page : SharedScreen {
    Page(ScreenChrome chrome, std::vector<std::string>& log) : SharedScreen(chrome) {
        Flow = Row(40).Centered();
        AddComponent<AutoNavigation>();
        // The button's name is captured by value because the loop variable is gone by the time of
        // a click; the log is captured by reference and must outlive the page. A click reads as
        // \"Title Left\".
        for (const char* name : {"Left", "Right"})
            Add<MirelButton>(name, Term{}).Init([this, name, &log] { log.push_back(Name + " " + name); });
    }

    bool HandlesEscape = false;

    void Show(UISceneController&) override { SetActive(true); }
    // Reading the flag also clears it, so a page that is told to handle Escape swallows one press
    // and lets the next through.
    bool HandleEscape() override { return std::exchange(HandlesEscape, false); }
};

// Serves the controller as details view and as state panel at once, and remembers only what was
// last asked of it, so that tests can check the calls without any drawn panel.
struct Panels final : IDetailsView, IStatePanel {
    bool TermsShown = false;
    bool StateShown = false;

    void Hide() override {}
    void ShowTermsPanel() override { TermsShown = true; }
    void HideTermsPanel() override { TermsShown = false; }
    void Init(UISceneController&) override {}
    void Show(bool shown) override { StateShown = shown; }
    bool IsShown() const override { return StateShown; }
    void SetControlMode(ButtonMode) override {}
    void UpdateSecondaryConfirmInput(GamepadButton&) override {}
};

struct ScreenStackTest : testing::Test {
    // The order of these members matters. The pages are added through the controller and take the
    // log by reference, so both must exist first; and as members are destroyed in reverse, the log
    // and the panels outlive the driver.
    std::vector<std::string> log;
    ScopedStaticData database;
    ScopedProgress progress;
    Panels panels;
    UiDriver driver;
    BareController& controller = driver.Root().Add<BareController>("Controller");
    // The title is the one page without a Back button, which is why Escape or East cannot leave
    // it.
    Page& title = AddPage("Title", {.StatusPanel = true, .Settings = true, .PlayerProfile = true, .Terms = true});
    Page& pause = AddPage("Pause", {.Back = true});
    Page& options = AddPage("Options", {.Back = true});
    Page& profile = AddPage("Profile", {.Back = true, .Settings = true});

    ScreenStackTest() {
        controller.Panels = {
            .PauseMenu = &pause, .Options = &options, .Profile = &profile, .Details = &panels, .State = &panels};
        controller.InitInternal();
        title.Show(controller);
        controller.PushScreen(title);
        driver.Step();
    }

    Page& AddPage(const char* name, ScreenChrome chrome) { return controller.Add<Page>(name, chrome, log); }

    // Joins the names of all active pages, so that a comparison with \"Pause\" also proves the
    // others hidden: two at once would read \"TitlePause\".
    std::string Shown() {
        std::string shown;
        for (const Page* page : {&title, &pause, &options, &profile})
            if (page->IsActive()) shown += page->Name;
        return shown;
    }
};

TEST_F(ScreenStackTest, EscapeAsksThePopupThenTheScreenThenBackThenSettings) {
    driver.Press(Key::Escape);
    EXPECT_EQ(Shown(), "Pause");
    EXPECT_FALSE(panels.StateShown || driver.IsVisible("SettingsButton"));

    controller.ShowYesNoPopup(controller.Add<YesNoPopup>("Popup", Term{}), {}, [&] { log.push_back("no"); });
    EXPECT_FALSE(driver.CanPress("BackButton"));
    // The flag is set while the popup is open. The first Escape answers the popup and leaves the
    // flag alone, the second is used up by the page, and only the third goes back.
    pause.HandlesEscape = true;
    driver.Press(Key::Escape);
    EXPECT_THAT(log, ElementsAre("no"));
    driver.Press(Key::Escape);
    EXPECT_EQ(Shown(), "Pause");
    driver.Press(Key::Escape);
    EXPECT_EQ(Shown(), "Title");
    EXPECT_TRUE(panels.StateShown);

    // The first call takes the title off and the second finds the stack empty. Escape must still
    // open the pause menu after that.
    controller.PopScreen();
    controller.PopScreen();
    driver.Press(Key::Escape);
    EXPECT_EQ(Shown(), "Pause");
}

TEST_F(ScreenStackTest, ThePauseMenuReplacesTheProfileAndOptionsOpenOnce) {
    driver.Click("ProfileButton");
    driver.Tap("SettingsButton");
    controller.ShowOptionsMenu();
    controller.ShowOptionsMenu();
    // Had the options been pushed twice, the first Back would show them again; had the pause menu
    // been laid over the profile, the second Back would end there and not at the title.
    for (const char* expected : {"Options", "Pause"}) {
        EXPECT_EQ(Shown(), expected);
        driver.Click("BackButton");
    }
    EXPECT_EQ(Shown(), "Title");
}

TEST_F(ScreenStackTest, ThePressThatEntersGamepadModeDoesNothingElse) {
    driver.Hover("Title/Right");
    driver.Hold(PadButton::South, 0.5);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(driver.Window.CursorVisible || driver.Get("Title/Right").IsHovered());
    // The second press is an ordinary confirm. It reaches Left, where the focus starts, and not
    // Right, where the mouse had been.
    driver.Press(PadButton::South);
    EXPECT_THAT(log, ElementsAre("Title Left"));
}

TEST_F(ScreenStackTest, AMousePressLeavesGamepadModeWithTheCursorOnTheFocusedControl) {
    driver.FocusOn("Title/Right");
    driver.Click("Title/Left");
    // On its way the cursor leaves what it was on for the corner, so the control it comes back to is entered afresh.
    EXPECT_EQ(driver.Engine.Input.Pointer.Position, glm::vec2(0, 0));
    EXPECT_FALSE(driver.Get("Title/Left").IsHovered() || driver.Get("Title/Right").IsHovered());
    // The cursor arrives one step later on Right, which had the focus, although the click was
    // aimed at Left. The click itself reaches neither button.
    driver.Step();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(UISceneController::InGamepadMode() || driver.Focused());
    EXPECT_TRUE(driver.Window.CursorVisible && driver.Get("Title/Right").IsHovered());
}

TEST_F(ScreenStackTest, TheGamepadWorksTheChromeAndTheFocusFollowsTheStack) {
    driver.UseGamepad();
    driver.Press(PadButton::East);
    EXPECT_EQ(Shown(), "Title");
    driver.Press(PadButton::Select);
    driver.Press(PadButton::Start);
    EXPECT_EQ(driver.Focused(), &driver.Get("Pause/Left"));

    // Nothing lies above, so a push that is mostly upwards falls back to the side it leans to.
    driver.SetStick({0.3f, 0.9f});
    driver.Press(PadButton::South);
    // The page uses up the first East, so the pause menu stays; the East after the stick is let go
    // takes the Back button's way to the title.
    pause.HandlesEscape = true;
    driver.Press(PadButton::East);
    EXPECT_EQ(Shown(), "Pause");
    driver.SetStick({});
    driver.Press(PadButton::East);
    driver.Press(PadButton::South);
    EXPECT_THAT(log, ElementsAre("Pause Right", "Title Left"));
}

TEST_F(ScreenStackTest, APopupTakesAllOfTheGamepad) {
    driver.UseGamepad();
    auto& popup = controller.Add<YesNoPopup>("Popup", Term{});
    for (const PadButton answer : {PadButton::South, PadButton::East}) {
        controller.ShowYesNoPopup(
            popup, [&] { log.push_back("yes"); }, [&] { log.push_back("no"); });
        // Without the popup, DpadRight would move the focus to Right and Start would open the
        // pause menu. The focus on Left at the end shows that neither got through.
        for (const PadButton button : {PadButton::DpadRight, PadButton::Start, answer})
            driver.Press(button);
    }
    // A frame that presses both is a yes: the popup reads Confirm first.
    controller.ShowYesNoPopup(
        popup, [&] { log.push_back("yes"); }, [&] { log.push_back("no"); });
    for (const bool down : {true, false})
        driver.SetButtons({PadButton::South, PadButton::East}, down);
    EXPECT_THAT(log, ElementsAre("yes", "no", "yes"));
    EXPECT_EQ(driver.Focused(), &driver.Get("Title/Left"));
}

TEST_F(ScreenStackTest, TheLeftTriggerShowsTheTermsWhileHeldAndIsHintedAtWhenNeeded) {
    PlayerProfile::Current().Settings.AutoShowTermsPanel = false;
    driver.Step();
    EXPECT_FALSE(driver.IsVisible("TermsButton"));
    driver.UseGamepad();
    // With the automatic terms turned off, the button is hidden for the mouse and appears as soon
    // as the gamepad is in use.
    EXPECT_TRUE(driver.IsVisible("TermsButton"));
    for (const bool held : {true, false}) {
        driver.SetButton(PadButton::LeftTrigger, held);
        EXPECT_EQ(panels.TermsShown, held);
    }
}

TEST_F(ScreenStackTest, TheNextSceneStartsInTheSameMode) {
    driver.UseGamepad();
    controller.Destroy();
    driver.AddController();
    const LogCapture capture;
    // The error is the proof wanted here: in mouse mode the first press would only switch modes,
    // so a complaint about navigation means that the new controller already began in gamepad mode.
    driver.Press(PadButton::DpadDown);
    EXPECT_THAT(capture.Errors(), ElementsAre("OnNavigationInput called but there is no current navigation leaf."));
}

TEST_F(ScreenStackTest, AFocusLeftOnAHiddenScreenCannotBeConfirmed) {
    driver.UseGamepad();
    // This empties the stack and hides the title while its Left button keeps the focus; a confirm
    // that ignored this would log \"Title Left\".
    controller.PopScreen();
    driver.Press(PadButton::South);
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace veyrun
