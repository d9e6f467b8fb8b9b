#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/widget.h"
#include "engine/text/markup.h"
#include "engine/text/text_style.h"

namespace veyrun::engine {

class TextLayout;

/// The key of a translated text, as opposed to the text itself.
struct Term {
    std::string Key;
};

/// A text with the tags of `RichText`. It asks for the width of its longest line, and wraps when it is given less.
class Label : public Widget {
public:
    using Filter = std::function<std::string(std::string translation)>;

    explicit Label(const TextStyle& style = {});
    Label(std::string_view text, const TextStyle& style);
    Label(Term term, const TextStyle& style);
    ~Label() override;

    TextStyle Style;
    /// How many characters are shown; the fraction fades the next one in. The layout is that of the whole text.
    float VisibleCharacters = std::numeric_limits<float>::infinity();

    /// Setting the text that is already shown costs only the comparison.
    void SetText(std::string_view markup);
    /// Shows tags as they are, for what a player typed.
    void SetPlainText(std::string_view text);
    /// Shows the term's translation, passed through `filter` if there is one, now and after each change of language.
    void SetTerm(Term term, Filter filter = {});

    const std::string& Text() const { return _markup; }
    const RichText& Parsed() const { return _parsed; }
    std::string PlainText() const { return _parsed.PlainText(); }
    /// The ids of the links, in order, each once.
    std::vector<std::string> Links() const;

    // As of the last layout.
    /// The id of the link at a canvas point, or the empty text.
    std::string LinkAt(glm::vec2 point);
    /// The room that the text takes, which exceeds `Size` when it does not fit.
    glm::vec2 TextSize();
    int LineCount();
    /// On the baseline before a character, or after the last, in the label's coordinates.
    glm::vec2 CaretPosition(size_t character);
    size_t NearestCaret(glm::vec2 localPoint);

protected:
    void OnEnable() override;
    void LateUpdate() override;
    float ContentLength(int axis) override;
    void Draw(Painter& painter) override;

private:
    enum class Pass { Shadow, Outline, Fill };

    void Assign(std::string_view markup, bool plain);
    void FollowLanguage();
    TextLayout& Shaped();
    const TextLayout& Arranged();
    void DrawPass(Painter& painter, Pass pass);

    std::string _markup;
    RichText _parsed;
    bool _plain = false;
    Term _term;
    Filter _filter;
    int _revision = 0;

    std::unique_ptr<TextLayout> _layout;
    bool _shaped = false;
    TextStyle _shapedStyle;
    /// The box that the glyphs were last arranged in, and the last width whose height was asked for, with that height.
    glm::vec2 _arrangedIn{-1.0f};
    glm::vec2 _measured{-1.0f};
};

} // namespace veyrun::engine
