/*
 * Turns device events into per-frame state. `BeginFrame` drops the last frame's edges, movement
 * and keystrokes, while held buttons, positions and sticks carry over. Mouse and touch feed the
 * same pointer, and while a finger is down `_finger` shuts out the mouse and other fingers.
 */
#include "engine/input/input.h"

namespace veyrun::engine {

glm::vec2 Gamepad::Direction() const {
    // Opposite buttons cancel out, and a sum of zero falls back to the stick, which also keeps
    // zero away from `normalize`. Right and up together give (1, 1), shortened to about (0.71,
    // 0.71).
    const glm::vec2 pad(IsDown(PadButton::DpadRight) - IsDown(PadButton::DpadLeft),
                        IsDown(PadButton::DpadUp) - IsDown(PadButton::DpadDown));
    return pad == glm::vec2(0.0f) ? LeftStick : glm::normalize(pad);
}

void Input::BeginFrame() {
    Keys.BeginFrame();
    Gamepad.BeginFrame();
    Pointer.BeginFrame();
    Pointer.Delta = {};
    Pointer.Wheel = 0.0f;
    Pointer.Changes.clear();
    Keystrokes.clear();
}

bool Input::IsBusy() const {
    return Keys.AnyActive() || Pointer.AnyActive() || Gamepad.AnyActive() || Pointer.Delta != glm::vec2(0) ||
           Pointer.Wheel != 0 || !Keystrokes.empty() || Gamepad.LeftStick != glm::vec2(0) ||
           Gamepad.RightStick != glm::vec2(0);
}

void Input::MoveMouse(glm::vec2 position) {
    if (_finger) return;
    Pointer.IsTouch = false;
    MovePointer(position);
}

void Input::SetMouseButton(MouseButton button, bool down) {
    if (_finger) return;
    Pointer.IsTouch = false;
    SetPointerButton(button, down);
}

void Input::SetKey(Key key, bool down) {
    Keys.Set(key, down);
    // A repeat of a held key changes nothing in `Keys` but still counts as a keystroke.
    if (down) Keystrokes.push_back({{}, key});
}

void Input::TouchDown(int64_t finger, glm::vec2 position) {
    if (_finger) return;
    _finger = finger;
    Pointer.IsTouch = true;
    // Set directly, not through `MovePointer`, so that the jump from the last position does not
    // count as movement.
    Pointer.Position = position;
    SetPointerButton(MouseButton::Left, true);
}

void Input::TouchMove(int64_t finger, glm::vec2 position) {
    if (_finger == finger) MovePointer(position);
}

void Input::TouchUp(int64_t finger, glm::vec2 position) {
    if (_finger != finger) return;
    _finger.reset();
    // Moves first, so that the release is recorded where the finger lifted.
    MovePointer(position);
    SetPointerButton(MouseButton::Left, false);
}

void Input::DisconnectGamepad() {
    Gamepad.Connected = false;
    Gamepad.LeftStick = Gamepad.RightStick = {};
    Gamepad.ReleaseAll();
}

void Input::MovePointer(glm::vec2 position) {
    Pointer.Delta += position - Pointer.Position;
    Pointer.Position = position;
}

void Input::SetPointerButton(MouseButton button, bool down) {
    if (Pointer.IsDown(button) == down) return;
    Pointer.Set(button, down);
    Pointer.Changes.push_back({Pointer.Position, button, down});
}

} // namespace veyrun::engine
