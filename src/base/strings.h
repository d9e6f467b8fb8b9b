#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Helpers for UTF-8 text. Case and blanks are those of ASCII unless said otherwise.
namespace veyrun {

std::string_view Trim(std::string_view text);
inline bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}

std::string ToLower(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// The pieces between separators, empty ones included. They point into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);

/// The runs of characters between blanks. They point into `text`.
std::vector<std::string_view> SplitWords(std::string_view text);

/// The code point at `offset`, which moves past it. A damaged sequence gives U+FFFD and moves on one byte.
char32_t DecodeUtf8(std::string_view text, size_t& offset);
void AppendUtf8(std::string& text, char32_t codePoint);
std::u16string ToUtf16(std::string_view text);

/// Whether Unicode counts the code point as white space.
bool IsWhiteSpace(char32_t codePoint);

} // namespace veyrun
