#pragma once

#include "support/game/game_driver.h"

#include <string_view>

namespace veyrun {

/// The game as it is played with "mouse", "touch" (on a phone's screen) or "gamepad".
inline GameOptions OptionsForInput(std::string_view input) {
    if (input == "touch") return {.Input = InputDevice::Touch, .WindowSize = {2400, 1080}};
    return {.Input = input == "gamepad" ? InputDevice::Gamepad : InputDevice::Mouse};
}

} // namespace veyrun
