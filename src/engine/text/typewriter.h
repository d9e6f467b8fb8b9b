#pragma once

#include <functional>
#include <string_view>

#include "engine/text/label.h"

namespace veyrun::engine {

/// A label that reveals its text letter by letter in game time, pausing at punctuation and at `<wait=seconds>` tags.
/// `SetText` changes the text without starting over.
class Typewriter : public Label {
public:
    using Label::Label;

    float CharactersPerSecond = 55.0f;
    /// Called once for each typed text, when it is whole.
    std::function<void()> OnTextShown;

    void Type(std::string_view markup);
    void Skip();
    bool AllLettersShown() const { return !_typing; }

protected:
    void Update() override;

private:
    float PauseBefore(size_t character) const;

    bool _typing = false;
    /// What is left of the current pause.
    float _pause = 0.0f;
};

} // namespace veyrun::engine
