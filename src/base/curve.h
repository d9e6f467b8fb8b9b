#pragma once

#include <initializer_list>
#include <vector>

namespace veyrun {

/// A designer's curve: straight lines between keys, level before the first and after the last.
struct Curve {
    struct Key {
        float Time = 0;
        float Value = 0;
    };

    /// In ascending order of time.
    std::vector<Key> Keys;

    Curve() = default;
    Curve(std::initializer_list<Key> keys) : Keys(keys) {}

    /// 0 for a curve without keys.
    float Evaluate(float time) const;
};

} // namespace veyrun
