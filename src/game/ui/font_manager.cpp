/*
 * Holds one current preset and pushes it to the registered changers, both when they register and
 * when the preset changes. A `FontChanger` combines its label's own metrics, the preset and the
 * overrides for the screen size, and remembers what it wrote, so that applying a preset again does
 * not build on its own result.
 */
#include "game/ui/font_manager.h"

#include <unordered_set>

#include "core/platform/platform_layer.h"
#include "engine/engine.h"

namespace veyrun {
namespace {

std::unordered_set<IFontChanger*> fontChangers;
FontSizeParams currentPreset;

} // namespace

void FontManager::Register(IFontChanger& changer) {
    if (fontChangers.insert(&changer).second) changer.SetFont(currentPreset);
}

void FontManager::Unregister(IFontChanger& changer) {
    fontChangers.erase(&changer);
}

void FontManager::SetFont(const FontSizeParams& preset) {
    currentPreset = preset;
    // The set is walked in place, so a changer must not register or unregister any changer from
    // its `SetFont`.
    for (IFontChanger* changer : fontChangers)
        changer->SetFont(preset);
}

const FontSizeParams& FontManager::CurrentFontSizeParams() {
    return currentPreset;
}

void FontManager::SetFaceScale(Font font, float scale) {
    Engine::Get().Text.FontScales[size_t(font)] = scale;
}

FontChanger::~FontChanger() {
    FontManager::Unregister(*this);
}

void FontChanger::Start() {
    if (!DontRegister) FontManager::Register(*this);
}

// A label of size 20 under an offset of 2 shows 22. At the next call 22 equals `_applied`, so the
// base stays 20 and the result is 22 again, not 24.
void FontChanger::SetFont(FontSizeParams params) {
    TextStyle& style = Owner().Get<Label>()->Style;
    // Whatever the label shows that was not put there from here is its own choice.
    if (const Metrics shown{style.Font, style.Size, style.MinSize}; shown != _applied) _own = shown;

    const OverrideSettings& settings = PlatformLayer::IsSmallScreen() ? SmallScreenOverrides : LargeScreenOverrides;
    const std::optional<Font> font = settings.OverrideFont ? settings.Overrides.Font : params.Font;
    // The font is chosen before this line, because the overrides replace the whole preset, its
    // font included.
    if (settings.OverrideFontSize) params = settings.Overrides;

    if (!DontChangeFont) style.Font = _own.Font == Font::Numbers ? _own.Font : font.value_or(_own.Font);
    if (!DontChangeFontSize) {
        // A text that shrinks to fit keeps its own bounds, each moved by its offset; the floor is for fixed sizes.
        if (_own.MinSize > 0.0f) {
            style.Size = _own.Size + params.MaxSizeOffset;
            style.MinSize = _own.MinSize + params.MinSizeOffset;
        } else {
            const float base = settings.OverrideFontSize ? params.SizeOverride : _own.Size;
            // The offset goes on top of the floor: size 18 with a floor of 22 and an offset of 2
            // gives 24.
            style.Size = std::max(params.MinSize, base) + params.SizeOffset;
        }
    }
    _applied = {style.Font, style.Size, style.MinSize};
}

} // namespace veyrun
