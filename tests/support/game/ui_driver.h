#pragma once

#include "game/ui/ui_scene_controller.h"
#include "support/engine/driver.h"

namespace veyrun {

/// A scene controller with nothing in it, to try a screen by itself.
class BareController : public UISceneController {
public:
    using UISceneController::InitInternal;
};

/// The driver with the game's theme, texts and pictures, starting in mouse mode.
class UiDriver : public Driver {
public:
    explicit UiDriver(glm::ivec2 windowSize = {1920, 1080}, bool preparesFrames = false);
    ~UiDriver();

    /// Adds a started controller that has these shared panels and no screen yet.
    BareController& AddController(const SharedPanels& panels = {});

    /// Enters gamepad mode, with a press that does nothing else.
    void UseGamepad();
    /// The widget with the gamepad's focus in the active controller, or null.
    Widget* Focused();
    /// Moves the focus there with the direction pad, entering gamepad mode if need be. Throws when no route is found.
    void FocusOn(Widget& target);
    void FocusOn(std::string_view path) { FocusOn(Get(path)); }
    /// Focuses a button and presses, or holds, Confirm.
    void Confirm(std::string_view path);
};

} // namespace veyrun
