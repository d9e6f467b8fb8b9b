/*
 * Guards a list of texts and an error flag with one mutex, so that a call never sees one changed
 * without the other.
 */
#include "core/battle/move_log.h"

#include <utility>

namespace veyrun {

void MoveLog::Reset() {
    const std::scoped_lock lock(_mutex);
    _entries.clear();
    _errorInLog = false;
}

void MoveLog::Add(std::string text) {
    const std::scoped_lock lock(_mutex);
    _entries.push_back(std::move(text));
}

void MoveLog::AddFirstError(std::string text) {
    const std::scoped_lock lock(_mutex);
    // Later errors are dropped until `Reset` clears the flag.
    if (!std::exchange(_errorInLog, true)) _entries.push_back(std::move(text));
}

bool MoveLog::ErrorInLog() const {
    const std::scoped_lock lock(_mutex);
    return _errorInLog;
}

std::vector<std::string> MoveLog::Entries() const {
    const std::scoped_lock lock(_mutex);
    // The copy is made before the lock is released.
    return _entries;
}

} // namespace veyrun
