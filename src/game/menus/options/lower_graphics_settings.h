/// Watches a phone's frame rate. When it stays too low, switches the costly graphics off and offers them back; a
/// player who takes them back is never watched again.
#pragma once

#include "core/save/player_profile.h"
#include "engine/scene/component.h"

namespace veyrun {

class OptionsMenu;
class UISceneController;
class YesNoPopup;

class LowerGraphicsSettings final : public engine::Component {
public:
    LowerGraphicsSettings(UISceneController& controller, OptionsMenu& options);

private:
    void Start() override { Run(Measure()); }
    engine::Task Measure();
    void Lower(const PlayerProfile::SettingsStruct& before);

    UISceneController& _controller;
    OptionsMenu& _optionsMenu;
    YesNoPopup& _popup;
};

} // namespace veyrun
