#pragma once

#include "base/log.h"

#include <mutex>
#include <string>
#include <vector>

namespace veyrun {

/// Collects what is logged while it lives. An error logged with no capture alive fails the running test.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    static bool AnyAlive();

    std::vector<std::string> Errors() const;

    /// Whether a line of any kind contains `text`.
    bool Contains(std::string_view text) const;

private:
    mutable std::mutex _mutex;
    std::vector<std::pair<LogKind, std::string>> _lines;
    LogSubscription _subscription;
};

} // namespace veyrun
