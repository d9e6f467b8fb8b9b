/// The three volume sliders. A change is heard at once, and saved when the sliders have rested for a moment.
#pragma once

#include "game/ui/theme.h"

#include <array>
#include <optional>

namespace veyrun {

class MirelSlider;

class AudioSettingsPanel final : public Widget {
public:
    AudioSettingsPanel();

private:
    struct Control {
        Label* Caption = nullptr;
        MirelSlider* Slider = nullptr;
    };

    void OnEnable() override;
    /// A change made just before the screen closes would otherwise wait for the panel's next showing to be saved, and
    /// be lost if the game were quit first.
    void OnDisable() override { Save(); }
    void Update() override;
    void ShowVolume(size_t index);
    void Save();

    std::array<Control, 3> _controls;
    /// In game time; nothing while all is saved.
    std::optional<double> _lastChange;
};

} // namespace veyrun
