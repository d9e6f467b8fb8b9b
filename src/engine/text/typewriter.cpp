/*
 * Reveals a label's text by raising VisibleCharacters as game time passes. Type sets the text and
 * the first pause, Update spends each frame's time on pauses and letters in turn, and Skip shows
 * everything and ends the typing, which Update also uses at the end of the text.
 */
#include "engine/text/typewriter.h"

#include <algorithm>
#include <cmath>

namespace veyrun::engine {
namespace {

constexpr float SentencePause = 0.22f;
constexpr float ClausePause = 0.09f;

} // namespace

void Typewriter::Type(std::string_view markup) {
    SetText(markup);
    VisibleCharacters = 0.0f;
    _pause = PauseBefore(0);
    _typing = true;
}

void Typewriter::Skip() {
    VisibleCharacters = std::numeric_limits<float>::infinity();
    // Ends here if nothing is being typed, so that a second Skip does not call back again.
    if (!std::exchange(_typing, false)) return;
    if (const auto onTextShown = OnTextShown) onTextShown();
}

void Typewriter::Update() {
    for (float time = Time().Delta; _typing && time > 0.0f;) {
        const float paused = std::min(time, _pause);
        _pause -= paused;
        time -= paused;
        if (_pause > 0.0f) return;
        if (VisibleCharacters >= float(Parsed().Characters.size())) return Skip();

        const float next = std::floor(VisibleCharacters) + 1.0f;
        const float needed = (next - VisibleCharacters) / CharactersPerSecond;
        // At 55 letters a second a letter needs about 18 ms, so a frame of 40 ms shows two letters
        // and part of a third, unless a pause comes between.
        VisibleCharacters = time >= needed ? next : VisibleCharacters + time * CharactersPerSecond;
        if (time >= needed) _pause = PauseBefore(size_t(next));
        time -= needed;
    }
}

float Typewriter::PauseBefore(size_t character) const {
    float seconds = 0.0f;
    for (const RichText::Pause& pause : Parsed().Pauses)
        if (pause.Before == character) seconds += pause.Seconds;
    const std::u32string& text = Parsed().Characters;
    if (character == 0 || character >= text.size()) return seconds;
    // Only at the end of a word, so that "1.5" is not taken for two sentences; ideographic marks need no blank.
    const char32_t previous = text[character - 1];
    if (text[character] > U' ' && previous < U'\u3000') return seconds;
    if (std::u32string_view(U".!?…。！？").find(previous) != std::u32string_view::npos) return seconds + SentencePause;
    if (std::u32string_view(U",;:、，").find(previous) != std::u32string_view::npos) return seconds + ClausePause;
    return seconds;
}

} // namespace veyrun::engine
