/*
 * Translates SDL events into changes of the Input state. Read handles keys, text, mouse and touch
 * and passes the rest to ReadGamepad, which hands stick and trigger motion on to ReadAxis.
 * Positions are brought to window pixels on the way, whichever unit SDL gives them in. All
 * gamepads write to one shared Gamepad state; the reader keeps a count of the open ones and
 * remembers the one used last, whose sticks and triggers are the ones that count.
 */
#include "engine/window/sdl_events.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace veyrun::engine {
namespace {

constexpr float StickDeadZone = 0.12f;
/// A trigger goes down further in than it comes up, so that it does not flutter.
constexpr float TriggerDown = 0.5f, TriggerUp = 0.35f;

constexpr std::pair<SDL_Keycode, Key> NamedKeys[] = {
    {SDLK_0, Key::Digit0},          {SDLK_ESCAPE, Key::Escape},
    {SDLK_AC_BACK, Key::Escape},    {SDLK_RETURN, Key::Enter},
    {SDLK_KP_ENTER, Key::Enter},    {SDLK_SPACE, Key::Space},
    {SDLK_TAB, Key::Tab},           {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_DELETE, Key::Delete},     {SDLK_MINUS, Key::Minus},
    {SDLK_EQUALS, Key::Equals},     {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},       {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},         {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End},           {SDLK_PAGEUP, Key::PageUp},
    {SDLK_PAGEDOWN, Key::PageDown}, {SDLK_LSHIFT, Key::Shift},
    {SDLK_RSHIFT, Key::Shift},      {SDLK_LCTRL, Key::Control},
    {SDLK_RCTRL, Key::Control},     {SDLK_LALT, Key::Alt},
    {SDLK_RALT, Key::Alt},
};

constexpr std::pair<int, MouseButton> MouseButtons[] = {
    {SDL_BUTTON_LEFT, MouseButton::Left},
    {SDL_BUTTON_RIGHT, MouseButton::Right},
    {SDL_BUTTON_MIDDLE, MouseButton::Middle},
};

constexpr std::pair<int, PadButton> PadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::South},
    {SDL_CONTROLLER_BUTTON_B, PadButton::East},
    {SDL_CONTROLLER_BUTTON_X, PadButton::West},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::North},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Select},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
};

// Gives nothing for a code that is not in the table, and the callers then drop the event.
template <class T, size_t Size>
std::optional<T> LookUp(const std::pair<int, T> (&table)[Size], int code) {
    const auto found = std::ranges::find(table, code, &std::pair<int, T>::first);
    return found == std::end(table) ? std::nullopt : std::optional(found->second);
}

std::optional<Key> KeyOf(const SDL_Keysym& key) {
    // Relies on Key listing the letters, the digits 1 to 9 and F1 to F12 without gaps, as SDL's
    // codes do: SDLK_c is two past SDLK_a, so it gives Key::A plus two. Zero has its own entry in
    // NamedKeys.
    const auto after = [](Key first, int steps) { return Key(int(first) + steps); };
    // By position: the key left of 1 has another symbol on most layouts.
    if (key.scancode == SDL_SCANCODE_GRAVE) return Key::Backquote;
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return after(Key::A, key.sym - SDLK_a);
    if (key.sym >= SDLK_1 && key.sym <= SDLK_9) return after(Key::Digit1, key.sym - SDLK_1);
    if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12) return after(Key::F1, key.sym - SDLK_F1);
    return LookUp(NamedKeys, key.sym);
}

} // namespace

void SdlEventReader::Read(const SDL_Event& event, glm::vec2 windowPixels, float density, Input& input) {
    // SDL gives touches as fractions of the window and the mouse in window points. In a window 800
    // points and 1600 pixels wide, a finger at 0.5 and a mouse at 400 with density 2 both come out
    // at 800.
    const auto finger = [&] { return glm::vec2(event.tfinger.x, event.tfinger.y) * windowPixels; };
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (const auto key = KeyOf(event.key.keysym)) input.SetKey(*key, event.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT: input.Keystrokes.push_back({event.text.text}); break;
    case SDL_MOUSEMOTION: input.MoveMouse(glm::vec2(event.motion.x, event.motion.y) * density); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // The pointer moves first, so that the press or release counts at the place where it
        // happened.
        input.MoveMouse(glm::vec2(event.button.x, event.button.y) * density);
        if (const auto button = LookUp(MouseButtons, event.button.button))
            input.SetMouseButton(*button, event.type == SDL_MOUSEBUTTONDOWN);
        break;
    // Added up, since several wheel events may come in one frame.
    case SDL_MOUSEWHEEL: input.Pointer.Wheel += event.wheel.preciseY; break;
    case SDL_FINGERDOWN: input.TouchDown(event.tfinger.fingerId, finger()); break;
    case SDL_FINGERMOTION: input.TouchMove(event.tfinger.fingerId, finger()); break;
    case SDL_FINGERUP: input.TouchUp(event.tfinger.fingerId, finger()); break;
    default: ReadGamepad(event, input); break;
    }
}

void SdlEventReader::ReadGamepad(const SDL_Event& event, Input& input) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // Here which is a device index, but in the events below it is an instance ID. A gamepad
        // that is already open is not opened or counted twice.
        if (!SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(event.cdevice.which)))
            _gamepads += SDL_GameControllerOpen(event.cdevice.which) != nullptr;
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_GameController* gamepad = SDL_GameControllerFromInstanceID(event.cdevice.which)) {
            SDL_GameControllerClose(gamepad);
            --_gamepads;
            input.DisconnectGamepad();
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        _lastUsedGamepad = event.cbutton.which;
        if (const auto button = LookUp(PadButtons, event.cbutton.button))
            input.Gamepad.Set(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION: ReadAxis(event.caxis, input); break;
    default: return;
    }
    // Set from the count, so that after one gamepad is removed the state stays connected while
    // another is open.
    input.Gamepad.Connected = _gamepads > 0;
}

void SdlEventReader::ReadAxis(const SDL_ControllerAxisEvent& axis, Input& input) {
    // The raw range is -32768 to 32767, so the lowest value would come out just below -1.
    float value = std::max(float(axis.value) / float(SDL_JOYSTICK_AXIS_MAX), -1.0f);
    if (std::abs(value) < StickDeadZone) value = 0.0f;
    // The jitter of a second gamepad that lies idle must not cancel the one in use.
    if (value != 0.0f) _lastUsedGamepad = axis.which;
    // A zero from the gamepad in use still passes, which is how its stick returns to the centre; a
    // zero from another one ends here.
    if (axis.which != _lastUsedGamepad) return;
    Gamepad& pad = input.Gamepad;
    const auto pull = [&](PadButton trigger) {
        // At 0.4 a trigger that is down stays down and one that is up stays up.
        pad.Set(trigger, value > (pad.IsDown(trigger) ? TriggerUp : TriggerDown));
    };
    switch (axis.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: pad.LeftStick.x = value; break;
    // SDL counts downwards as positive; here up is positive.
    case SDL_CONTROLLER_AXIS_LEFTY: pad.LeftStick.y = -value; break;
    case SDL_CONTROLLER_AXIS_RIGHTX: pad.RightStick.x = value; break;
    case SDL_CONTROLLER_AXIS_RIGHTY: pad.RightStick.y = -value; break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: pull(PadButton::LeftTrigger); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: pull(PadButton::RightTrigger); break;
    default: break;
    }
}

} // namespace veyrun::engine
