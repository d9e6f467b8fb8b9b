/*
 * Turns markup, plain text or a translated term into placed glyphs and paints them. Text is parsed
 * when it is set, but shaped and arranged only when a size, a position or a drawing is asked for:
 * `Shaped` redoes the glyphs after a change of text, style or language, and `Arranged` places them
 * again when the box has changed. Methods that read glyph positions go through `Arranged`, so
 * callers need not refresh anything after changing `Style`.
 */
#include "engine/text/label.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/painter.h"
#include "engine/engine.h"
#include "engine/text/text_layout.h"

namespace veyrun::engine {
namespace {

TextServices& Services() {
    return Engine::Get().Text;
}

// Levels out the colours that do not move a glyph, so changing only these, as in a colour fade,
// does not shape the text again.
bool SameLayout(TextStyle a, const TextStyle& b) {
    a.Color = b.Color;
    a.Shadow = b.Shadow;
    a.Outline = b.Outline;
    return a == b;
}

void DrawSprite(Painter& painter, const std::string& name, const Rect& area, Color color) {
    // A drawing function registered under the name wins over an icon of that name.
    const auto custom = Services().Sprites.find(name);
    if (custom != Services().Sprites.end())
        custom->second(painter, area, color);
    else
        painter.DrawIcon(name, area, color);
}

} // namespace

Label::Label(const TextStyle& style)
    : Style(style), _revision(Services().Revision()), _layout(std::make_unique<TextLayout>()) {
    // The other constructors delegate here first, so the hook sees a label that has no text yet.
    if (Services().OnLabelCreated) Services().OnLabelCreated(*this);
}

Label::Label(std::string_view text, const TextStyle& style) : Label(style) {
    SetText(text);
}

Label::Label(Term term, const TextStyle& style) : Label(style) {
    SetTerm(std::move(term));
}

// Defined here because `TextLayout` is incomplete in the header, and the `unique_ptr` needs the
// whole type to delete it.
Label::~Label() = default;

void Label::SetText(std::string_view markup) {
    // Without a key, a later change of language leaves this text alone.
    _term.Key.clear();
    Assign(markup, false);
}

void Label::SetPlainText(std::string_view text) {
    _term.Key.clear();
    Assign(text, true);
}

void Label::SetTerm(Term term, Filter filter) {
    _term = std::move(term);
    _filter = std::move(filter);
    std::string translation = _term.Key.empty() ? "" : Services().Translate(_term.Key);
    Assign(_filter ? _filter(std::move(translation)) : translation, false);
}

void Label::Assign(std::string_view markup, bool plain) {
    // The flag counts as well as the text, since the same string parses differently with and
    // without tags.
    if (markup == _markup && plain == _plain) return;
    _markup = markup;
    _plain = plain;
    _parsed = plain ? RichText::Plain(_markup) : RichText::Parse(_markup);
    _shaped = false;
}

std::vector<std::string> Label::Links() const {
    std::vector<std::string> links;
    for (const RichText::Span& span : _parsed.Spans)
        if (!span.Link.empty() && std::ranges::find(links, span.Link) == links.end()) links.push_back(span.Link);
    return links;
}

std::string Label::LinkAt(glm::vec2 point) {
    const TextLayout& layout = Arranged();
    const glm::vec2 local = FromCanvas(point);
    for (const TextLayout::Glyph& glyph : layout.Glyphs()) {
        const Rect cell{{0.0f, -1.0f}, {glyph.Advance, 0.3f}};
        // The cell is in ems, so the point is taken relative to the pen and divided by the font
        // size: at size 20, a point 5 right of the pen and 10 above it becomes (0.25, -0.5). The
        // first cell hit decides, and gives the empty text if it is not in a link.
        if (cell.Contains((local - glyph.Pen) / layout.FontSize())) return _parsed.Spans[glyph.Span].Link;
    }
    return {};
}

glm::vec2 Label::TextSize() {
    return _parsed.Characters.empty() ? glm::vec2(0.0f) : Arranged().Extent();
}

int Label::LineCount() {
    return Arranged().LineCount();
}

glm::vec2 Label::CaretPosition(size_t character) {
    const TextLayout& layout = Arranged();
    for (const TextLayout::Glyph& glyph : layout.Glyphs())
        if (glyph.Character >= character) return glyph.Pen;
    return layout.EndPen();
}

size_t Label::NearestCaret(glm::vec2 localPoint) {
    const TextLayout& layout = Arranged();
    // Being on the right line counts for far more than being in the right column.
    const auto distance = [&](glm::vec2 pen) {
        // The pen lies on the baseline, so 0.35 em is taken off to compare with the middle of the
        // line. One pixel of height weighs as much as 1000 sideways.
        return std::abs(pen.x - localPoint.x) + 1000.0f * std::abs(pen.y - 0.35f * layout.FontSize() - localPoint.y);
    };
    size_t nearest = _parsed.Characters.size();
    // Starts from the caret after the last character, which is also the answer, 0, for an empty
    // text.
    float least = distance(layout.EndPen());
    for (const TextLayout::Glyph& glyph : layout.Glyphs()) {
        if (distance(glyph.Pen) >= least) continue;
        least = distance(glyph.Pen);
        nearest = glyph.Character;
    }
    return nearest;
}

void Label::OnEnable() {
    FollowLanguage();
}

void Label::LateUpdate() {
    FollowLanguage();
}

void Label::FollowLanguage() {
    const int revision = Services().Revision();
    if (std::exchange(_revision, revision) == revision) return;
    // Needed even if the translation turns out the same, because shaping depends on the language
    // too.
    _shaped = false;
    if (!_term.Key.empty()) SetTerm(_term, _filter);
}

TextLayout& Label::Shaped() {
    // `Style` and the font scales can change without notice, so the scaled style is compared on
    // each call. Size 20 at a scale of 1.5 is shaped as 30.
    const TextStyle scaled = Style.Sized(Style.Size * Services().FontScales[size_t(Style.Font)]);
    if (_shaped && SameLayout(_shapedStyle, scaled)) return *_layout;
    _layout->Shape(_parsed, scaled, Services().Language() == "ja", !_plain);
    _shaped = true;
    _shapedStyle = scaled;
    // No real box is -1 wide, so this forces the next arranging and measuring.
    _arrangedIn = _measured = glm::vec2(-1.0f);
    return *_layout;
}

const TextLayout& Label::Arranged() {
    TextLayout& layout = Shaped();
    if (std::exchange(_arrangedIn, Size()) != Size()) layout.Arrange(_shapedStyle, Size());
    return layout;
}

// The width is that of the unwrapped text, rounded up so the box is not a fraction too narrow. The
// height follows from `Size().x`, so the width has to be settled before it is asked for.
float Label::ContentLength(int axis) {
    if (_parsed.Characters.empty()) return 0.0f;
    TextLayout& layout = Shaped();
    if (axis == 0) return std::ceil(layout.NaturalWidth() * _shapedStyle.Size);
    if (_measured.x != Size().x) {
        // The final height is not known yet, so the text is arranged in the tallest box allowed;
        // `Arranged` does it again if the real box differs.
        _arrangedIn = {Size().x, Place.MaxSize.y};
        layout.Arrange(_shapedStyle, _arrangedIn);
        _measured = {Size().x, std::ceil(layout.Extent().y)};
    }
    return _measured.y;
}

void Label::Draw(Painter& painter) {
    if (_parsed.Characters.empty()) return;
    // Each pass covers the whole text before the next begins; otherwise a glyph's shadow or
    // outline would fall on the fill of its neighbour.
    if (Style.Shadow.A > 0.0f) DrawPass(painter, Pass::Shadow);
    if (Style.Outline.A > 0.0f) DrawPass(painter, Pass::Outline);
    DrawPass(painter, Pass::Fill);
}

void Label::DrawPass(Painter& painter, Pass pass) {
    const TextLayout& layout = Arranged();
    for (const TextLayout::Glyph& glyph : layout.Glyphs()) {
        // With 2.25 visible characters, 0 and 1 are opaque, 2 is drawn at a quarter of its alpha,
        // and 3 ends the loop. This relies on glyphs coming in the order of their characters.
        const float shown = std::min(VisibleCharacters - float(glyph.Character), 1.0f);
        if (shown <= 0.0f) break;
        const RichText::Span& span = _parsed.Spans[glyph.Span];
        const float size = layout.FontSize() * span.Scale;
        Color color = pass == Pass::Shadow    ? Style.Shadow
                      : pass == Pass::Outline ? Style.Outline
                                              : span.Color.value_or(span.Link.empty() ? Style.Color : Style.LinkColor);
        color.A *= shown;
        // The shadow falls straight down, by 2.4 pixels at size 40.
        const glm::vec2 pen = glyph.Pen + glm::vec2(0.0f, pass == Pass::Shadow ? 1.0f + size * 0.035f : 0.0f);
        const float advance = glyph.Advance * layout.FontSize();
        if (!span.Sprite.empty()) {
            const Rect area = Rect::Around(pen + glm::vec2(advance / 2.0f, -0.35f * size), glm::vec2(1.08f * size));
            // Sprites get no shadow or outline, and the `continue` passes over underline and
            // strike as well.
            if (pass == Pass::Fill) DrawSprite(painter, span.Sprite, area, color);
            continue;
        }
        // A space draws no glyph but still gets its lines below, so an underline runs on between
        // words. The outline grows with the size: 2 pixels at size 30.
        if (!glyph.IsSpace)
            painter.DrawGlyph(glyph.Face, glyph.Id, size, pen + glyph.Offset * size, color,
                              pass == Pass::Outline ? 0.8f + size * 0.04f : 0.0f);
        // The height is in ems, positive below the baseline: at size 32 the underline lies 4.48
        // pixels down and is 2 thick.
        const auto rule = [&](float height) {
            painter.DrawLine(pen + glm::vec2(0.0f, height * size), pen + glm::vec2(advance, height * size),
                             size / 16.0f, color);
        };
        if (span.Underline) rule(0.14f);
        if (span.Strike || Style.Strike) rule(-0.28f);
    }
}

} // namespace veyrun::engine
