/*
 * Stores each log line that its subscription hears, under a mutex that the readers take too, and
 * counts the captures alive in an atomic that `AnyAlive` reads.
 */
#include "support/base/log_capture.h"

#include <algorithm>
#include <atomic>

namespace veyrun {
namespace {
std::atomic<int> capturesAlive = 0;
}

// `_subscription` is the last member declared, so it starts after the mutex and the lines exist
// and ends before they go.
LogCapture::LogCapture()
    : _subscription([this](LogKind kind, std::string_view message) {
          std::scoped_lock lock(_mutex);
          _lines.emplace_back(kind, message);
      }) {
    ++capturesAlive;
}

LogCapture::~LogCapture() {
    --capturesAlive;
}

bool LogCapture::AnyAlive() {
    return capturesAlive > 0;
}

std::vector<std::string> LogCapture::Errors() const {
    std::scoped_lock lock(_mutex);
    std::vector<std::string> errors;
    for (const auto& [kind, message] : _lines)
        if (IsFailure(kind)) errors.push_back(message);
    return errors;
}

bool LogCapture::Contains(std::string_view text) const {
    std::scoped_lock lock(_mutex);
    return std::ranges::any_of(_lines, [&](const auto& line) { return line.second.find(text) != std::string::npos; });
}

} // namespace veyrun
