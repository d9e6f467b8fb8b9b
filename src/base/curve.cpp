/*
 * Evaluates a curve by binary search for the two keys around the time.
 */
#include "base/curve.h"

#include "base/numbers.h"

#include <algorithm>

namespace veyrun {

float Curve::Evaluate(float time) const {
    if (Keys.empty()) return 0;
    // The first key later than `time`, so keys sharing one time never become the two ends of a
    // blend.
    const auto next = std::ranges::upper_bound(Keys, time, {}, &Key::Time);
    if (next == Keys.begin()) return next->Value;
    const Key& previous = *(next - 1);
    if (next == Keys.end()) return previous.Value;
    return previous.Value + (next->Value - previous.Value) * Remap01(previous.Time, next->Time, time);
}

} // namespace veyrun
