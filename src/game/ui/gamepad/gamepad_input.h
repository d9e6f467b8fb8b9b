#pragma once

#include <array>
#include <optional>

#include "engine/input/input.h"

/// The gamepad as the interface reads it: presses that one control consumes, timed holds, and navigation that repeats.
/// All times are real time.
namespace veyrun {

enum class ButtonMode { None, MouseAndKeyboard, Gamepad };

/// The mode that the player is in; the scene controllers switch it, and it outlives them.
ButtonMode& CurrentButtonMode();
bool ShowsGamepadPrompts(ButtonMode mode);

/// Something on screen that looks different with a gamepad.
class IControlsModeListener {
public:
    virtual void SetControlsMode(ButtonMode mode) = 0;

protected:
    ~IControlsModeListener() = default;
};

enum class ButtonType {
    Undefined,
    Cancel,
    Confirm,
    SecondaryConfirm,
    Special,
    MenuButton,
    TriggerLeft,
    TriggerRight,
    BumperLeft,
    BumperRight,
    AnalogPressLeft,
    AnalogPressRight,
    Select,
    SkillSelect = TriggerRight,
};

/// Passed by reference, never copied: a press that one control consumes is gone for all the others.
class GamepadButton {
public:
    static constexpr double HoldSeconds = 0.4;

    GamepadButton(ButtonType type, engine::PadButton binding) : Type(type), _binding(binding) {}
    GamepadButton(const GamepadButton&) = delete;
    GamepadButton& operator=(const GamepadButton&) = delete;

    const ButtonType Type;

    void Update();
    /// Ignores the button until it has been released.
    void Activate();

    bool IsDown() const { return _down; }
    bool GetPress() const { return _pressed; }
    bool ConsumePress();
    /// Reaches 1 when the hold is complete and keeps rising; nothing when no hold is running.
    std::optional<float> TryGetHoldProgress() const;
    bool ConsumeHold();
    void CancelHold() { _holdStart.reset(); }

private:
    engine::PadButton _binding;
    bool _down = false;
    bool _pressed = false;
    std::optional<double> _holdStart;
};

struct GamepadNavigationTick {
    /// Up is positive.
    glm::vec2 Value{0.0f};
    bool IsRepeat = false;
};

class GamepadNavigationAction {
public:
    void Update();
    /// Ignores the stick until it has come back to rest.
    void Activate();

    glm::vec2 Value() const { return _rawValue; }
    /// Stops repeating until the stick is released.
    void CancelHold() { _nextTickTime.reset(); }
    /// This frame's tick, if there is one; asking does not clear it.
    std::optional<GamepadNavigationTick> ConsumeTick() const { return _tick; }

private:
    glm::vec2 _rawValue{0.0f};
    std::optional<double> _nextTickTime;
    std::optional<GamepadNavigationTick> _tick;
    bool _isActuated = false;
};

struct GamepadInputActions {
    GamepadNavigationAction Navigate;
    GamepadButton Cancel{ButtonType::Cancel, engine::PadButton::East};
    GamepadButton Confirm{ButtonType::Confirm, engine::PadButton::South};
    GamepadButton SecondaryConfirm{ButtonType::SecondaryConfirm, engine::PadButton::West};
    GamepadButton Special{ButtonType::Special, engine::PadButton::North};
    GamepadButton MenuButton{ButtonType::MenuButton, engine::PadButton::Start};
    GamepadButton TriggerLeft{ButtonType::TriggerLeft, engine::PadButton::LeftTrigger};
    GamepadButton TriggerRight{ButtonType::TriggerRight, engine::PadButton::RightTrigger};
    GamepadButton BumperLeft{ButtonType::BumperLeft, engine::PadButton::LeftShoulder};
    GamepadButton BumperRight{ButtonType::BumperRight, engine::PadButton::RightShoulder};
    GamepadButton AnalogPressLeft{ButtonType::AnalogPressLeft, engine::PadButton::LeftStick};
    GamepadButton AnalogPressRight{ButtonType::AnalogPressRight, engine::PadButton::RightStick};
    GamepadButton Select{ButtonType::Select, engine::PadButton::Select};
    GamepadButton& SkillSelect = TriggerRight;
    const std::array<GamepadButton*, 12> Buttons{&Cancel,       &Confirm,         &SecondaryConfirm, &Special,
                                                 &MenuButton,   &BumperLeft,      &BumperRight,      &TriggerLeft,
                                                 &TriggerRight, &AnalogPressLeft, &AnalogPressRight, &Select};

    /// Once per frame.
    void Update();
    /// Ignores whatever is held now until it is released.
    void ClearAll();
    /// The first pressed button that may skip something, which Menu and Select may not. Consumes nothing.
    GamepadButton* GetAnyButtonPressed();
};

} // namespace veyrun
