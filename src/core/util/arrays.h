#pragma once

#include "base/random.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

/// What the rules need of lists beyond the standard algorithms. The draws of the random ones are part of what a seed
/// means and must not change.
namespace veyrun {

template <typename Range>
constexpr int Count(const Range& range) {
    return static_cast<int>(std::size(range));
}

template <typename Range>
constexpr bool IsValidIndex(const Range& range, int index) {
    return index >= 0 && index < Count(range);
}

/// The first index at or after `searchFrom` that holds `value`, or -1.
template <typename Range, typename T>
constexpr int FindFirstIndexOf(const Range& range, const T& value, int searchFrom = 0) {
    for (int i = searchFrom; i < Count(range); ++i)
        if (range[i] == value) return i;
    return -1;
}

/// The first index after `runStart` that does not hold `value`, or the length.
template <typename Range, typename T>
constexpr int FindEndOfRun(const Range& range, const T& value, int runStart) {
    int end = runStart + 1;
    while (end < Count(range) && range[end] == value)
        ++end;
    return std::min(end, Count(range));
}

template <typename Range, typename T>
constexpr bool Contains(const Range& range, const T& value) {
    return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

/// The first element that satisfies the predicate, or null.
template <typename Range, typename Predicate>
constexpr auto* TryFind(Range& range, Predicate predicate) {
    const auto found = std::find_if(std::begin(range), std::end(range), predicate);
    return found != std::end(range) ? &*found : nullptr;
}

/// Appends the item unless the list has it.
template <typename List>
bool TryAdd(List& list, const typename List::value_type& item) {
    if (Contains(list, item)) return false;
    if constexpr (requires { list.TryPushBack(item); }) {
        return list.TryPushBack(item);
    } else {
        list.push_back(item);
        return true;
    }
}

/// Removes the first equal element, if there is one.
template <typename List>
bool TryRemove(List& list, const typename List::value_type& item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

template <typename List, typename Range>
void Append(List& list, const Range& more) {
    list.insert(list.end(), std::begin(more), std::end(more));
}

template <typename List>
typename List::value_type Pop(List& list) {
    auto last = std::move(list.back());
    list.pop_back();
    return last;
}

/// Added from the front, since the order of float additions decides the result.
template <typename Range>
constexpr auto Sum(const Range& range) {
    std::ranges::range_value_t<Range> sum{};
    for (const auto value : range)
        sum += value;
    return sum;
}

/// Each weight divided by the sum of all.
inline std::vector<float> Normalized(std::vector<float> weights) {
    const float sum = Sum(weights);
    for (float& weight : weights)
        weight /= sum;
    return weights;
}

/// 0 for an empty list.
template <typename Range>
constexpr int MaxValue(const Range& range) {
    return std::empty(range) ? 0 : *std::max_element(std::begin(range), std::end(range));
}

/// One draw for every element, the last included.
template <typename Range>
void Shuffle(Range& range, Random& random) {
    for (int i = 0; i < Count(range); ++i)
        std::swap(range[i], range[random.NextInt(i, Count(range))]);
}

/// Of two or more elements, the last is never chosen.
template <typename Range>
auto RandomSample(const Range& range, Random& random) {
    return range[random.NextInt(Count(range) - 1)];
}

/// Chooses as `RandomSample` does; the last element takes the place of the chosen one.
template <typename List>
typename List::value_type RandomSampleAndRemoveSwapBack(List& list, Random& random) {
    std::swap(list[random.NextInt(Count(list) - 1)], list.back());
    return Pop(list);
}

/// `Max` itself is never drawn, unless it equals `Min`.
struct RandomRange {
    int Min = 0;
    int Max = 0;

    int Sample(Random& random) const { return random.NextInt(Min, Max); }
    bool operator==(const RandomRange&) const = default;
};

struct FloatRange {
    float Min = 0;
    float Max = 0;

    float Sample(Random& random) const { return random.NextFloat(Min, Max); }
    bool operator==(const FloatRange&) const = default;
};

} // namespace veyrun
