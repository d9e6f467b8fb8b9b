#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace veyrun {

/// The recorded actions of the displayed battle, with its first error. Errors arrive from any thread.
class MoveLog {
public:
    /// Starts the log of a new battle.
    void Reset();
    void Add(std::string text);
    /// Records `text` unless an error has been recorded already.
    void AddFirstError(std::string text);

    bool ErrorInLog() const;
    std::vector<std::string> Entries() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _entries;
    bool _errorInLog = false;
};

} // namespace veyrun
