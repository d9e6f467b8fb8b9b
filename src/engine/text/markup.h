#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/color.h"

namespace veyrun::engine {

/// A text with its tags taken out and turned into spans. The tags are `<b>`, `<i>`, `<u>`, `<s>`, `<color=#rrggbb>`,
/// `<size=80%>` and `<link=id>`, each with its closing tag, and `<br>`, `<wait=seconds>` and
/// `<sprite name="hex" color=#rrggbb>`. Anything else in angle brackets is ordinary text.
struct RichText {
    /// Stands in `Characters` for an inline sprite.
    static constexpr char32_t SpriteCharacter = U'\uFFFC';

    struct Span {
        /// The index of the first character; the span runs to the next one's.
        size_t Start = 0;
        bool Bold = false;
        bool Italic = false;
        bool Underline = false;
        bool Strike = false;
        float Scale = 1.0f;
        std::optional<veyrun::Color> Color;
        std::string Link;
        std::string Sprite;
    };

    /// A pause of the typewriter before a character.
    struct Pause {
        size_t Before = 0;
        float Seconds = 0.0f;
    };

    std::u32string Characters;
    std::vector<Span> Spans{1};
    std::vector<Pause> Pauses;

    static RichText Parse(std::string_view markup);
    static RichText Plain(std::string_view text);

    /// The characters in UTF-8, without the sprites.
    std::string PlainText() const;
};

} // namespace veyrun::engine
