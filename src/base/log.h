#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <string_view>

/// The process-wide log. Any thread may write to it; lines go to stderr, to the log file and to subscribers.
namespace veyrun {

enum class LogKind { Info, Warning, Error, Assert, Exception };

constexpr bool IsFailure(LogKind kind) {
    return kind >= LogKind::Error;
}

void Log(LogKind kind, std::string_view message);

template <typename... Args>
void LogInfo(fmt::format_string<Args...> format, Args&&... args) {
    Log(LogKind::Info, fmt::vformat(format, fmt::make_format_args(args...)));
}

template <typename... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
    Log(LogKind::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
}

template <typename... Args>
void LogError(fmt::format_string<Args...> format, Args&&... args) {
    Log(LogKind::Error, fmt::vformat(format, fmt::make_format_args(args...)));
}

/// Also writes the log to `file` from now on, replacing what it held. An empty path closes the file.
bool SetLogFile(const std::filesystem::path& file);

/// Lines of a lesser kind are kept off stderr; the file and the subscribers still get them.
void SetStderrLogLevel(LogKind least);

/// Receives every line for as long as it lives. The listener runs on the thread that logged, one call at a time, and
/// never after the destructor has returned. It must not create or destroy subscriptions.
class LogSubscription {
public:
    using Listener = std::function<void(LogKind, std::string_view)>;

    explicit LogSubscription(Listener listener);
    ~LogSubscription();
    LogSubscription(const LogSubscription&) = delete;
    LogSubscription& operator=(const LogSubscription&) = delete;

private:
    Listener _listener;
};

} // namespace veyrun
