#pragma once

#include "core/data/ids.h"
#include "core/run/inventory/random_int_with_weights.h"

#include <vector>

namespace veyrun {

/// A weighted choice of a special hex. A drawn value selects that entry of `Object`; entry 0 stands for no hex at all.
struct SpecialHexChances {
    std::vector<SpecialHexId> Object;
    RandomIntWithWeights Weights;

    bool OnlyOneObject() const { return Object.size() == 2 && Weights.OnlyOneOption(); }
    bool CanBeNone() const { return !Weights.Values.empty() && Weights.Values.front() == 0; }
    float ChanceNone() const { return CanBeNone() ? Weights.Weights.front() : 0.0f; }
};

} // namespace veyrun
