#pragma once

#include <cstdint>
#include <vector>

#include "engine/text/fonts.h"
#include "engine/text/markup.h"
#include "engine/text/text_style.h"

namespace veyrun::engine {

/// A text shaped into glyphs once, which can then be broken into lines for any box without allocating.
class TextLayout {
public:
    struct Glyph : ShapedGlyph {
        FaceId Face = 0;
        uint32_t Span = 0;
        bool IsSpace = false;
        bool MayBreakAfter = false;
        bool MustBreakAfter = false;
        /// On the baseline, from the top left corner of the box; set by `Arrange`.
        glm::vec2 Pen{0.0f};
    };

    void Shape(const RichText& text, const TextStyle& style, bool japanese, bool ligatures);
    /// Breaks the lines, shrinking the text if the style allows and the box demands it, and places the glyphs.
    void Arrange(const TextStyle& style, glm::vec2 box);

    /// Of the longest line when nothing wraps, in ems.
    float NaturalWidth() const { return _naturalWidth; }
    const std::vector<Glyph>& Glyphs() const { return _glyphs; }

    // The outcome of `Arrange`.
    float FontSize() const { return _fontSize; }
    glm::vec2 Extent() const { return _extent; }
    int LineCount() const { return int(_lines.size()); }
    /// Where the pen stands after the last character.
    glm::vec2 EndPen() const { return _endPen; }

private:
    struct Line {
        size_t End;
        /// In ems, without the blanks at the end.
        float Width;
        float Scale;
    };

    void AddRun(const RichText& text, uint32_t span, size_t start, size_t end, FaceId face, bool ligatures);
    void MarkBreaks(const RichText& text, bool japanese);
    /// False when a word had to be cut.
    bool BreakLines(float width);
    void EndLine(size_t start, size_t end);

    std::vector<Glyph> _glyphs;
    std::vector<float> _spanScales;
    std::vector<Line> _lines;
    float _naturalWidth = 0.0f;
    float _fontSize = 0.0f;
    glm::vec2 _extent{0.0f};
    glm::vec2 _endPen{0.0f};
};

} // namespace veyrun::engine
