#pragma once

/// Weighted random choices. Each operation takes a fixed number of draws, because a run replays from its seed.

#include "base/random.h"
#include "core/util/arrays.h"

#include <boost/container/small_vector.hpp>
#include <initializer_list>
#include <span>
#include <vector>

namespace veyrun {

/// Room on the stack for a working copy of a distribution's weights.
using WeightScratch = boost::container::small_vector<float, 128>;

/// A distribution over the positions of a list of weights. Only the positive weights are kept, so a kept weight
/// belongs to the element at its *value*, not to the one at its own position.
struct RandomIntWithWeights {
    std::vector<int> Values;
    std::vector<float> Weights;
    float WeightsTotal = 0.0f;

    RandomIntWithWeights() = default;
    explicit RandomIntWithWeights(std::span<const float> rawWeights);
    RandomIntWithWeights(std::initializer_list<float> rawWeights)
        : RandomIntWithWeights(std::span(rawWeights.begin(), rawWeights.size())) {}

    /// Appends a value above those already held; a weight that is not positive adds nothing.
    void Add(int value, float weight);

    bool IsValid() const;
    bool OnlyOneOption() const { return Values.size() == 1; }
    int MaxPossibleValue() const { return Values.empty() ? -1 : Values.back(); }
    /// 0 for a value that is never drawn.
    float WeightOf(int value) const;

    /// One draw, even from an empty distribution, which logs an error and yields -1.
    int Sample(Random& rng) const;
    /// Fills `results`, one draw each, taking each value out before the next draw; -1 where a draw fails.
    void SampleN(Random& rng, std::span<int> results) const;

    /// One draw among the elements of `valueLookup` that are not in `except` and that `isExcluded` does not name.
    /// With nothing left, it yields the first element of the distribution, which must not be empty.
    template <class Except, class Predicate, class T>
    T SampleExcept(Random& rng, const Except& except, Predicate isExcluded, const std::vector<T>& valueLookup) const {
        WeightScratch weights(Weights.begin(), Weights.end());
        float total = Sum(Weights);
        const auto exclude = [&](std::size_t position) {
            total -= weights[position];
            weights[position] = 0.0f;
        };
        for (const T& element : except) {
            const int position = FindFirstIndexOf(Values, FindFirstIndexOf(valueLookup, element));
            if (position >= 0) exclude(static_cast<std::size_t>(position));
        }
        for (std::size_t position = 0; position < Values.size(); ++position) {
            if (isExcluded(valueLookup[Values[position]])) {
                exclude(position);
            }
        }
        return valueLookup[SampleRemaining(rng, total, weights)];
    }

    template <class Except, class T>
    T SampleExcept(Random& rng, const Except& except, const std::vector<T>& valueLookup) const {
        return SampleExcept(
            rng, except, [](const T&) { return false; }, valueLookup);
    }

    /// One draw among the elements of `valueLookup` that are in `filter`.
    template <class Filter, class T>
    T SampleFiltered(Random& rng, const Filter& filter, const std::vector<T>& valueLookup) const {
        WeightScratch weights(Weights.size(), 0.0f);
        float total = 0.0f;
        for (std::size_t position = 0; position < Values.size(); ++position) {
            const T& element = valueLookup[Values[position]];
            if (Contains(filter, element)) {
                weights[position] = Weights[position];
                total += Weights[position];
            }
        }
        return valueLookup[SampleRemaining(rng, total, weights)];
    }

    /// The value that the draw `u` selects, taken out of `weights` and `total`; -1 if there is none.
    static int SampleInternal(float& total, std::span<float> weights, std::span<const int> values, float u);
    static void Normalize(std::span<float> weights);

    friend bool operator==(const RandomIntWithWeights&, const RandomIntWithWeights&) = default;

private:
    std::size_t SampleRemaining(Random& rng, float total, WeightScratch& weights) const;
};

namespace RandomWeightSelector {

/// One draw: a position in `weights`. Logs an error and yields -1 when they are empty or not numbers.
int Pick(std::span<const float> weights, Random& rng);

} // namespace RandomWeightSelector

namespace RngHelpers {

/// One element of a list that is not empty.
template <class T>
const T& Select(Random& rng, const std::vector<T>& list) {
    return list[rng.NextInt(Count(list))];
}

/// `count` distinct elements; takes one draw for every element of `list`.
template <class T>
std::vector<T> SelectMultiple(Random& rng, std::vector<T> list, int count) {
    Shuffle(list, rng);
    list.erase(list.begin(), list.end() - count);
    return list;
}

} // namespace RngHelpers

} // namespace veyrun
