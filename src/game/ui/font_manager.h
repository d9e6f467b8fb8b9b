#pragma once

#include <optional>

#include "game/ui/theme.h"

/// The text-size option: a preset that every label follows, unless its own `FontChanger` says otherwise.
namespace veyrun {

struct FontSizeParams {
    std::optional<engine::Font> Font;
    /// Counts only in a text's own overrides.
    float SizeOverride = 0;
    float MinSize = 0;
    float SizeOffset = 0;
    /// For a text that shrinks to fit, these take the place of `SizeOffset`.
    float MaxSizeOffset = 0;
    float MinSizeOffset = 0;
};

class IFontChanger {
public:
    virtual void SetFont(FontSizeParams params) = 0;

protected:
    ~IFontChanger() = default;
};

namespace FontManager {

/// Applies the current preset at once. A changer must unregister before it dies.
void Register(IFontChanger& changer);
void Unregister(IFontChanger& changer);
void SetFont(const FontSizeParams& preset);
const FontSizeParams& CurrentFontSizeParams();

/// Scales every text of that font; 1 is the size that the theme names.
void SetFaceScale(Font font, float scale);

} // namespace FontManager

/// Makes its label follow the preset. The theme gives every label one: `label.Get<FontChanger>()`.
class FontChanger : public Component, public IFontChanger {
public:
    struct OverrideSettings {
        bool OverrideFont = false;
        bool OverrideFontSize = false;
        FontSizeParams Overrides;
    };

    ~FontChanger() override;

    bool DontChangeFont = false;
    bool DontChangeFontSize = false;
    bool DontRegister = false;
    OverrideSettings LargeScreenOverrides;
    OverrideSettings SmallScreenOverrides;

    void SetFont(FontSizeParams params) override;

protected:
    void Start() override;

private:
    struct Metrics {
        engine::Font Font;
        float Size, MinSize;

        bool operator==(const Metrics&) const = default;
    };

    Metrics _own{};
    std::optional<Metrics> _applied;
};

} // namespace veyrun
