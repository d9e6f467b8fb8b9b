/// The settings screen of every scene. Each option takes effect at once and is kept for the next start.
#pragma once

#include "engine/window/window.h"
#include "game/ui/controls/settings_dropdown.h"
#include "game/ui/shared_panels.h"

#include <utility>
#include <vector>

namespace veyrun {

class OptionsMenu final : public SharedScreen {
public:
    OptionsMenu();

    /// Fills the screen behind the options: a click on it closes an open list and goes no further.
    Widget& BackgroundCloseDropdownButton;

    /// Builds the options that the platform does not hide.
    void Init(UISceneController& controller) override;
    void Show(UISceneController& controller) override;
    /// Has the dropdowns show what the profile holds now.
    void ReinitGraphicsOptions() { RefreshDropdowns(); }

    void OnReturn() override;
    bool HandleEscape() override;
    GamepadNavigationNode* DefaultNavigationNode() override;
    void Update() override;

private:
    struct Entry {
        SettingsDropdown* Dropdown;
        /// The option's place in the table of all options.
        size_t Option;
    };

    void RefreshDropdowns();
    void OnDropdownOpen(int idx);
    void EnableAllDropdowns();
    /// Returns whether a list was open.
    bool CloseAllDropdowns();
    void AddResetButton(Widget& column);

    UISceneController* _controller = nullptr;
    std::vector<Entry> _dropdowns;
    /// The one whose list was last opened, until an Escape returns to it.
    SettingsDropdown* _openDropdown = nullptr;
    /// A choice that did not take, as a mode that the display refused, is shown until the next frame only.
    bool _refreshDue = false;
    /// The window's size and mode when the dropdowns were last filled.
    std::pair<glm::ivec2, engine::WindowMode> _shownWindow{};
};

} // namespace veyrun
