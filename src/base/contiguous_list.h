#pragma once

/// The face of a list of plain values that keeps its elements in one run, written once for each kind of such list.
/// The list (`List`) says where its elements lie and how it grows: it gives `data()`, `capacity()`, `Grow(least)`
/// and a member `_size`, and makes this its friend.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>

namespace veyrun {

template <class List, class T>
class ContiguousList {
public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;

    size_type size() const { return Self()._size; }
    bool empty() const { return Self()._size == 0; }

    T* begin() { return Self().data(); }
    T* end() { return Self().data() + Self()._size; }
    const T* begin() const { return Self().data(); }
    const T* end() const { return Self().data() + Self()._size; }
    const T* cbegin() const { return begin(); }
    const T* cend() const { return end(); }
    std::reverse_iterator<T*> rbegin() { return std::reverse_iterator(end()); }
    std::reverse_iterator<T*> rend() { return std::reverse_iterator(begin()); }
    std::reverse_iterator<const T*> rbegin() const { return std::reverse_iterator(end()); }
    std::reverse_iterator<const T*> rend() const { return std::reverse_iterator(begin()); }

    T& operator[](size_type index) { return Self().data()[index]; }
    const T& operator[](size_type index) const { return Self().data()[index]; }
    T& front() { return Self().data()[0]; }
    const T& front() const { return Self().data()[0]; }
    T& back() { return Self().data()[Self()._size - 1]; }
    const T& back() const { return Self().data()[Self()._size - 1]; }

    void reserve(size_type count) {
        if (count > Self().capacity()) Self().Grow(count);
    }
    void clear() { Self()._size = 0; }

    void push_back(const T& item) {
        const T copy = item; // `item` may lie in this list's own room, which growing moves
        if (Self()._size == Self().capacity()) Self().Grow(Self()._size + 1);
        Self().data()[Self()._size++] = copy;
    }
    void pop_back() { --Self()._size; }

    void resize(size_type count, const T& value = T()) {
        const T copy = value;
        reserve(count);
        std::fill(Self().data() + std::min<size_type>(count, Self()._size), Self().data() + count, copy);
        Self()._size = static_cast<std::uint32_t>(count);
    }
    void assign(size_type count, const T& value) {
        const T copy = value;
        clear();
        resize(count, copy);
    }
    template <std::input_iterator It>
    void assign(It first, It last) {
        clear();
        Self().insert(end(), first, last);
    }

    T* insert(const T* position, const T& item) { return insert(position, size_type(1), item); }
    T* insert(const T* position, size_type count, const T& item) {
        const T copy = item;
        T* at = OpenGap(position - begin(), count);
        std::fill_n(at, count, copy);
        return at;
    }

    friend bool operator==(const List& lhs, const List& rhs) {
        return std::equal(lhs.begin(), lhs.end(), rhs.begin(), rhs.end());
    }

protected:
    static T* Allocate(size_type count) { return static_cast<T*>(::operator new(count * sizeof(T))); }

    /// Moves the elements from `offset` on `count` places up and answers the gap.
    T* OpenGap(difference_type offset, size_type count) {
        if (Self()._size + count > Self().capacity()) Self().Grow(Self()._size + count);
        T* at = Self().data() + offset;
        std::memmove(at + count, at, (Self()._size - static_cast<size_type>(offset)) * sizeof(T));
        Self()._size += static_cast<std::uint32_t>(count);
        return at;
    }

private:
    List& Self() { return static_cast<List&>(*this); }
    const List& Self() const { return static_cast<const List&>(*this); }
};

} // namespace veyrun
