#include "core/commands/runaway_guard.h"

#include "base/log.h"

#include <utility>

namespace veyrun::RunawayGuard {
namespace {

constexpr int MaxDepth = 256;
constexpr int MaxScripts = 2000;

} // namespace

constinit thread_local Run current;

void CountScript() {
    const bool tooLong = ++current.Scripts > MaxScripts || current.Depth > MaxDepth;
    if (tooLong && !std::exchange(current.Tripped, true)) {
        LogError("Scripts keep setting each other off; no more of them run in this action");
    }
}

bool HasTripped() {
    return current.Tripped;
}

} // namespace veyrun::RunawayGuard
