/*
 * Draws at random in proportion to weights by adding them up until the running sum reaches a
 * target within the total. A distribution keeps `Values` and `Weights` parallel, so a position
 * found in one is translated through the other, whereas `Pick` returns the position itself. Draws
 * without repetition zero weights in a working copy and lower its total, which leaves the stored
 * distribution unchanged.
 */
#include "core/run/inventory/random_int_with_weights.h"

#include "base/log.h"

#include <algorithm>
#include <cmath>

namespace veyrun {

namespace {

/// The first position whose running sum reaches `target`, or -1.
int Walk(std::span<const float> weights, float target) {
    float sum = 0.0f;
    for (int position = 0; position < Count(weights); ++position) {
        sum += weights[position];
        // With weights 1 and 3, a target of 2.5 passes the sum 1 and stops at 4, position 1. A
        // target that is not a number never compares true and ends in -1.
        if (target <= sum) return position;
    }
    return -1;
}

} // namespace

RandomIntWithWeights::RandomIntWithWeights(std::span<const float> rawWeights) {
    // Raw weights 0, 2, 5 become values 1, 2 with weights 2, 5 and total 7.
    for (int value = 0; value < Count(rawWeights); ++value)
        Add(value, rawWeights[value]);
}

void RandomIntWithWeights::Add(int value, float weight) {
    // Written as a negation so that a weight that is not a number is rejected too.
    if (!(weight > 0.0f)) return;
    Values.push_back(value);
    Weights.push_back(weight);
    WeightsTotal += weight;
}

bool RandomIntWithWeights::IsValid() const {
    return !Weights.empty() && !std::isnan(Weights.front());
}

float RandomIntWithWeights::WeightOf(int value) const {
    const int position = FindFirstIndexOf(Values, value);
    return position >= 0 ? Weights[position] : 0.0f;
}

int RandomIntWithWeights::Sample(Random& rng) const {
    const float target = WeightsTotal * rng.NextFloat();
    const int position = Walk(Weights, target);
    if (position >= 0) return Values[position];
    LogError("Error sampling from a weighted distribution: target was {}, total weight {}", target, WeightsTotal);
    return -1;
}

void RandomIntWithWeights::SampleN(Random& rng, std::span<int> results) const {
    WeightScratch weights(Weights.begin(), Weights.end());
    float total = Sum(Weights);
    for (int& result : results)
        result = SampleInternal(total, {weights.data(), weights.size()}, Values, rng.NextFloat());
}

int RandomIntWithWeights::SampleInternal(float& total, std::span<float> weights, std::span<const int> values, float u) {
    const int position = Walk(weights, total * u);
    if (position < 0) return -1;
    // With weights 2, 3, 5 and `u` 0.4 the target is 4, which selects position 1; its weight
    // becomes 0 and the total 7. Both must change together, or later targets would overshoot the
    // remaining sum.
    total -= std::exchange(weights[position], 0.0f);
    return values[position];
}

void RandomIntWithWeights::Normalize(std::span<float> weights) {
    const float total = Sum(weights);
    for (float& weight : weights)
        weight /= total;
}

std::size_t RandomIntWithWeights::SampleRemaining(Random& rng, float total, WeightScratch& weights) const {
    const int value = SampleInternal(total, {weights.data(), weights.size()}, Values, rng.NextFloat());
    if (value >= 0) return value;

    // Subtracting the excluded weights left a rounding residue in the total, and the draw fell into it.
    for (int position = Count(weights) - 1; position > 0; --position) {
        if (weights[position] > 0.0f) return Values[position];
    }
    return Values.at(0);
}

int RandomWeightSelector::Pick(std::span<const float> weights, Random& rng) {
    const float total = Sum(weights);
    const int position = Walk(weights, total * rng.NextFloat());
    if (position < 0) LogError("Failed sampling distribution with total weight {}", total);
    return position;
}

} // namespace veyrun
