#pragma once

/// Scripts can set each other off without end: two pawns that answer every attack with an attack, an effect that casts
/// itself. Once a run has grown far beyond any real chain reaction, it is logged and no further script acts in it. The
/// commands already scheduled still execute, so the state stays sound.

namespace veyrun::RunawayGuard {

/// How deep the current run of this thread is, and how many scripts it has counted. A run executes in one call, so each
/// thread has at most one. Levels open and close far more often than scripts are counted, so they count in line.
struct Run {
    int Depth = 0;
    int Scripts = 0;
    bool Tripped = false;
};
extern constinit thread_local Run current;

/// Closes levels of the current run, ending its counts with the outermost one. Written with the store of each
/// branch spelt out: g++ 12 at -O3 drops the store of the lower depth from the cleanup that runs as an exception
/// leaves a level (`if (--Depth == 0) ...`), which left every later run of the thread deeper than it was.
inline void CloseLevels(int levels) {
    if (current.Depth == levels)
        current = {};
    else
        current.Depth = current.Depth - levels;
}

/// Marks one level of a run while it executes on this thread. The counts end with the outermost level.
class Level {
public:
    Level() { ++current.Depth; }
    ~Level() { CloseLevels(1); }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
};

/// Marks the levels that one loop of a run opens and closes in turn, each while it executes, and closes those still
/// open when the loop is left.
class Levels {
public:
    Levels() = default;
    /// Only the last of the levels still open can be the outermost one of the run.
    ~Levels() {
        if (_open != 0) CloseLevels(_open);
    }
    Levels(const Levels&) = delete;
    Levels& operator=(const Levels&) = delete;

    void Open() {
        ++_open;
        ++current.Depth;
    }
    void Close() {
        --_open;
        CloseLevels(1);
    }

private:
    int _open = 0;
};

/// How far a run may go before it is cut short: levels nested, and scripts that scheduled commands, each counted by
/// its number of actions, so that a script that answers each blow with dozens of its own is cut as soon as a chain of
/// dozens of scripts that answer with one.
inline constexpr int MaxDepth = 256;
inline constexpr int MaxScripts = 2000;

/// Cuts the current run short, logging it the first time.
[[gnu::cold]] void Trip();

/// Counts a script of `weight` actions that has scheduled commands in the current run. In line: most scripts that act
/// count.
inline void CountScript(int weight) {
    if ((current.Scripts += weight) > MaxScripts || current.Depth > MaxDepth) Trip();
}

/// Whether the current run has been cut short. In line: every script run asks.
inline bool HasTripped() {
    return current.Tripped;
}

} // namespace veyrun::RunawayGuard
