/*
 * Samples the frame rate in an endless coroutine and keeps the latest rates in a ring. When their
 * average falls below the threshold, Lower changes the profile, then the displayed battle and the
 * options menu, and asks the player. Taking the graphics back sets the flag that ends the loop.
 */
#include "game/menus/options/lower_graphics_settings.h"

#include "core/battle/battle_state.h"
#include "core/data/game_constants.h"
#include "core/save/save_game_system.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/menus/options/options_menu.h"
#include "game/ui/popups/yes_no_popup.h"
#include "game/ui/ui_scene_controller.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

namespace veyrun {
namespace {

using Settings = PlayerProfile::SettingsStruct;
// These decide whether measuring is worthwhile, and they are what takeBack restores.
constexpr std::array CostlyOptions{&Settings::Bloom, &Settings::IK, &Settings::FXAA, &Settings::GlobalFog};

/// A displayed battle shows the profile's graphics settings at once.
void ApplyToBattle() {
    if (!BattleState::DisplayedState() || !UIManager::Instance) return;
    const Settings& settings = PlayerProfile::Current().Settings;
    UIManager::Instance->SetBloom(settings.Bloom);
    UIManager::Instance->SetIK(settings.IK);
    UIManager::Instance->SetFXAA(settings.FXAA);
    UIManager::Instance->SetGlobalFog(settings.GlobalFog);
}

} // namespace

LowerGraphicsSettings::LowerGraphicsSettings(UISceneController& controller, OptionsMenu& options)
    : _controller(controller), _optionsMenu(options),
      _popup(controller.Add<YesNoPopup>("GraphicsLowered", UiTerm("UI_graphics_lowered"), UiTerm("UI_graphics_restore"),
                                        UiTerm("UI_graphics_keep"))) {}

Task LowerGraphicsSettings::Measure() {
    using namespace Config::Mobile;
    std::array<double, ScanTime * ScanPerSec> rates{};
    for (size_t taken = 0; !PlayerProfile::Current().Settings.IgnoreLowerGraphicsSettings;) {
        // Copied before the wait, so that Lower can give back the settings under which the sample
        // was taken.
        const Settings before = PlayerProfile::Current().Settings;
        const bool measures =
            !_popup.IsShown() && std::ranges::any_of(CostlyOptions, [&](auto option) { return before.*option; });
        const FrameTime start = Time();
        co_await Delay(1.0f / ScanPerSec);
        // A sample does not count if the question was on screen, or if no costly option was left
        // to switch off.
        if (!measures) continue;

        // Divides by the real time that passed, as the delay may overrun: 30 frames in 0.5 seconds
        // give 60. With 10 slots, the eleventh rate would replace the first.
        rates[taken++ % rates.size()] = double(Time().Frame - start.Frame) / (Time().RealNow - start.RealNow);
        const double average = std::accumulate(rates.begin(), rates.end(), 0.0) / double(rates.size());
        // Until the ring is full, its unused zeros would drag the average down.
        if (taken >= rates.size() && average < FpsTreshold) Lower(before);
    }
}

void LowerGraphicsSettings::Lower(const Settings& before) {
    PlayerProfile::Current().LowerGraphicSettings();
    ApplyToBattle();
    _optionsMenu.ReinitGraphicsOptions();
    // Holds its own copy of the old settings, because the answer comes after the caller's has
    // gone. Just the costly options are put back; other settings keep their present values.
    auto takeBack = [this, before] {
        Settings& settings = PlayerProfile::Current().Settings;
        for (const auto option : CostlyOptions)
            settings.*option = before.*option;
        settings.IgnoreLowerGraphicsSettings = true;
        SaveGameSystem::SavePlayerProfile();
        ApplyToBattle();
        _optionsMenu.ReinitGraphicsOptions();
    };
    // Only a phone measures its frames, so the question is for a finger, whatever controls were last used.
    _controller.ShowYesNoPopup(_popup, std::move(takeBack), {}, ButtonMode::MouseAndKeyboard);
}

} // namespace veyrun
