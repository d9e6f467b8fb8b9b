/*
 * Splits tagged text into bare characters and spans of formatting, each span holding from its
 * start to the start of the next. The parser keeps a list of the open tags and, whenever it
 * changes, begins a span that is built afresh from the whole list. Pauses and sprites are recorded
 * by their position among the characters. What is not a known tag stays in the text as written.
 */
#include "engine/text/markup.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/strings.h"

namespace veyrun::engine {
namespace {

std::string_view Unquoted(std::string_view value) {
    return value.size() >= 2 && value.front() == '"' && value.back() == '"' ? value.substr(1, value.size() - 2) : value;
}

class Parser {
public:
    RichText Parse(std::string_view markup) {
        for (size_t offset = 0; offset < markup.size();) {
            // A `<` with no `>` after it, or around an unknown name, is decoded as an ordinary
            // character, and parsing goes on right behind it.
            const size_t end = markup[offset] == '<' ? markup.find('>', offset) : std::string_view::npos;
            if (end != std::string_view::npos && ApplyTag(markup.substr(offset + 1, end - offset - 1)))
                offset = end + 1;
            else
                _text.Characters += DecodeUtf8(markup, offset);
        }
        return std::move(_text);
    }

private:
    struct OpenTag {
        std::string_view Name, Value;
    };

    bool ApplyTag(std::string_view tag) {
        if (tag.starts_with("sprite ")) return AddSprite(tag);
        const bool closing = tag.starts_with('/');
        const size_t equals = tag.find('=');
        // `closing` counts as 1 or 0 here, to skip the slash. The views point into the markup,
        // which must outlive the parser.
        const OpenTag parsed{tag.substr(closing, equals - closing),
                             equals == std::string_view::npos ? "" : Unquoted(tag.substr(equals + 1))};
        if (parsed.Name == "br") {
            _text.Characters += U'\n';
        } else if (parsed.Name == "wait") {
            // `Hi<wait=0.5>!` records a pause of 0.5 at position 2, before the exclamation mark.
            _text.Pauses.push_back({_text.Characters.size(), ParseFloat(parsed.Value).value_or(0.0f)});
        } else if (RichText::Span probe; !Apply(parsed, probe)) {
            return false;
        } else if (closing) {
            // Searches from the innermost tag and removes only the match: in `<b><i></b>` the
            // italic stays open. A closing tag without a match is swallowed.
            // `std::next(open).base()` is the forward iterator to the element found.
            const auto open = std::ranges::find(_open.rbegin(), _open.rend(), parsed.Name, &OpenTag::Name);
            if (open != _open.rend()) _open.erase(std::next(open).base());
            BeginSpan();
        } else {
            _open.push_back(parsed);
            BeginSpan();
        }
        return true;
    }

    static bool Apply(const OpenTag& tag, RichText::Span& span) {
        if (tag.Name == "b")
            span.Bold = true;
        else if (tag.Name == "i")
            span.Italic = true;
        else if (tag.Name == "u")
            span.Underline = true;
        else if (tag.Name == "s")
            span.Strike = true;
        else if (tag.Name == "color")
            span.Color = Color::Parse(tag.Value);
        else if (tag.Name == "link")
            span.Link = tag.Value;
        else if (tag.Name == "size")
            span.Scale = Percentage(tag.Value);
        else
            return false;
        return true;
    }

    static float Percentage(std::string_view value) {
        // `150%` gives 1.5 and `10%` is raised to 0.25; what is not a number counts as 100. Nested
        // sizes do not multiply, the inner one replaces the outer.
        return float(std::clamp(ParseInt(value.substr(0, value.find('%'))).value_or(100), 25, 400)) / 100.0f;
    }

    bool AddSprite(std::string_view tag) {
        RichText::Span& span = BeginSpan();
        // Replaces the colour taken from the open tags, so a sprite in coloured text is tinted
        // only by its own `color=`.
        span.Color = Color();
        for (const std::string_view word : SplitWords(tag)) {
            if (word.starts_with("name=")) span.Sprite = Unquoted(word.substr(5));
            if (word.starts_with("color=")) span.Color = Color::Parse(Unquoted(word.substr(6)));
        }
        if (!span.Sprite.empty()) _text.Characters += RichText::SpriteCharacter;
        // Ends the sprite's span after its single character. If no name was given, nothing was
        // added and this replaces the unused span.
        BeginSpan();
        return true;
    }

    RichText::Span& BeginSpan() {
        // A span that has no characters yet is replaced, so no two share a start: `<b><i>x` leaves
        // one span at 0 that is both bold and italic. `Spans` must never be empty here.
        if (_text.Spans.back().Start == _text.Characters.size()) _text.Spans.pop_back();
        RichText::Span& span = _text.Spans.emplace_back();
        span.Start = _text.Characters.size();
        for (const OpenTag& tag : _open)
            Apply(tag, span);
        return span;
    }

    RichText _text;
    std::vector<OpenTag> _open;
};

} // namespace

RichText RichText::Parse(std::string_view markup) {
    return Parser().Parse(markup);
}

RichText RichText::Plain(std::string_view text) {
    RichText plain;
    for (size_t offset = 0; offset < text.size();)
        plain.Characters += DecodeUtf8(text, offset);
    return plain;
}

std::string RichText::PlainText() const {
    std::string text;
    // Sprites are left out, so positions in this text can differ from those in `Characters`.
    for (const char32_t character : Characters)
        if (character != SpriteCharacter) AppendUtf8(text, character);
    return text;
}

} // namespace veyrun::engine
