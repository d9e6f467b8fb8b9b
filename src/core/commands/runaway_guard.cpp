/*
 * Keeps each thread's run counts and logs a run cut short once, until its counts are reset.
 */
#include "core/commands/runaway_guard.h"

#include "base/log.h"

#include <utility>

namespace veyrun::RunawayGuard {

constinit thread_local Run current;

void Trip() {
    if (!std::exchange(current.Tripped, true)) {
        LogError("Scripts keep setting each other off; no more of them run in this action");
    }
}

} // namespace veyrun::RunawayGuard
