#pragma once

/// Importers and parsers collect their complaints as lines of one text; an empty text means success.

#include <fmt/format.h>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

namespace veyrun {

/// Appends a line to `error`. Yields `nullopt`, so that a reader can report and give up in one statement.
template <class... Args>
std::nullopt_t Fail(std::string& error, fmt::format_string<Args...> format, Args&&... args) {
    error += fmt::vformat(format, fmt::make_format_args(args...));
    error += '\n';
    return std::nullopt;
}

/// `value`, unless `error` holds anything.
template <class T>
std::optional<T> IfNoError(const std::string& error, T value) {
    return error.empty() ? std::optional<T>(std::move(value)) : std::nullopt;
}

} // namespace veyrun
