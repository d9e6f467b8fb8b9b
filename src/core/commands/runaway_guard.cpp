#include "core/commands/runaway_guard.h"

#include "base/log.h"

#include <utility>

namespace veyrun::RunawayGuard {
namespace {

constexpr int MaxDepth = 256;
constexpr int MaxScripts = 2000;

struct Run {
    int Depth = 0;
    int Scripts = 0;
    bool Tripped = false;
};

/// A run executes in one call, so each thread has at most one.
thread_local Run current;

} // namespace

Level::Level() {
    ++current.Depth;
}

Level::~Level() {
    if (--current.Depth == 0) current = {};
}

Levels::~Levels() {
    while (_open != 0)
        Close();
}

void Levels::Open() {
    ++_open;
    ++current.Depth;
}

void Levels::Close() {
    --_open;
    if (--current.Depth == 0) current = {};
}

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
