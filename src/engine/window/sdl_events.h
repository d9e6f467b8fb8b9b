#pragma once

#include <SDL.h>

#include "engine/input/input.h"

namespace veyrun::engine {

/// Writes SDL's keyboard, mouse, touch and gamepad events into the input state, and opens gamepads as they appear.
class SdlEventReader {
public:
    /// `density` is pixels to one window point.
    void Read(const SDL_Event& event, glm::vec2 windowPixels, float density, Input& input);

private:
    void ReadGamepad(const SDL_Event& event, Input& input);
    void ReadAxis(const SDL_ControllerAxisEvent& axis, Input& input);

    int _gamepads = 0;
    SDL_JoystickID _lastUsedGamepad = -1;
};

} // namespace veyrun::engine
