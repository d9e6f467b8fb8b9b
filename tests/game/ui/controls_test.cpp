/*
 * Drives the interface controls through a UiDriver and checks the callbacks they raise and the
 * state they are left in. ControlsTest puts a Form on a controller, and each test adds its
 * controls to that form. Callbacks made by Note write into the shared events log, which TakeEvents
 * reads and empties between the phases of a test. EveryInputTest runs one body per Device, with
 * Use standing for a click, a tap or a confirm. Tests that depend on one particular device or on a
 * fixed mix of them use ControlsTest directly.
 */
#include <gmock/gmock.h>

#include "core/battle/objectives/objective_definition.h"
#include "core/data/localization.h"
#include "game/ui/controls/condition_toggle.h"
#include "game/ui/controls/mirel_slider.h"
#include "game/ui/controls/mirel_toggle.h"
#include "game/ui/controls/settings_dropdown.h"
#include "game/ui/controls/tab_panel.h"
#include "support/game/ui_driver.h"

namespace veyrun {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Form : Screen {
    Form() {
        Flow = Column(16).Centered();
        AddComponent<AutoNavigation>();
    }

    std::function<void(GamepadInputActions&)> OnGamepad;

    // OnGamepad lets a test supply its own gamepad handling without a new screen class. std::ref
    // passes the caller's own actions object along, so what the handler does to it reaches the
    // caller.
    void UpdateGamepadInput(GamepadInputActions& input) override { InvokeCopy(OnGamepad, std::ref(input)); }
};

struct ControlsTest : testing::Test {
    std::vector<std::string> events;
    UiDriver driver;
    // Members are initialised in the order they are declared: the controller comes from the driver
    // and the form from the controller, so these three lines can't be reordered.
    BareController& controller = driver.AddController();
    Form& form = controller.Add<Form>("Form");

    // "First" gives every test a second control to go to, which is how the button test takes the
    // pointer or the focus off the control it is watching.
    ControlsTest() {
        form.Add<MirelButton>("First", Term{});
        form.SetActive(true);
        controller.PushScreen(form);
    }

    // Builds a callback that logs the event and the id it is raised with, so Note("click") called
    // with 7 logs "click 7". It captures the fixture by pointer and the text by value.
    HexButton::Callback Note(std::string event) {
        return [this, event](int id) { events.push_back(event + " " + std::to_string(id)); };
    }
    // std::exchange leaves the log empty, so the next expectation sees just the events raised
    // since this call.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    /// As an options screen does, it moves the focus into the open list and back.
    SettingsDropdown& AddDropdown(int options, int current) {
        auto& dropdown = form.Add<SettingsDropdown>("Dropdown", Width(400));
        // The current index goes in unchecked; tests pass -1, and 5 for two options, on purpose.
        SettingsDropdown::Setup setup{.CurrentOption = current, .OnSelected = Note("chose"), .TranslateOptions = false};
        for (int i = 0; i < options; ++i)
            setup.OptionKeys.push_back("value " + std::to_string(i));
        // These callbacks run after this function has returned. Capturing by reference holds
        // because they use just the fixture and the widget that dropdown refers to; the parameters
        // and setup are gone by then and must not be used in them.
        setup.OnOpen = [&](int) { controller.TryMoveToNode(dropdown.GetCurrentOptionNav()); };
        setup.OnClose = [&] {
            events.push_back("closed");
            controller.TryMoveToNode(dropdown);
        };
        return dropdown.Init(setup);
    }
};

// The order matters: PrintTo uses the value as an index into its names. A new device needs a name
// there, a case in Use and an entry in the instantiation.
enum class Device { Mouse, Touch, Gamepad };

// GoogleTest finds this by argument-dependent lookup, and PrintToStringParamName turns its output
// into the end of the test name, so the names must stay alphanumeric and distinct.
void PrintTo(Device device, std::ostream* out) {
    *out << std::array{"Mouse", "Touch", "Gamepad"}[size_t(device)];
}

struct EveryInputTest : ControlsTest, testing::WithParamInterface<Device> {
    void Use(const char* path) {
        switch (GetParam()) {
        case Device::Mouse: return driver.Click(path);
        case Device::Touch: return driver.Tap(path);
        case Device::Gamepad: return driver.Confirm(path);
        }
    }
};

INSTANTIATE_TEST_SUITE_P(, EveryInputTest, testing::Values(Device::Mouse, Device::Touch, Device::Gamepad),
                         testing::PrintToStringParamName());

// Going on to "First" is what brings the exit event on all three devices. The click sound is
// counted, not just looked for, so one played twice would fail.
TEST_P(EveryInputTest, AButtonIsEnteredClickedAndLeftAndClicksOnlyWhileInteractable) {
    auto& button = form.Add<MirelButton>("Button", "icon:cog")
                       .Init(7, Note("click"), Note("enter"), Note("exit"))
                       .WithSound(ButtonKind::Back);
    std::vector<std::string> sounds;
    // The handler writes to a local vector while the driver belongs to the fixture and outlives
    // it, hence the reset at the end of the body.
    driver.Engine.Audio.OnEvent = [&](std::string_view sound) { sounds.emplace_back(sound); };
    Use("Button");
    Use("First");
    EXPECT_THAT(TakeEvents(), ElementsAre("enter 7", "click 7", "exit 7"));
    EXPECT_EQ(std::ranges::count(sounds, "Play_Back_click"), 1);

    button.SetInteractable(false);
    Use("Button");
    // Just the click is ruled out here; a disabled button may still report enter and exit.
    EXPECT_THAT(events, testing::Not(testing::Contains("click 7")));
    driver.Engine.Audio.OnEvent = nullptr;
}

// The callback replaces itself and destroys its button while it is still running, then reads its
// own capture. The word has 31 characters, more than the usual standard libraries store inside a
// string, so if the running callback were freed early, the last push would read freed heap memory.
TEST_P(EveryInputTest, AButtonMayRebindAndDestroyItselfWhenClicked) {
    auto& button = form.Add<MirelButton>("Button", Term{});
    button.Init([&, word = std::string("long enough to live on the heap")] {
        button.Init([] {});
        button.Destroy();
        events.push_back(word);
    });
    Use("Button");
    driver.Step();
    EXPECT_THAT(events, ElementsAre("long enough to live on the heap"));
}

// The ids are 1 and 2, from the size of the vector after each push, and A starts on. Under
// AlwaysOne the second use of B changes nothing, and A goes off without an "off 1". OneOrNone lets
// B switch itself off, and Multiple leaves both on.
TEST_P(EveryInputTest, TogglesKeepToTheirGroupsMode) {
    auto& group = form.AddComponent<MirelToggleGroup>(MirelToggleGroup::Kind::AlwaysOne);
    std::vector<MirelToggle*> toggles;
    for (const char* name : {"A", "B"}) {
        toggles.push_back(&form.Add<MirelToggle>(name, Term{}));
        toggles.back()->Group = group;
        toggles.back()->Init(int(toggles.size()), toggles.size() == 1,
                             {.OnClick = Note("on"), .OnSetOff = Note("off")});
    }
    Use("B");
    Use("B");
    EXPECT_THAT(TakeEvents(), ElementsAre("on 2"));
    EXPECT_FALSE(toggles[0]->IsOn());

    group.Mode = MirelToggleGroup::Kind::OneOrNone;
    Use("B");
    group.Mode = MirelToggleGroup::Kind::Multiple;
    Use("A");
    Use("B");
    EXPECT_THAT(TakeEvents(), ElementsAre("off 2", "on 1", "on 2"));
    EXPECT_TRUE(toggles[0]->IsOn() && toggles[1]->IsOn());

    toggles[0]->SetAvailable(false);
    EXPECT_FALSE(toggles[0]->IsOn() || toggles[0]->NavigationSelectable());
}

TEST_P(EveryInputTest, ASliderStopsAtItsEndAndReportsOnlyChanges) {
    auto& slider = form.Add<MirelSlider>("Slider", Width(400), 0.0f, 100.0f);
    form.Add<MirelButton>("Beside", At(Anchor::Right), Term{});
    // Set before the handler is attached, so this value can't appear in the recorded ones.
    slider.SetValue(85.0f);
    std::vector<float> values;
    slider.OnValueChanged = [&](float value) { values.push_back(value); };
    // From 85 the first press gives 95, the second would give 105 and stops at 100, and the third
    // changes nothing and isn't reported. The focus stays on the slider although a button lies to
    // its right.
    if (GetParam() == Device::Gamepad) {
        driver.FocusOn(slider);
        for (int i = 0; i < 3; ++i)
            driver.Press(PadButton::DpadRight);
        EXPECT_EQ(driver.Focused(), &slider);
        EXPECT_THAT(values, ElementsAre(95.0f, 100.0f));
    } else {
        // The drag starts at the middle of the slider, so the press itself reports about 50. It
        // ends beyond the right end, where the value stays at 100 and is reported once.
        GetParam() == Device::Mouse ? driver.Drag(slider, glm::vec2(1900, 0))
                                    : driver.Swipe(slider, glm::vec2(1900, 0));
        EXPECT_THAT(values, ElementsAre(testing::FloatNear(50.0f, 0.5f), 100.0f));
    }
}

// Index -1 starts with nothing chosen. With 20 options, Option17 is out of sight at first, so
// using it needs the list to scroll; once it has been chosen, the list opens with it in view.
TEST_P(EveryInputTest, ADropdownOpensScrollsAndChooses) {
    SettingsDropdown& dropdown = AddDropdown(20, -1);
    Use("Dropdown");
    driver.Wait(0.3);
    EXPECT_TRUE(dropdown.IsOpen());
    EXPECT_FALSE(driver.IsVisible("Option17"));
    Use("Option17");
    EXPECT_THAT(events, ElementsAre("chose 17", "closed"));
    EXPECT_EQ(driver.VisibleText(dropdown), "value 17");

    Use("Dropdown");
    driver.Wait(0.3);
    EXPECT_TRUE(driver.IsVisible("Option17"));
    // Its screen closes it on a click elsewhere; the dropdown itself only closes from its own button.
    driver.Click(glm::vec2(10, 10));
    EXPECT_TRUE(dropdown.IsOpen());
    if (GetParam() == Device::Gamepad) return;
    Use("Dropdown");
    EXPECT_FALSE(dropdown.IsOpen());
}

// The down link is below at the second Init and elsewhere at the opening. Closing must bring back
// the one seen by Init. Three options are needed, since a dropdown of two doesn't open a list.
TEST_P(EveryInputTest, AClosedListGivesItsDropdownBackTheDownLinkOfItsInit) {
    SettingsDropdown& dropdown = AddDropdown(5, 0);
    auto& below = form.Add<MirelButton>("Below", Width(400), Term{});
    auto& elsewhere = form.Add<MirelButton>("Elsewhere", Width(400), Term{});
    dropdown.Leaf().Down = below.Leaf();
    dropdown.Init({.OptionKeys = {"a", "b", "c"}, .TranslateOptions = false});
    dropdown.Leaf().Down = elsewhere.Leaf();
    Use("Dropdown");
    driver.Wait(0.3);
    ASSERT_TRUE(dropdown.IsOpen());
    dropdown.Close();
    EXPECT_EQ(dropdown.Leaf().Down.Get(), &below.Leaf());
}

// Index 5 lies outside the two options; the first use chooses 1 and the next goes back to 0. The
// missing "closed" shows that no list was opened and shut.
TEST_P(EveryInputTest, ADropdownOfTwoSwitchesWithoutOpening) {
    AddDropdown(2, 5);
    Use("Dropdown");
    Use("Dropdown");
    EXPECT_THAT(events, ElementsAre("chose 1", "chose 0"));
}

TEST_P(EveryInputTest, TabsAndSlidesTurnTheirPages) {
    auto& tabs = form.Add<TabPanel>("Tabs");
    for (const char* page : {"Cards", "Wisps", "Skills"})
        tabs.AddTab({}, &form.Add(page, Sized(10)));
    tabs.Init([&](int idx, bool left) { events.push_back(std::to_string(idx) + (left ? " left" : "")); });
    auto& slides = form.Add<SlideShow>("Slides", Fill());
    slides.AddSlide();
    slides.AddSlide();
    form.OnGamepad = [&](GamepadInputActions& input) {
        tabs.UpdateGamepadInput(input.BumperLeft, input.BumperRight);
        slides.UpdateInput(input.Confirm);
    };
    const bool gamepad = GetParam() == Device::Gamepad;
    if (gamepad) driver.UseGamepad();

    // The left bumper on the first of three tabs wraps round to index 2 and reports a turn to the
    // left. Clicking Tab2 reaches the same page without that flag.
    gamepad ? driver.Press(PadButton::LeftShoulder) : Use("Tab2");
    EXPECT_THAT(TakeEvents(), ElementsAre(gamepad ? "2 left" : "2"));
    EXPECT_TRUE(driver.FindActive("Skills") && !driver.FindActive("Cards"));

    // The second round shows that a finished slide show starts again from Slide0 and that its
    // callback runs once per showing, after the last slide.
    for (int showing = 0; showing < 2; ++showing) {
        slides.Show([&] { events.push_back("finished"); });
        for (const char* slide : {"Slide0", "Slide1"}) {
            EXPECT_TRUE(driver.FindActive(slide));
            gamepad ? driver.Press(PadButton::South) : Use("Slides");
        }
        EXPECT_THAT(TakeEvents(), ElementsAre("finished"));
    }
}

TEST_F(ControlsTest, AHeldButtonFillsItsPromptAndFiresOnceAfterTheHold) {
    auto& button = form.Add<MirelButton>("Button", Term{}).Init(1, Note("click"));
    button.SetRequireHold(true);
    driver.UseGamepad();
    EXPECT_FALSE(button.Prompt().IsActive());
    driver.FocusOn(button);
    EXPECT_TRUE(button.Prompt().IsActive());

    driver.SetButton(PadButton::South, true);
    driver.Wait(0.2);
    EXPECT_NEAR(button.Prompt().HoldFill(), 0.525f, 0.01f);
    driver.SetButton(PadButton::South, false);
    EXPECT_EQ(button.Prompt().HoldFill(), 0.0f);
    EXPECT_THAT(events, IsEmpty());

    // With the time scale at zero the hold still completes, so it can't be counting scaled time.
    // Holding on for 2 seconds gives one click, not a repeated one.
    driver.Engine.Time.Scale = 0.0f;
    driver.Hold(PadButton::South, 2.0);
    EXPECT_THAT(events, ElementsAre("click 1"));
}

// While Unavailable, a left click yields just the enter event. Once Available, the right button
// gives a down without a click, the tap gives the one click, and the swipe ends in drag and drop
// without a click.
TEST_F(ControlsTest, ATileRaisesOnlyWhatItsMasksAllow) {
    using enum HexStatus;
    auto& tile = form.Add<HexButton>("Tile");
    const HexButton::CallbackSet callbacks{.OnClick = Note("click"),
                                           .OnMouseEnter = Note("enter"),
                                           .OnBeginDrag = Note("drag"),
                                           .OnEndDrag = Note("drop"),
                                           .OnPointerDown = Note("down"),
                                           .ClickReactMask = Available};
    tile.Show(4, "icon:acorn", Unavailable, callbacks);
    driver.Click(tile);
    EXPECT_THAT(TakeEvents(), ElementsAre("enter 4"));
    EXPECT_FALSE(tile.Leaf().Selectable());

    tile.SetStatus(Available);
    driver.Click(tile, MouseButton::Right);
    driver.Tap(tile);
    driver.Swipe(tile, glm::vec2(5, 5));
    EXPECT_THAT(TakeEvents(), ElementsAre("down 4", "down 4", "click 4", "enter 4", "down 4", "drag 4", "drop 4"));

    driver.FocusOn(tile);
    EXPECT_THAT(TakeEvents(), ElementsAre("enter 4"));
    EXPECT_TRUE(tile.IsHighlightedSelected());

    // Clicking elsewhere takes the pointer off the tile, so the next click has to come in afresh.
    // A locked tile then raises nothing, not even the enter that an Unavailable one still gives.
    driver.Click(glm::vec2(5, 5));
    tile.ShowLocked();
    driver.Click(tile);
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(ControlsTest, ATileThatWasTooCostlyGetsItsOpacityBackButNotItsGlow) {
    auto& tile = form.Add<HexButton>("Tile");
    tile.Show(0, "icon:acorn", HexStatus::UnavailableHand, {});
    EXPECT_EQ(tile.Face.Opacity, 0.7f);
    tile.SetStatus(HexStatus::Available);
    EXPECT_EQ(tile.Face.Opacity, 1.0f);
    EXPECT_FALSE(tile.IsGlowing());
}

// A prediction is shown while the status is None. Once the condition is Completed, the prediction
// passed with it is dropped.
TEST_F(ControlsTest, OnlyAnOpenConditionShowsAPrediction) {
    auto& row = form.Add<ConditionToggle>("Row");
    row.SetState(ObjectiveStatus::None, "Survive", ObjectiveStatus::Failed);
    EXPECT_EQ(row.ShownPrediction(), ObjectiveStatus::Failed);
    row.SetState(ObjectiveStatus::Completed, "Survive", ObjectiveStatus::Failed);
    EXPECT_EQ(row.ShownPrediction(), ObjectiveStatus::None);
}

} // namespace
} // namespace veyrun
