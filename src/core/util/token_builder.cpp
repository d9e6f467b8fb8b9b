/*
 * Appends numbers and repeated characters to one growing text, and can rewrite a stretch of it in
 * place.
 */
#include "core/util/token_builder.h"

#include "base/strings.h"

#include <charconv>

namespace veyrun {

TokenBuilder& TokenBuilder::Emit(float token) {
    char buffer[64];
    const std::string_view digits(buffer, std::to_chars(buffer, std::end(buffer), token, std::chars_format::fixed).ptr);
    _text += digits;
    // Whole numbers come without a point, so 2 is written as "2.0" and 0.5 stays "0.5".
    if (digits.find('.') == std::string_view::npos) _text += ".0";
    return *this;
}

TokenBuilder& TokenBuilder::Emit(char token, int count) {
    _text.append(count, token);
    return *this;
}

void TokenBuilder::Replace(std::string_view oldToken, std::string_view newToken, int idx, int count) {
    _text.replace(idx, count, ReplaceAll(std::string_view(_text).substr(idx, count), oldToken, newToken));
}

} // namespace veyrun
