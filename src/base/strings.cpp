/*
 * Trims, splits, compares and replaces text as bytes, and converts between UTF-8, code points and
 * UTF-16. Case folding and trimming touch ASCII only, so the bytes of longer UTF-8 sequences pass
 * through unchanged. The pieces from `Trim`, `Split` and `SplitWords` are views into the caller's
 * text and must not outlive it. `ToUtf16` calls `DecodeUtf8` repeatedly, which moves the offset on
 * each time.
 */
#include "base/strings.h"

#include <algorithm>
#include <bit>

namespace veyrun {
namespace {

constexpr std::string_view Blanks = " \t\n\v\f\r";

constexpr char LowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

std::string ToLower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), LowerCase);
    return lower;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, LowerCase, LowerCase);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // The search goes on behind each match, so inserted text is not searched again. An empty
    // `from` would match forever, so it leaves the text as it is.
    for (size_t at; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (size_t at; (at = text.find(separator)) != std::string_view::npos; text.remove_prefix(at + 1))
        pieces.push_back(text.substr(0, at));
    // The rest is added even when empty: "a,,b" gives "a", "" and "b", and an empty text gives one
    // empty piece.
    pieces.push_back(text);
    return pieces;
}

std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    // After trimming, the text starts with a non-blank, so each word has at least one byte and the
    // loop ends.
    while (!(text = Trim(text)).empty()) {
        words.push_back(text.substr(0, text.find_first_of(Blanks)));
        text.remove_prefix(words.back().size());
    }
    return words;
}

char32_t DecodeUtf8(std::string_view text, size_t& offset) {
    constexpr char32_t Replacement = 0xFFFD;
    constexpr char32_t SmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    // `offset` must lie inside the text. It moves one byte at first, so after a malformed sequence
    // decoding resumes at the very next byte; only a valid sequence moves it further.
    const size_t start = offset++;
    const auto lead = static_cast<unsigned char>(text[start]);
    // The leading one bits give the length: 0xE2 is 11100010, so three bytes. A single one marks a
    // continuation byte, which cannot start a sequence.
    const size_t length = std::countl_one(lead);
    if (length == 0) return lead;
    if (length == 1 || length > 4 || start + length > text.size()) return Replacement;

    char32_t codePoint = lead & (0x7F >> length);
    for (const char next : text.substr(start + 1, length - 1)) {
        if ((next & 0xC0) != 0x80) return Replacement;
        // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = codePoint << 6 | (next & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // Refuses overlong forms too: C0 80 would give 0, below the 0x80 that two bytes must reach.
    if (surrogate || codePoint < SmallestOfLength[length] || codePoint > 0x10FFFF) return Replacement;
    offset = start + length;
    return codePoint;
}

void AppendUtf8(std::string& text, char32_t codePoint) {
    constexpr char32_t LeadMarks[] = {0, 0xC0, 0xE0, 0xF0};
    // U+20AC passes two of the three limits, so two bytes follow the lead 0xE0 | 0x2 = 0xE2.
    const int trailing = (codePoint >= 0x80) + (codePoint >= 0x800) + (codePoint >= 0x10000);
    text += char(LeadMarks[trailing] | codePoint >> 6 * trailing);
    for (int i = trailing - 1; i >= 0; --i)
        text += char(0x80 | (codePoint >> 6 * i & 0x3F));
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (size_t offset = 0; offset < text.size();) {
        const char32_t codePoint = DecodeUtf8(text, offset);
        if (codePoint < 0x10000) {
            units += char16_t(codePoint);
        } else {
            // U+1F600 becomes D83D DE00. The low half needs no subtraction, since 0x10000 has no
            // bits in the lowest ten.
            units += char16_t(0xD800 + ((codePoint - 0x10000) >> 10));
            units += char16_t(0xDC00 + (codePoint & 0x3FF));
        }
    }
    return units;
}

bool IsWhiteSpace(char32_t codePoint) {
    constexpr std::u32string_view Others = U" \x85\u00A0\u1680\u2028\u2029\u202F\u205F\u3000";
    return (codePoint >= '\t' && codePoint <= '\r') || (codePoint >= 0x2000 && codePoint <= 0x200A) ||
           Others.find(codePoint) != std::u32string_view::npos;
}

} // namespace veyrun
