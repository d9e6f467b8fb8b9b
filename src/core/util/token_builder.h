#pragma once

#include <fmt/format.h>

#include <iterator>
#include <string>
#include <string_view>

namespace veyrun {

/// Builds text for the parsers to read back. Writers emit a separator after every item and then replace or drop the
/// last one.
class TokenBuilder {
public:
    template <typename T>
    TokenBuilder& Emit(const T& token) {
        fmt::format_to(std::back_inserter(_text), "{}", token);
        return *this;
    }

    /// Always with a "." and never with an exponent, so that it reads back as a float token of the same value.
    TokenBuilder& Emit(float token);
    TokenBuilder& Emit(char token, int count);
    TokenBuilder& Separate() { return Emit(','); }

    char& Last() { return _text.back(); }
    void RemoveLast() { _text.pop_back(); }

    /// Replaces every occurrence that lies within the `count` characters from `idx`.
    void Replace(std::string_view oldToken, std::string_view newToken, int idx, int count);
    void Remove(int idx, int count) { _text.erase(idx, count); }
    void Clear() { _text.clear(); }
    const std::string& ToString() const { return _text; }

private:
    std::string _text;
};

} // namespace veyrun
