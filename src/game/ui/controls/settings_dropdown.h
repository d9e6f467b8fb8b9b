#pragma once

#include <string>
#include <vector>

#include "engine/canvas/scroll_view.h"
#include "game/ui/controls/mirel_button.h"
#include "game/ui/display_array.h"

namespace veyrun {

class SettingsDropdownOption : public MirelButton {
public:
    SettingsDropdownOption();

    void Show(std::string_view text, int idx, bool isCurrent, HexButton::Callback onClick,
              HexButton::Callback onSelect);

protected:
    void Draw(Painter& painter) override;

private:
    bool _isCurrent = false;
};

/// A setting and its value. A click opens the list of values, or switches to the other one when there are only two.
class SettingsDropdown : public MirelButton {
public:
    struct Setup {
        /// The id of an interface text.
        std::string LabelKey;
        std::vector<std::string> OptionKeys;
        /// Past the end counts as 0; -1 shows no value.
        int CurrentOption = 0;
        HexButton::Callback OnSelected;
        /// Whether the option keys are ids of interface texts too.
        bool TranslateOptions = true;
        /// Receives the dropdown's id.
        HexButton::Callback OnOpen;
        std::function<void()> OnClose;
    };

    SettingsDropdown();

    /// Before `Init`.
    void SetIdx(int idx) { _myIdx = idx; }
    SettingsDropdown& Init(Setup setup);
    /// Finds the current option by its key, which is shown even if it is not in the list.
    SettingsDropdown& Init(Setup setup, std::string currentOptionKey);

    bool IsOpen() const { return _list.IsActive(); }
    int CurrentOption() const { return _setup.CurrentOption; }
    const std::vector<SettingsDropdownOption*>& Options() const { return _options.ActiveDisplays; }
    void ShowOption(std::string key);
    void Refresh() { ShowOption(_currentOptionKey); }
    void SetInteractive(bool interactive);
    /// Of the open list's current option, or its first when there is none.
    GamepadNavigationLeaf* GetCurrentOptionNav() const;
    void Close();

protected:
    void Draw(Painter& painter) override;

private:
    void Toggle();
    void Open();
    void Choose(int idx);
    std::string OptionText(const std::string& key) const;

    Box& _list;
    ScrollView& _scroll;
    DisplayArray<SettingsDropdownOption> _options;
    Setup _setup;
    std::string _currentOptionKey;
    Handle<GamepadNavigationNode> _originalNavigationNodeDown;
    int _myIdx = 0;
    int _prevIdx = 0;
};

} // namespace veyrun
