#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace veyrun::engine {

// clang-format off
enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Enter, Space, Tab, Backspace, Delete, Backquote, Minus, Equals,
    Left, Right, Up, Down, Home, End, PageUp, PageDown, Shift, Control, Alt,
    Count
};

/// Face buttons are named by position; the triggers count as buttons once they are half pulled.
enum class PadButton {
    South, East, West, North, Start, Select, LeftShoulder, RightShoulder, LeftTrigger, RightTrigger,
    LeftStick, RightStick, DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};
// clang-format on

enum class MouseButton { Left, Right, Middle, Count };

/// Which buttons of a device are held, and which went down or up during this frame.
template <class Button>
class ButtonStates {
public:
    bool IsDown(Button button) const { return _down[Index(button)]; }
    bool WasPressed(Button button) const { return _pressed[Index(button)]; }
    bool WasReleased(Button button) const { return _released[Index(button)]; }
    bool AnyPressed() const { return _pressed.any(); }
    /// Something is held, or went down or up this frame.
    bool AnyActive() const { return _down.any() || _pressed.any() || _released.any(); }

    void Set(Button button, bool down) {
        if (IsDown(button) == down) return;
        _down[Index(button)] = down;
        (down ? _pressed : _released).set(Index(button));
    }
    /// Hides this frame's press from whoever asks later.
    void Consume(Button button) { _pressed.reset(Index(button)); }
    void ReleaseAll() {
        _released |= _down;
        _down.reset();
    }
    void BeginFrame() {
        _pressed.reset();
        _released.reset();
    }

private:
    static size_t Index(Button button) { return static_cast<size_t>(button); }

    std::bitset<static_cast<size_t>(Button::Count)> _down, _pressed, _released;
};

/// The gamepad that was used last. Sticks run from -1 to 1, with up positive.
struct Gamepad : ButtonStates<PadButton> {
    bool Connected = false;
    glm::vec2 LeftStick{0.0f};
    glm::vec2 RightStick{0.0f};

    /// The direction pad while it is pressed, else the left stick.
    glm::vec2 Direction() const;
};

/// The mouse, or the first finger on the screen, which counts as its left button. Positions are window pixels from
/// the top left.
struct Pointer : ButtonStates<MouseButton> {
    struct Change {
        glm::vec2 Position;
        MouseButton Button;
        bool Down;
    };

    glm::vec2 Position{-1.0f};
    /// Movement and wheel notches (positive away from the player) during this frame.
    glm::vec2 Delta{0.0f};
    float Wheel = 0.0f;
    /// Whether a finger, not the mouse, was used last.
    bool IsTouch = false;
    /// While off, the canvas sees no pointer; the buttons can still be polled.
    bool Enabled = true;
    /// This frame's presses and releases in order, each where it happened.
    std::vector<Change> Changes;

    /// Whether the pointer points at anything: a lifted finger does not.
    bool IsPresent() const { return Enabled && (!IsTouch || IsDown(MouseButton::Left)); }
};

/// One step of text entry: typed text, or a key press or its auto-repeat.
struct Keystroke {
    std::string Text;
    std::optional<engine::Key> Key;
};

/// The state of every input device during the current frame. The window writes it; the game reads it.
class Input {
public:
    ButtonStates<Key> Keys;
    engine::Pointer Pointer;
    engine::Gamepad Gamepad;
    std::vector<Keystroke> Keystrokes;

    void BeginFrame();
    /// The player did something this frame, or holds something down.
    bool IsBusy() const;
    void MoveMouse(glm::vec2 position);
    void SetMouseButton(MouseButton button, bool down);
    void SetKey(Key key, bool down);
    void TouchDown(int64_t finger, glm::vec2 position);
    void TouchMove(int64_t finger, glm::vec2 position);
    void TouchUp(int64_t finger, glm::vec2 position);
    void DisconnectGamepad();

private:
    void MovePointer(glm::vec2 position);
    void SetPointerButton(MouseButton button, bool down);

    std::optional<int64_t> _finger;
};

/// The running engine's input.
Input& GetInput();

} // namespace veyrun::engine
