#pragma once

#include <iterator>
#include <optional>
#include <string_view>

namespace veyrun {

/// One row of a table that gives the words of a text format their meaning.
template <class T>
struct Word {
    std::string_view Text;
    T Value;
};

template <class Words>
constexpr auto FindWord(const Words& words, std::string_view text)
    -> std::optional<decltype(std::begin(words)->Value)> {
    for (const auto& word : words) {
        if (word.Text == text) return word.Value;
    }
    return std::nullopt;
}

} // namespace veyrun
