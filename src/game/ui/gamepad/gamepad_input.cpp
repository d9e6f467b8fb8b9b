/*
 * Turns the raw state of the pad into presses, holds and repeating ticks.
 * `GamepadInputActions::Update` refreshes the stick and the buttons, and controls then read or
 * consume the results in that frame: a press that nobody consumes is gone at the next update.
 * Buttons and stick each keep their previous state, which is how a fresh push is told from one
 * that goes on.
 */
#include "game/ui/gamepad/gamepad_input.h"

#include <utility>

#include "core/platform/platform_layer.h"
#include "engine/clock.h"

namespace veyrun {
namespace {

constexpr float ActuationThreshold = 0.4f;
constexpr float ReleaseThreshold = 0.3f;
constexpr double FirstRepeatSeconds = 0.25;
constexpr double RepeatSeconds = 0.1;

double Now() {
    return engine::Time().RealNow;
}

const engine::Gamepad& Pad() {
    return engine::GetInput().Gamepad;
}

} // namespace

ButtonMode& CurrentButtonMode() {
    static ButtonMode mode = PlatformLayer::GamepadOnly() ? ButtonMode::Gamepad : ButtonMode::MouseAndKeyboard;
    return mode;
}

bool ShowsGamepadPrompts(ButtonMode mode) {
    return mode == ButtonMode::Gamepad || PlatformLayer::AlwaysDisplayGamepadPrompts();
}

void GamepadButton::Update() {
    const bool wasDown = std::exchange(_down, Pad().IsDown(_binding));
    _pressed = _down && !wasDown;
    if (_pressed) _holdStart = Now();
    if (!_down) CancelHold();
}

// Records a held button as already down, so the next `Update` sees no change from up to down and
// reports no press.
void GamepadButton::Activate() {
    _down = Pad().IsDown(_binding);
    _pressed = false;
    CancelHold();
}

bool GamepadButton::ConsumePress() {
    // The press also started the hold, so it is dropped here to keep one push from acting twice.
    // Without a pending press, a running hold goes on.
    if (_pressed) CancelHold();
    return std::exchange(_pressed, false);
}

std::optional<float> GamepadButton::TryGetHoldProgress() const {
    if (!_holdStart) return {};
    return float((Now() - *_holdStart) / HoldSeconds);
}

bool GamepadButton::ConsumeHold() {
    // The time must exceed `HoldSeconds`. Cancelling afterwards makes a hold count once, as only a
    // new press starts another.
    if (!_holdStart || Now() - *_holdStart <= HoldSeconds) return false;
    _pressed = false;
    CancelHold();
    return true;
}

void GamepadNavigationAction::Update() {
    _rawValue = Pad().Direction();
    _tick.reset();
    const float magnitude = glm::length(_rawValue);
    // Between the two thresholds the state stays as it was, so a stick that trembles around 0.4
    // does not tick again and again.
    if (magnitude < ReleaseThreshold) {
        _isActuated = false;
        CancelHold();
    } else if (!_isActuated && magnitude > ActuationThreshold) {
        _isActuated = true;
        // A stick pushed at 10.0 s ticks at once, then just after 10.25, 10.35 and 10.45. Repeats
        // are counted from the planned time and not from now, so a late frame does not slow the
        // rhythm.
        _nextTickTime = Now() + FirstRepeatSeconds;
        _tick = {_rawValue, false};
    } else if (_nextTickTime && Now() > *_nextTickTime) {
        *_nextTickTime += RepeatSeconds;
        _tick = {_rawValue, true};
    }
}

void GamepadNavigationAction::Activate() {
    _rawValue = Pad().Direction();
    // A stick already past the threshold counts as actuated but gets no repeat time, so neither
    // branch of `Update` can tick until it drops below 0.3.
    _isActuated = glm::length(_rawValue) > ActuationThreshold;
    _tick.reset();
    CancelHold();
}

void GamepadInputActions::Update() {
    Navigate.Update();
    for (GamepadButton* button : Buttons)
        button->Update();
}

void GamepadInputActions::ClearAll() {
    Navigate.Activate();
    for (GamepadButton* button : Buttons)
        button->Activate();
}

GamepadButton* GamepadInputActions::GetAnyButtonPressed() {
    // When several buttons are pressed in the same frame, the order of this list decides, with
    // Cancel first.
    for (GamepadButton* button : {&Cancel, &Confirm, &SecondaryConfirm, &Special, &TriggerLeft, &TriggerRight,
                                  &BumperLeft, &BumperRight, &AnalogPressLeft, &AnalogPressRight})
        if (button->GetPress()) return button;
    return nullptr;
}

} // namespace veyrun
