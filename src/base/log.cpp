/*
 * Formats each message into one line and passes it on under a single lock: first to stderr, then
 * to the log file, then to the subscribers, who get the bare message. The setters and the
 * subscriptions change the same shared state under the same lock.
 */
#include "base/log.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <vector>

namespace veyrun {
namespace {

struct Sinks {
    // Recursive, because a listener may itself log.
    std::recursive_mutex Mutex;
    std::ofstream File;
    LogKind StderrLevel = LogKind::Info;
    std::vector<const LogSubscription::Listener*> Listeners;
};

// Built on first use, so that static objects may log before main.
Sinks& TheSinks() {
    static Sinks sinks;
    return sinks;
}

// Indexed by `LogKind`, so the order must match the enum.
constexpr std::array KindNames = {"info", "warning", "error", "assert", "exception"};

} // namespace

void Log(LogKind kind, std::string_view message) {
    const std::string line = fmt::format("[{}] {}\n", KindNames[static_cast<size_t>(kind)], message);
    Sinks& sinks = TheSinks();
    std::scoped_lock lock(sinks.Mutex);
    if (kind >= sinks.StderrLevel) std::fputs(line.c_str(), stderr);
    if (sinks.File.is_open()) sinks.File << line << std::flush;
    for (const auto* listener : sinks.Listeners)
        (*listener)(kind, message);
}

bool SetLogFile(const std::filesystem::path& file) {
    Sinks& sinks = TheSinks();
    std::scoped_lock lock(sinks.Mutex);
    sinks.File = std::ofstream(file);
    return sinks.File.is_open();
}

void SetStderrLogLevel(LogKind least) {
    std::scoped_lock lock(TheSinks().Mutex);
    TheSinks().StderrLevel = least;
}

LogSubscription::LogSubscription(Listener listener) : _listener(std::move(listener)) {
    std::scoped_lock lock(TheSinks().Mutex);
    // The address stays good because a subscription can be neither copied nor moved.
    TheSinks().Listeners.push_back(&_listener);
}

LogSubscription::~LogSubscription() {
    // Waits for a listener still running on another thread.
    std::scoped_lock lock(TheSinks().Mutex);
    std::erase(TheSinks().Listeners, &_listener);
}

} // namespace veyrun
