/// The game at its main menu, worked with whichever device the options name.
#pragma once

#include "game/ui/ui_scene_controller.h"
#include "support/game/game_driver.h"

namespace veyrun {

class MenusDriver : public GameDriver {
public:
    using GameDriver::GameDriver;

    /// Shows the profile as it is now.
    void OpenMainMenu();
    UISceneController& Controller() { return Get<UISceneController>("MainMenuController"); }
    /// The name of the screen on top of the stack.
    std::string CurrentScreen();

    /// Clicks, taps, or walks there and confirms; then lets the fades finish.
    void Use(const std::string& path);
    /// The same for a control that the gamepad reaches by a button of its own.
    void Use(const std::string& path, PadButton shortcut);
    void GoBack() { Use("BackButton", PadButton::East); }

    /// Adds a screen of another scene over the menu.
    template <class T, class... Args>
    T& AddScreen(std::string name, Args&&... args) {
        return Controller().Add<T>(std::move(name), std::forward<Args>(args)...);
    }
};

/// Makes the live profile that of someone who has won the game a few times and seen every lesson.
void BecomeVeteran();

} // namespace veyrun
