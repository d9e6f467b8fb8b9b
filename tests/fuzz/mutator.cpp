/*
 * Makes damaged inputs out of a corpus. Next copies one entry and changes it one or more times,
 * each time drawing a donor entry and one of three ways: blind edits of bytes, edits of binary
 * data that keep its length, or edits of text by word, number, call and statement. Text edits find
 * their places with Runs and Calls, and take new words from the sorted list that the constructor
 * gathers. All draws come from one generator, so an added or dropped draw changes what a seed
 * gives from there on.
 */
#include "mutator.h"

#include <algorithm>
#include <cstring>

namespace veyrun::fuzz {
namespace {

constexpr size_t MaxInputSize = 1 << 15;
// The length is spelled out because of the zero byte: a view of the bare literal would end there,
// with 28 marks instead of 30.
constexpr std::string_view Punctuation{"()[]{}:;,#@-+*=<>!|.\"'/\\ \t\r\n\0\xFF", 30};
constexpr int64_t OddNumbers[] = {
    -2,    -1,      63,       64,      127,       128,       255,           256,        1000,       4096,     32767,
    65536, 100'000, -100'000, 999'999, INT32_MAX, INT32_MIN, INT32_MAX - 1, -INT32_MAX, UINT32_MAX, INT64_MAX};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsInWord(char c) {
    return IsDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsInLine(char c) {
    return c != '\n';
}

bool IsInStatement(char c) {
    return c != ';' && c != '=' && c != '{' && c != '}' && IsInLine(c);
}

} // namespace

// The multiplication sets neighbouring seeds far apart, and the last bit keeps the state from
// being zero: seed 2 becomes 0x3C6EF363. Binary seeds give no words.
Mutator::Mutator(const Target& target, uint32_t seed)
    : _random(seed * 0x9E3779B1u | 1), _isBinary(target.IsBinary), _words(target.Words) {
    for (const std::string& text : target.Seeds)
        for (const Span word : _isBinary ? Spans() : Runs(text, IsInWord))
            _words.push_back(text.substr(word.Start, word.Size));
    // std::unique drops equal neighbours alone, so the sort comes first. WordLike's binary search
    // needs the order too.
    std::ranges::sort(_words);
    _words.erase(std::unique(_words.begin(), _words.end()), _words.end());
}

std::string Mutator::Next(std::span<const std::string> corpus) {
    std::string input = corpus[Below(corpus.size())];
    do {
        const std::string& donor = corpus[Below(corpus.size())];
        if (Below(10) == 0)
            ChangeBytes(input, donor);
        else if (_isBinary)
            ChangeBinary(input, donor);
        else
            ChangeText(input, donor);
        input.resize(std::min(input.size(), MaxInputSize));
    } while (_random.NextBool());
    return input;
}

Mutator::Spans Mutator::Runs(std::string_view text, bool (*belongs)(char)) {
    Spans runs;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!belongs(text[i])) continue;
        // A run opens where the character before does not belong: the words of "ab_1, c" are {0,
        // 4} and {6, 1}.
        if (i == 0 || !belongs(text[i - 1])) runs.push_back({i, 0});
        ++runs.back().Size;
    }
    return runs;
}

/// Every word, with the bracket that follows it if there is one.
Mutator::Spans Mutator::Calls(std::string_view text) {
    Spans calls = Runs(text, IsInWord);
    for (Span& call : calls) {
        size_t end = call.Start + call.Size;
        // Goes on to the matching bracket, or to the end of the text if there is none. In
        // "push(adjacent(self), away)" the inner call gets a span of its own, so spans may
        // overlap.
        for (int depth = 0; end < text.size() && (depth > 0 || text[end] == '('); ++end)
            depth += (text[end] == '(') - (text[end] == ')');
        call.Size = end - call.Start;
    }
    return calls;
}

void Mutator::ChangeText(std::string& text, std::string_view donor) {
    const auto replace = [&](Span old, std::string_view with) { text.replace(old.Start, old.Size, with); };
    const auto textOf = [](std::string_view whole, Span part) { return whole.substr(part.Start, part.Size); };
    const bool byLine = _random.NextBool();
    const auto pieces = [&](std::string_view whole) { return Runs(whole, byLine ? IsInLine : IsInStatement); };
    // The places are found before anything changes, so they fit the text as it stands. Where
    // nothing matches, the span is {0, 0} and a replacement becomes an insertion at the start.
    const Span word = AnyOf(Runs(text, IsInWord));
    const Span digits = AnyOf(Runs(text, IsDigit));
    const Span call = AnyOf(Calls(text));
    const Span piece = AnyOf(pieces(text));
    const std::string foreign = std::string(textOf(donor, AnyOf(pieces(donor)))) + (byLine ? '\n' : ';');

    switch (Below(12)) {
    case 0:
    case 1:
    case 2: return replace(word, WordLike(textOf(text, word)));
    case 3:
    case 4: return replace(digits, Number());
    case 5: return replace(call, Number());
    case 6: return replace(call, textOf(donor, AnyOf(Calls(donor))));
    case 7:
    case 8: return replace({piece.Start, 0}, foreign);
    // The extra character is the separator after the piece. At the end of the text there is none,
    // and replace stops at the end.
    case 9: return replace({piece.Start, piece.Size + 1}, foreign);
    case 10: return replace({piece.Start, piece.Size + 1}, "");
    default:
        const std::string repeated(textOf(text, {piece.Start, piece.Size + 1}));
        // One to three copies, or one time in eight up to 80.
        for (size_t copies = 1 + Below(Below(8) == 0 ? 80 : 3); copies > 0; --copies)
            replace({piece.Start, 0}, repeated);
    }
}

/// These leave the length alone, and with it the layout of what follows.
void Mutator::ChangeBinary(std::string& bytes, std::string_view donor) {
    if (bytes.size() < sizeof(int32_t)) return;
    // Leaves room for four bytes: with 10 bytes, the place is 0 to 6.
    size_t at = Below(bytes.size() - sizeof(int32_t) + 1);
    // Three zeros after another byte are most likely a small number.
    const size_t zeros = bytes.find(std::string(3, '\0'), at + 1);
    // The search began at `at + 1`, so `zeros - 1` is no less than `at`, and the four bytes from
    // there still fit.
    if (_random.NextBool() && zeros != bytes.npos) at = zeros - 1;
    // The cast keeps the low 32 bits, so UINT32_MAX and INT64_MAX both become -1.
    const auto number = static_cast<int32_t>(std::stoll(Number()));
    switch (Below(5)) {
    case 0: bytes[at] = char(bytes[at] + (_random.NextBool() ? 1 : -1)); break;
    case 1: bytes[at] = char(bytes[at] ^ 1 << Below(8)); break;
    case 2: bytes[at] = char(Below(48)); break;
    case 3: std::memcpy(&bytes[at], &number, sizeof(number)); break;
    default:
        // Two saves are most alike at equal distances from their ends.
        const size_t tail = std::min(bytes.size() - at, donor.size());
        // With 100 bytes, place 70 and a donor of 50, the donor's bytes from 20 on go to 70. A
        // donor of 10 moves the place to 90.
        donor.substr(donor.size() - tail).copy(&bytes[bytes.size() - tail], std::min(tail, 1 + Below(64)));
    }
}

void Mutator::ChangeBytes(std::string& bytes, std::string_view donor) {
    const Span part = AnyPartOf(bytes);
    const Span foreign = AnyPartOf(donor);
    const char mark = Punctuation[Below(Punctuation.size())];
    switch (Below(7)) {
    case 0: bytes.erase(part.Start, part.Size); break;
    case 1: bytes.resize(part.Start); break;
    case 2: bytes.insert(part.Start, donor.substr(foreign.Start, foreign.Size)); break;
    case 3: bytes.replace(part.Start, std::string::npos, donor.substr(foreign.Start)); break;
    case 4: bytes.replace(part.Start, 1, 1, char(Below(256))); break;
    case 5: bytes.insert(part.Start, 1, mark); break;
    default:
        // Repeating an opening bracket tries a parser's depth.
        const std::string repeated = bytes.substr(part.Start, part.Size);
        // Up to 4096 copies of up to 12 bytes make 49152, which Next then cuts to 32768.
        for (size_t copies = size_t(1) << Below(13); copies > 0; --copies)
            bytes.insert(part.Start, repeated);
    }
}

Mutator::Span Mutator::AnyPartOf(std::string_view bytes) {
    const size_t start = Below(bytes.size());
    return {start, std::min(1 + Below(12), bytes.size() - start)};
}

std::string Mutator::Number() {
    return std::to_string(_random.NextBool() ? int64_t(Below(10)) : OddNumbers[Below(std::size(OddNumbers))]);
}

/// Mostly one with the same prefix, which in an id tells its kind.
std::string_view Mutator::WordLike(std::string_view word) {
    const size_t underscore = word.find('_');
    // "hu_husk" gives "hu_". One time in four, or without an underscore, the prefix is empty and
    // the choice is wide open.
    const std::string prefix(word.substr(0, underscore == word.npos || Below(4) == 0 ? 0 : underscore + 1));
    const auto first = std::ranges::lower_bound(_words, prefix);
    // Letters, digits and the underscore all sort below 0x7F, so this is the end of the words with
    // the prefix.
    const auto last = std::ranges::lower_bound(_words, prefix + '\x7F');
    return first == last ? std::string_view() : first[Below(last - first)];
}

} // namespace veyrun::fuzz
