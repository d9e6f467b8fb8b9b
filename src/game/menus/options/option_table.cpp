/*
 * Builds the table of options from a few factories, so that the menu can treat a switch, a list
 * and a window setting alike. Listed turns a position into a shown value; Switch and Stored add
 * reading and writing a profile field on top of it, and TextScale adjusts Stored. Resolution
 * stands apart, since its values and current choice come from the window. The functions in the
 * table look up profile, battle and window when called, so they stay valid while those change.
 */
#include "game/menus/options/option_table.h"

#include "core/battle/battle_state.h"
#include "core/data/localization.h"
#include "core/save/player_profile.h"
#include "engine/engine.h"
#include "game/app/window_settings.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/ui/font_settings.h"

#include <algorithm>
#include <array>

namespace veyrun {
namespace {

using namespace engine;
using Settings = PlayerProfile::SettingsStruct;
using Values = std::vector<std::string>;

/// What every option has, whatever it sets.
struct Heading {
    OptionsElement Element;
    OptionsColumn Column;
    std::string Name, Title;
};

// Fetched anew at each call. The table outlives a change of profile, so its functions keep a
// pointer to the member and never a reference into one profile.
Settings& LiveSettings() {
    return PlayerProfile::Current().Settings;
}

/// A position that is out of range shows the first value.
Option Listed(Heading heading, Values values, bool translated, std::function<int()> current,
              std::function<void(int)> select) {
    const auto currentValue = [values, current] {
        // The cast turns a negative position into a huge one, so a single comparison catches both
        // ends: -1 and, in a list of four, 4 each give the first value.
        return values[size_t(current()) < values.size() ? size_t(current()) : 0];
    };
    return {heading.Element, heading.Column, heading.Name,     heading.Title, [values] { return values; },
            translated,      currentValue,   std::move(select)};
}

using BattleSwitch = void (UIManager::*)(bool);

/// The first value stands for true. A graphics switch also takes effect at once in a displayed battle.
Option Switch(Heading heading, bool Settings::*field, Values values = {}, BattleSwitch battle = nullptr) {
    // Without values of its own, a switch derives the text ids from its title: UI_settings_bloom
    // gives UI_settings_bloom_on and UI_settings_bloom_off. The one for on must stay first, as
    // position 0 is stored as true.
    if (values.empty()) values = {heading.Title + "_on", heading.Title + "_off"};
    return Listed(
        heading, std::move(values), true, [field] { return LiveSettings().*field ? 0 : 1; },
        [field, battle](int index) {
            LiveSettings().*field = index == 0;
            // Outside a battle the profile alone changes.
            if (battle && BattleState::DisplayedState() && UIManager::Instance)
                (UIManager::Instance->*battle)(LiveSettings().*field);
        });
}

// The profile keeps the position itself, so reordering the values would change what an already
// stored number means. With the animation speeds, 0 is standard and 1 is fast.
Option Stored(Heading heading, int Settings::*field, Values values, bool translated, void (*apply)()) {
    return Listed(
        heading, std::move(values), translated, [field] { return LiveSettings().*field; },
        [field, apply](int index) {
            // Stored before applying, because the apply functions take no argument and those here
            // that need the new value read it from the profile.
            LiveSettings().*field = index;
            apply();
        });
}

Option TextScale(Heading heading, int Settings::*field) {
    Option option = Stored(heading, field, {"1", "2", "3", "4"}, false, [] {
        KeepTextScales();
        ApplyFontSettings();
    });
    // Replaces the reading made by Stored: the field's number goes through TextScaleStep first and
    // is not used as a position. Step 2 shows as 3.
    option.Current = [field] { return std::to_string(TextScaleStep(LiveSettings().*field) + 1); };
    return option;
}

// Keeps the order of Languages, as the chosen position is what SetLanguage receives.
Values LanguageNames() {
    Values names;
    for (const Language& language : Languages)
        names.emplace_back(language.Displayed);
    return names;
}

void ApplyAnimationSpeed() {
    // The time scale is left alone when no battle is displayed, so the choice then changes only
    // the profile.
    if (BattleState::DisplayedState()) Time().Scale = LiveSettings().BattleTimeScale();
}

/// Each size once, though a display may list it for each of its refresh rates.
std::vector<glm::ivec2> LargestFirst() {
    std::vector<glm::ivec2> sizes = Engine::Get().Window.Resolutions();
    // Compares widths first and heights second, so 1920x1200 comes before 1920x1080. The sort also
    // brings equal sizes together, which the next step needs, as unique removes only neighbours.
    std::ranges::sort(sizes, std::greater(), [](glm::ivec2 size) { return std::pair(size.x, size.y); });
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

std::string SizeText(glm::ivec2 size) {
    return fmt::format("{}x{}", size.x, size.y);
}

Option Resolution(Heading heading) {
    // Runs at each request, so the list is that of the display at the time.
    const auto values = [] {
        Values texts;
        std::ranges::transform(LargestFirst(), std::back_inserter(texts), SizeText);
        return texts;
    };
    // Reads the list again in the same order as the values, so the position still names the same
    // size while the display's list is unchanged. A position beyond the list is ignored, and the
    // window's mode is kept.
    const auto select = [](int index) {
        // The window may have moved to a display with a shorter list.
        if (const auto sizes = LargestFirst(); size_t(index) < sizes.size())
            SetWindowSettings(sizes[size_t(index)], Engine::Get().Window.Mode());
    };
    // Filled in by hand because Listed can only show one of its values, while the window may have
    // a size that is not among them.
    return {heading.Element,
            heading.Column,
            heading.Name,
            heading.Title,
            values,
            false,
            [] { return SizeText(Engine::Get().Window.Size()); },
            select};
}

Option ScreenMode(Heading heading) {
    // In the order of the three texts below. A mode not found here gives position 3, which Listed
    // shows as the first value.
    static constexpr std::array Modes{WindowMode::Fullscreen, WindowMode::Windowed, WindowMode::Borderless};
    return Listed(
        heading, {"UI_settings_mode_fullscreen", "UI_settings_mode_windowed", "UI_settings_mode_borderless"}, true,
        [] { return int(std::ranges::find(Modes, Engine::Get().Window.Mode()) - Modes.begin()); },
        [](int index) { SetWindowSettings(Engine::Get().Window.Size(), Modes[size_t(index)]); });
}

} // namespace

std::span<const Option> AllOptions() {
    using enum OptionsColumn;
    using E = OptionsElement;
    // Built at the first call and kept for the rest of the run, so callers may hold on to
    // positions and references. Within a column, the dropdowns follow this order.
    static const std::vector<Option> options{
        Switch({E::TermsTooltipMode, Left, "TooltipDisplay", "UI_settings_tooltip_display"},
               &Settings::AutoShowTermsPanel, {"UI_settings_tooltip_display_auto", "UI_settings_display_disabled"}),
        Stored({E::AnimationSpeed, Left, "AnimationSpeed", "UI_settings_animation_speed"}, &Settings::AnimationSpeed,
               {"UI_animation_standard", "UI_animation_fast"}, true, ApplyAnimationSpeed),
        Stored({E::Language, Right, "Language", "UI_settings_language"}, &Settings::Language, LanguageNames(), false,
               [] { Localization::SetLanguage(LiveSettings().Language); }),
        Stored({E::TextSize, Left, "TextSize", "UI_high_readability_font"}, &Settings::TextSize,
               {"UI_high_readability_font_on", "UI_high_readability_font_off"}, true, ApplyFontSettings),
        Resolution({E::Resolution, Center, "Resolution", "UI_settings_resolution"}),
        ScreenMode({E::FullscreenMode, Center, "Mode", "UI_settings_mode"}),
        Switch({E::Analytics, Right, "Analytics", "UI_settings_analytics"}, &Settings::Telemetry,
               {"UI_settings_analytics_allow", "UI_settings_analytics_disallow"}),
        Switch({E::Bloom, Center, "Bloom", "UI_settings_bloom"}, &Settings::Bloom, {}, &UIManager::SetBloom),
        Switch({E::IK, Center, "IK", "UI_settings_ik"}, &Settings::IK, {}, &UIManager::SetIK),
        Switch({E::FXAA, Center, "FXAA", "UI_settings_fxaa"}, &Settings::FXAA, {}, &UIManager::SetFXAA),
        Switch({E::GlobalFog, Center, "GlobalFog", "UI_settings_global_fog"}, &Settings::GlobalFog, {},
               &UIManager::SetGlobalFog),
        TextScale({E::BasicTextScale, Left, "BasicTextScale", "UI_settings_text_size"}, &Settings::BasicTextScale),
        TextScale({E::NumbersScale, Left, "NumbersScale", "UI_settings_numbers_size"}, &Settings::NumbersScale),
    };
    return options;
}

OptionsElement EnabledOptions(OptionsElement hidden) {
    // Inverting also sets bits that belong to no option, and the mask removes them. Were All 7,
    // hiding 2 would leave 5.
    return OptionsElement(~int(hidden) & int(OptionsElement::All));
}

} // namespace veyrun
