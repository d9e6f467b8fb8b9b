/*
 * Turns parsed text into placed glyphs in two stages. Shape picks a face for each stretch of
 * characters, shapes it and stores advances in ems, with tracking and span scale worked in, so
 * that it need not run again when only the box changes. Arrange breaks these glyphs into lines for
 * a box, steps the font size down if it may, and sets each pen. Both use BreakLines, which
 * replaces the lines of the call before, so Arrange must follow Shape before pens or line counts
 * are read.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <limits>

#include <linebreak.h>

#include "base/strings.h"

namespace veyrun::engine {
namespace {

constexpr float SpriteAdvance = 1.2f;
/// Capitals are centred in their line, which is what looks centred on a button.
constexpr float CapHeight = 0.7f;
constexpr float Unbounded = std::numeric_limits<float>::max();
/// Slack against rounding, so that a label given exactly the width it asked for does not wrap.
constexpr float Tolerance = 0.5f;

float ShareOf(Align align) {
    return align == Align::Center ? 0.5f : align == Align::End ? 1.0f : 0.0f;
}

} // namespace

void TextLayout::Shape(const RichText& text, const TextStyle& style, bool japanese, bool ligatures) {
    _glyphs.clear();
    _spanScales.clear();
    for (uint32_t index = 0; index < text.Spans.size(); ++index) {
        const RichText::Span& span = text.Spans[index];
        _spanScales.push_back(span.Scale);
        const size_t end = index + 1 < text.Spans.size() ? text.Spans[index + 1].Start : text.Characters.size();
        if (!span.Sprite.empty()) {
            _glyphs.push_back({{0, uint32_t(span.Start), SpriteAdvance}, 0, index});
            continue;
        }
        const FontChoice choice{style.Font, style.Bold || span.Bold || !span.Link.empty(), style.Italic || span.Italic,
                                japanese};
        for (size_t start = span.Start, stop = start; start < end; start = stop) {
            const FaceId face = FaceFor(choice, text.Characters[start]);
            while (stop < end && FaceFor(choice, text.Characters[stop]) == face)
                ++stop;
            // A ligature is one glyph and would get the tracking once, where its letters would
            // each get it.
            AddRun(text, index, start, stop, face, ligatures && style.Tracking == 0.0f);
        }
    }
    for (Glyph& glyph : _glyphs)
        glyph.Advance = (glyph.Advance + style.Tracking) * _spanScales[glyph.Span];
    MarkBreaks(text, japanese);
    BreakLines(Unbounded);
    _naturalWidth = std::ranges::max(_lines, {}, &Line::Width).Width;
}

void TextLayout::AddRun(const RichText& text, uint32_t span, size_t start, size_t end, FaceId face, bool ligatures) {
    std::vector<ShapedGlyph> shaped;
    ShapeRun(face, std::span(text.Characters).subspan(start, end - start), ligatures, shaped);
    for (ShapedGlyph& glyph : shaped) {
        // ShapeRun counts from the start of the run; the rest of the class indexes the whole text.
        glyph.Character += uint32_t(start);
        _glyphs.push_back({glyph, face, span, IsWhiteSpace(text.Characters[glyph.Character])});
    }
}

void TextLayout::MarkBreaks(const RichText& text, bool japanese) {
    [[maybe_unused]] static const bool tablesBuilt = (init_linebreak(), true);
    if (_glyphs.empty()) return;
    std::vector<utf32_t> characters(text.Characters.begin(), text.Characters.end());
    // A sprite stays with the number or word that it touches.
    std::ranges::replace(characters, utf32_t(RichText::SpriteCharacter), utf32_t('a'));
    std::string breaks(characters.size(), LINEBREAK_NOBREAK);
    set_linebreaks_utf32(characters.data(), characters.size(), japanese ? "ja-strict" : nullptr, breaks.data());
    for (size_t i = 0; i < _glyphs.size(); ++i) {
        Glyph& glyph = _glyphs[i];
        // A glyph may stand for several characters, so the break is looked up after the last of
        // them: for a ligature at 4 whose next glyph is at 6, breaks[5] decides. Glyphs that share
        // a character have next equal to it, and no break falls between them.
        const size_t next = i + 1 < _glyphs.size() ? _glyphs[i + 1].Character : characters.size();
        glyph.MustBreakAfter = characters[glyph.Character] == '\n';
        glyph.MayBreakAfter = next > glyph.Character && breaks[next - 1] == LINEBREAK_ALLOWBREAK;
    }
}

bool TextLayout::BreakLines(float width) {
    _lines.clear();
    bool whole = true;
    size_t start = 0, lastBreak = 0;
    float used = 0.0f;
    for (size_t i = 0; i < _glyphs.size();) {
        const Glyph& glyph = _glyphs[i];
        // Blanks never overflow, and a line takes at least one glyph, or a box narrower than a
        // glyph would keep the loop going without end.
        const bool overflows = !glyph.IsSpace && i > start && used + glyph.Advance > width;
        if (overflows) {
            whole = whole && lastBreak > start;
            // Goes back to the last break; without one in this line the word is cut before this
            // glyph.
            if (lastBreak > start) i = lastBreak;
        } else {
            used += glyph.Advance;
            ++i;
            if (glyph.MayBreakAfter) lastBreak = i;
        }
        if (overflows || glyph.MustBreakAfter) {
            EndLine(start, i);
            start = i;
            used = 0.0f;
        }
    }
    EndLine(start, _glyphs.size());
    return whole;
}

void TextLayout::EndLine(size_t start, size_t end) {
    // An empty line has no glyph to take a scale from, yet must have a height.
    Line line{end, 0.0f, start == end ? 1.0f : 0.0f};
    float pen = 0.0f;
    for (size_t i = start; i < end; ++i) {
        pen += _glyphs[i].Advance;
        if (!_glyphs[i].IsSpace) line.Width = pen;
        line.Scale = std::max(line.Scale, _spanScales[_glyphs[i].Span]);
    }
    _lines.push_back(line);
}

void TextLayout::Arrange(const TextStyle& style, glm::vec2 box) {
    // With size 24 and minimum 21 the sizes tried are 24, 23, 22 and 21; the last is kept even if
    // the text still does not fit.
    for (_fontSize = style.Size;; _fontSize = std::max(_fontSize - 1.0f, style.MinSize)) {
        const bool whole = BreakLines(style.Wraps ? (box.x + Tolerance) / _fontSize : Unbounded);
        _extent = {};
        for (const Line& line : _lines)
            _extent = {std::max(_extent.x, line.Width * _fontSize),
                       _extent.y + line.Scale * style.LineHeight * _fontSize};
        const bool fits = whole && _extent.x <= box.x + Tolerance && _extent.y <= box.y + Tolerance;
        if (fits || style.MinSize <= 0.0f || _fontSize <= style.MinSize) break;
    }

    float top = (box.y - _extent.y) * ShareOf(style.Vertical);
    size_t index = 0;
    for (const Line& line : _lines) {
        const float size = line.Scale * _fontSize;
        // With line height 1.28 and capitals of 0.7 the baseline lies 0.99 of the size below the
        // line's top, which leaves 0.29 above the capitals and 0.29 below the baseline.
        _endPen = {(box.x - line.Width * _fontSize) * ShareOf(style.Horizontal),
                   top + size * (style.LineHeight + CapHeight) / 2.0f};
        for (; index < line.End; ++index) {
            _glyphs[index].Pen = _endPen;
            _endPen.x += _glyphs[index].Advance * _fontSize;
        }
        top += size * style.LineHeight;
    }
}

} // namespace veyrun::engine
