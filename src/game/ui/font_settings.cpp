/*
 * Reads the text options of the live profile and hands them to `FontManager` as one preset and
 * three face scales. `RestoreTextScales` only changes the profile, so `ApplyFontSettings` has to
 * run after it for the restored scales to show. On mobile, restoring and keeping do nothing.
 */
#include "game/ui/font_settings.h"

#include "core/platform/platform_layer.h"
#include "core/save/player_profile.h"
#include "engine/engine.h"
#include "game/ui/font_manager.h"

#include <array>
#include <utility>

namespace veyrun {
namespace {

constexpr FontSizeParams Usual{};
constexpr FontSizeParams Readable{.Font = Font::Body, .MinSize = 22, .SizeOffset = 2, .MaxSizeOffset = 2};
constexpr FontSizeParams SmallScreenUsual{.MinSize = 22};
constexpr FontSizeParams SmallScreenReadable{.Font = Font::Body, .MinSize = 24, .SizeOffset = 2, .MaxSizeOffset = 2};

/// Each step adds a tenth. The theme's sizes are those of a new profile's step.
float FaceScale(int stored) {
    const auto scale = [](int step) { return 1 + 0.1f * float(step); };
    // If the default step were 1, a stored 3 would give 1.3 / 1.1, about 1.18, and a stored 1
    // exactly the theme's size. The numbers scale is divided by the basic default too.
    return scale(TextScaleStep(stored)) / scale(PlayerProfile::SettingsStruct().BasicTextScale);
}

using Settings = PlayerProfile::SettingsStruct;
// Restoring and keeping both walk this table, so the keys they use cannot drift apart.
constexpr std::array MachineTextScales{std::pair{"BasicTextScale", &Settings::BasicTextScale},
                                       std::pair{"NumbersScale", &Settings::NumbersScale}};

} // namespace

void RestoreTextScales() {
    if (PlatformLayer::IsMobile()) return;
    const engine::Preferences& preferences = engine::Engine::Get().Preferences;
    // A key that was never written leaves the profile's value alone. The number is copied as it
    // is, since `TextScaleStep` bounds it on use.
    for (const auto& [key, field] : MachineTextScales)
        if (preferences.Has(key)) PlayerProfile::Current().Settings.*field = preferences.GetInt(key);
}

void KeepTextScales() {
    if (PlatformLayer::IsMobile()) return;
    for (const auto& [key, field] : MachineTextScales)
        engine::Engine::Get().Preferences.SetInt(key, PlayerProfile::Current().Settings.*field);
}

void ApplyFontSettings() {
    const auto& settings = PlayerProfile::Current().Settings;
    if (PlatformLayer::IsSmallScreen())
        FontManager::SetFont(settings.ReadabilityFont() ? SmallScreenReadable : SmallScreenUsual);
    else
        FontManager::SetFont(settings.ReadabilityFont() ? Readable : Usual);

    FontManager::SetFaceScale(Font::Body, FaceScale(settings.BasicTextScale));
    FontManager::SetFaceScale(Font::Heading, FaceScale(settings.BasicTextScale));
    FontManager::SetFaceScale(Font::Numbers, FaceScale(settings.NumbersScale));
}

} // namespace veyrun
