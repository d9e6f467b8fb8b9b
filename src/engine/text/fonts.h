#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/text/text_style.h"

/// The typefaces: which one draws a character, how a run is shaped, and a glyph's pixels. A face is opened when it is
/// first needed; a missing file is reported once and its text falls to the next face that has the characters.
namespace veyrun::engine {

using FaceId = uint8_t;

struct FontChoice {
    engine::Font Font = Font::Body;
    bool Bold = false;
    bool Italic = false;
    /// Han characters differ in form between Japanese and Chinese.
    bool Japanese = false;
};

FaceId FaceFor(const FontChoice& choice, char32_t character);

/// Lengths are in ems.
struct ShapedGlyph {
    uint32_t Id = 0;
    /// The index of the glyph's first character in the shaped run.
    uint32_t Character = 0;
    float Advance = 0.0f;
    glm::vec2 Offset{0.0f};
};

/// Replaces `glyphs` with those of a left-to-right run. `ligatures` off keeps one glyph to each character.
void ShapeRun(FaceId face, std::span<const char32_t> run, bool ligatures, std::vector<ShapedGlyph>& glyphs);

struct GlyphRequest {
    FaceId Face = 0;
    uint32_t Glyph = 0;
    /// Pixels to the em.
    float Size = 0.0f;
    /// Quarter pixels to the right of the pen.
    int Quarters = 0;
    float Outline = 0.0f;

    uint64_t Key() const {
        return uint64_t(Face) << 56 | uint64_t(Glyph) << 32 | uint64_t(Size * 4.0f) << 16 |
               uint64_t(Outline * 4.0f) << 2 | uint64_t(Quarters);
    }
};

struct GlyphBitmap {
    Bitmap Coverage;
    /// From the pen to the top left corner.
    glm::ivec2 Offset{0};
};

GlyphBitmap RasterizeGlyph(const GlyphRequest& request);

} // namespace veyrun::engine
