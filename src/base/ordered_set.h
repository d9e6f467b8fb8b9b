#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace veyrun {

/// A small set that keeps its elements in insertion order, because order decides draws and saved bytes.
/// Look-ups are linear. `Storage` may be a vector with inline capacity.
template <typename T, typename Storage = std::vector<T>>
class OrderedSet {
public:
    using value_type = T;
    using const_iterator = typename Storage::const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> values) {
        for (const T& value : values)
            Add(value);
    }

    /// False when the value was already there.
    bool Add(const T& value) {
        if (Contains(value)) return false;
        _items.push_back(value);
        return true;
    }

    /// False when the value was not there.
    bool Remove(const T& value) {
        const auto found = std::find(_items.begin(), _items.end(), value);
        if (found == _items.end()) return false;
        _items.erase(found);
        return true;
    }

    bool Contains(const T& value) const { return std::find(begin(), end(), value) != end(); }
    void Clear() { _items.clear(); }

    const T& operator[](size_t index) const { return _items[index]; }
    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }
    size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }

    bool operator==(const OrderedSet&) const = default;

private:
    Storage _items;
};

} // namespace veyrun
