/*
 * Computes each easing directly from progress `t` and its remainder `rest`. An Out curve is its In
 * curve turned around, 1 - f(1 - t), and the InOut powers join two halves at 0.5.
 */
#include "engine/animation/ease.h"

#include <cmath>
#include <numbers>

namespace veyrun::engine {

float Eased(Ease ease, float t) {
    // Both ends are exact, free of rounding, and progress outside the range is clamped.
    if (t <= 0.0f || t >= 1.0f) return std::clamp(t, 0.0f, 1.0f);
    constexpr float overshoot = 1.7f;
    const float rest = 1.0f - t;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - rest * rest;
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * rest * rest;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - rest * rest * rest;
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * rest * rest * rest;
    case Ease::InOutSine: return 0.5f - 0.5f * std::cos(t * std::numbers::pi_v<float>);
    // Dips below 0 early on: at 0.25 it is 0.0625 * (0.25 - 1.275), about -0.064.
    case Ease::InBack: return t * t * (t - overshoot * rest);
    case Ease::OutBack: return 1.0f - rest * rest * (rest - overshoot * t);
    case Ease::OutCirc: return std::sqrt(1.0f - rest * rest);
    }
    return t;
}

} // namespace veyrun::engine
