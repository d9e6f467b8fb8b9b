#pragma once

#include <algorithm>

namespace veyrun::engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InOutSine,
    /// Winds up before it leaves.
    InBack,
    /// Overshoots and settles.
    OutBack,
    /// A quarter circle: fast away, long to settle.
    OutCirc,
};

/// Maps progress in 0..1 through the easing; 0 gives 0 and 1 gives 1.
float Eased(Ease ease, float t);

/// Steps towards the target by at most `step`: the whole of a hover fade or any other value that chases a state.
constexpr float MoveTowards(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

} // namespace veyrun::engine
