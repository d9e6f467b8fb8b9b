#pragma once

#include <chrono>
#include <cstdint>

namespace veyrun::engine {

/// Game time follows the time scale; real time does not.
enum class TimeBase { Game, Real };

/// The two clocks as of the current frame, in seconds since the engine started.
struct FrameTime {
    /// How fast game time runs; 0 stops it.
    float Scale = 1.0f;
    double Now = 0.0;
    double RealNow = 0.0;
    float Delta = 0.0f;
    float RealDelta = 0.0f;
    uint64_t Frame = 0;

    double NowOn(TimeBase base) const { return base == TimeBase::Game ? Now : RealNow; }
    float DeltaOn(TimeBase base) const { return base == TimeBase::Game ? Delta : RealDelta; }
};

/// Where real time comes from.
class Clock {
public:
    virtual ~Clock() = default;
    /// The seconds since the previous call; read once per frame.
    virtual double Tick() = 0;
};

class SystemClock final : public Clock {
public:
    double Tick() override {
        const auto previous = _last;
        _last = std::chrono::steady_clock::now();
        return std::chrono::duration<double>(_last - previous).count();
    }

private:
    std::chrono::steady_clock::time_point _last = std::chrono::steady_clock::now();
};

/// The running engine's clocks.
FrameTime& Time();

} // namespace veyrun::engine
