/*
 * Checks how SDL's events become the engine's input state and how large a window opens by default.
 * Read feeds a handmade event straight to the reader, while Poll begins a new input frame and
 * drains SDL's real queue, as the virtual gamepad needs.
 */
#include <SDL.h>
#include <gmock/gmock.h>

#include "engine/window/sdl_events.h"
#include "engine/window/sdl_window.h"
#include "support/engine/test_graphics.h"

namespace veyrun::engine {
namespace {

struct SystemInputTest : testing::Test {
    Input input;
    SdlEventReader reader;

    // The window is 2000 by 1000 pixels, with 2 pixels to each unit of the mouse's coordinates.
    void Read(const SDL_Event& event) { reader.Read(event, {2000, 1000}, 2.0f, input); }
    void Poll() {
        input.BeginFrame();
        for (SDL_Event event; SDL_PollEvent(&event);)
            Read(event);
    }
};

TEST_F(SystemInputTest, PointersArriveInPixelsAndOnlyTheFirstFingerCounts) {
    Read({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_RIGHT, .x = 30, .y = 40}});
    // The mouse is scaled, 30 * 2 = 60. A finger comes as a fraction of the window, 0.5 * 2000 =
    // 1000.
    EXPECT_EQ(input.Pointer.Position, glm::vec2(60, 80));
    EXPECT_TRUE(input.Pointer.WasPressed(MouseButton::Right));

    Read({.tfinger = {.type = SDL_FINGERDOWN, .fingerId = 1, .x = 0.5f, .y = 0.25f}});
    // The second finger goes down at (0,0) and lifts again, which may neither move the pointer nor
    // release the first.
    Read({.tfinger = {.type = SDL_FINGERDOWN, .fingerId = 2}});
    Read({.tfinger = {.type = SDL_FINGERUP, .fingerId = 2}});
    EXPECT_EQ(input.Pointer.Position, glm::vec2(1000, 250));
    EXPECT_TRUE(input.Pointer.IsTouch && input.Pointer.IsDown(MouseButton::Left));
}

TEST_F(SystemInputTest, AGamepadCanBePluggedInAndPulledOutWhileHeld) {
    // Without this hint SDL drops joystick events while no window of the program has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    TestGraphics();
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    Poll();
    ASSERT_TRUE(input.Gamepad.Connected);

    // SDL finds a joystick by its instance only once it has been opened, so the Poll above must
    // come first.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
    // SDL takes over the virtual values when it pumps events, so they arrive with this poll.
    Poll();
    EXPECT_TRUE(input.Gamepad.WasPressed(PadButton::South));
    EXPECT_TRUE(input.Gamepad.IsDown(PadButton::RightTrigger));
    // SDL's vertical axis is negative when pushed up; the engine's direction is positive.
    EXPECT_EQ(input.Gamepad.Direction(), glm::vec2(0, 1));

    SDL_JoystickDetachVirtual(device);
    Poll();
    // No release event was sent for the held button, so unplugging must clear it.
    EXPECT_FALSE(input.Gamepad.Connected || input.Gamepad.IsDown(PadButton::South));
}

TEST(WindowSize, APhonesWindowKeepsItsShapeAndFitsTheScreen) {
    for (const glm::ivec2 desktop : {glm::ivec2(2400, 1080), glm::ivec2(1920, 1080), glm::ivec2(1366, 768),
                                     glm::ivec2(1080, 2400), glm::ivec2(3840, 2160)}) {
        const glm::ivec2 size = DefaultWindowSize(desktop, 20.0f / 9);
        EXPECT_NEAR(float(size.x) / float(size.y), 20.0f / 9, 0.01f) << desktop.x << "x" << desktop.y;
        EXPECT_TRUE(glm::all(glm::lessThan(size, desktop))) << desktop.x << "x" << desktop.y;
        // On a desktop 1920 wide this asks for at least 1536, which at 20:9 is about 691 high.
        EXPECT_GE(size.x, desktop.x * 8 / 10) << "most of the screen's width";
    }
    // A ratio of 0 asks for no particular shape and gives 1600 by 900 on both desktops.
    EXPECT_EQ(DefaultWindowSize({1920, 1080}, 0), glm::ivec2(1600, 900));
    EXPECT_EQ(DefaultWindowSize({2400, 1080}, 0), glm::ivec2(1600, 900));
}

} // namespace
} // namespace veyrun::engine
