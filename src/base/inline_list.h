#pragma once

/// A list with room for a fixed number of elements inside itself, so that copying it copies one block. What does not
/// fit is refused with an error logged, never dropped unseen.

#include "base/log.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <type_traits>

namespace veyrun {

template <class T, std::size_t Capacity>
class InlineList {
    static_assert(std::is_trivially_copyable_v<T> && Capacity <= UINT8_MAX);

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    constexpr InlineList() = default;
    InlineList(std::initializer_list<T> items) : InlineList(items.begin(), items.end()) {}
    template <std::input_iterator It>
    InlineList(It first, It last) {
        insert(end(), first, last);
    }

    static constexpr size_type capacity() { return Capacity; }
    size_type size() const { return _count; }
    bool empty() const { return _count == 0; }
    bool full() const { return _count == Capacity; }

    T* data() { return _items.data(); }
    const T* data() const { return _items.data(); }
    T* begin() { return data(); }
    T* end() { return data() + _count; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + _count; }
    T& operator[](size_type index) { return _items[index]; }
    const T& operator[](size_type index) const { return _items[index]; }
    T& front() { return _items[0]; }
    const T& front() const { return _items[0]; }
    T& back() { return _items[_count - 1]; }
    const T& back() const { return _items[_count - 1]; }

    /// False, with an error logged, when the list is full.
    bool TryPushBack(const T& item) {
        if (full()) {
            LogError("A list with room for {} elements refused one more", Capacity);
            return false;
        }
        _items[_count++] = item;
        return true;
    }
    void push_back(const T& item) { TryPushBack(item); }

    /// Inserts as many as there is room for, and logs an error for the rest.
    template <std::input_iterator It>
    T* insert(const T* position, It first, It last) {
        T* at = begin() + (position - begin());
        for (T* next = at; first != last; ++first) {
            if (!TryPushBack(*first)) break;
            std::rotate(next++, end() - 1, end());
        }
        return at;
    }

    T* erase(const T* position) { return erase(position, position + 1); }
    T* erase(const T* first, const T* last) {
        T* at = begin() + (first - begin());
        std::copy(last, static_cast<const T*>(end()), at);
        _count = static_cast<std::uint8_t>(_count - (last - first));
        return at;
    }
    void clear() { _count = 0; }

    friend bool operator==(const InlineList& lhs, const InlineList& rhs) {
        return std::equal(lhs.begin(), lhs.end(), rhs.begin(), rhs.end());
    }

private:
    std::array<T, Capacity> _items{};
    std::uint8_t _count = 0;
};

} // namespace veyrun
