#include "game/ui/font_settings.h"

#include "core/platform/platform_layer.h"
#include "core/save/player_profile.h"
#include "game/ui/font_manager.h"

namespace veyrun {
namespace {

constexpr FontSizeParams Usual{};
constexpr FontSizeParams Readable{.Font = Font::Body, .MinSize = 22, .SizeOffset = 2, .MaxSizeOffset = 2};
constexpr FontSizeParams SmallScreenUsual{.MinSize = 22};
constexpr FontSizeParams SmallScreenReadable{.Font = Font::Body, .MinSize = 24, .SizeOffset = 2, .MaxSizeOffset = 2};

/// Each step adds a tenth. The theme's sizes are those of a new profile's step.
float FaceScale(int stored) {
    const auto scale = [](int step) { return 1 + 0.1f * float(step); };
    return scale(TextScaleStep(stored)) / scale(PlayerProfile::SettingsStruct().BasicTextScale);
}

} // namespace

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
