#pragma once

/// A small vector of plain values with room for `InlineCount` of them inside itself, for the lists that a copy of a
/// battle takes over. While its elements lie in its room, a copy of its bytes, made along with those of whatever holds
/// it, is a list of the same elements once pointed at its own room; only a list that has grown past its room copies its
/// elements from a block of its own.

#include "base/contiguous_list.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace veyrun {

/// How many times a list of this kind, of any type and on any thread, has taken a block of its own. While the count
/// stands where it stood when a set of lists all lay in their rooms, they all still do, since leaving the room takes a
/// block.
inline std::atomic<std::uint64_t> blockVectorBlocksTaken{0};

/// A list's block, taken from it before another list's bytes are copied over it, for it to use again.
struct BlockVectorBlock {
    void* Memory = nullptr;
    std::size_t Bytes = 0;
};

template <class T, std::size_t InlineCount>
class BlockVector : public ContiguousList<BlockVector<T, InlineCount>, T> {
    static_assert(std::is_trivially_copyable_v<T> && InlineCount > 0);
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    using Base = ContiguousList<BlockVector, T>;
    friend Base;

public:
    using Base::assign;
    using Base::back;
    using Base::begin;
    using Base::clear;
    using Base::end;
    using Base::insert;
    using Base::push_back;
    using Base::reserve;
    using typename Base::difference_type;
    using typename Base::size_type;

    BlockVector() = default;
    explicit BlockVector(size_type count, const T& value = T()) { assign(count, value); }
    BlockVector(std::initializer_list<T> items) { assign(items.begin(), items.end()); }
    template <std::input_iterator It>
    BlockVector(It first, It last) {
        assign(first, last);
    }
    BlockVector(const BlockVector& other) { CopyFrom(other); }
    BlockVector(BlockVector&& other) noexcept { TakeFrom(other); }
    ~BlockVector() { Free(); }

    BlockVector& operator=(const BlockVector& other) {
        if (this != &other) {
            if (!OnHeap()) {
                CopyFrom(other);
            } else if (other._size <= _capacity) {
                // A state written over by a copy keeps the block that one of its lists outgrew its room into.
                std::memcpy(_data, other.data(), other._size * sizeof(T));
                _size = other._size;
            } else {
                assign(other.begin(), other.end());
            }
        }
        return *this;
    }
    BlockVector& operator=(BlockVector&& other) noexcept {
        if (this != &other) {
            Free();
            TakeFrom(other);
        }
        return *this;
    }
    BlockVector& operator=(std::initializer_list<T> items) {
        assign(items.begin(), items.end());
        return *this;
    }

    T* data() { return _data; }
    const T* data() const { return _data; }
    size_type capacity() const { return _capacity; }

    T& at(size_type index) { return index < _size ? data()[index] : OutOfRange(); }
    const T& at(size_type index) const { return index < _size ? data()[index] : OutOfRange(); }

    template <class... Args>
    T& emplace_back(Args&&... args) {
        push_back(T(std::forward<Args>(args)...));
        return back();
    }
    /// Makes it `count` long, leaving the elements past its old end for the caller to write.
    void resize_for_overwrite(size_type count) {
        reserve(count);
        _size = static_cast<std::uint32_t>(count);
    }
    void assign(std::initializer_list<T> items) { assign(items.begin(), items.end()); }

    template <std::input_iterator It>
    T* insert(const T* position, It first, It last) {
        const difference_type offset = position - begin();
        if constexpr (std::is_pointer_v<It>) {
            // Elements of this very list are read out before any of its room moves.
            if (Holds(first)) {
                const BlockVector items(first, last);
                return insert(begin() + offset, items.begin(), items.end());
            }
        }
        if constexpr (std::forward_iterator<It>) {
            T* at = OpenGap(offset, static_cast<size_type>(std::distance(first, last)));
            std::copy(first, last, at);
            return at;
        } else {
            for (difference_type at = offset; first != last; ++first, ++at)
                insert(begin() + at, *first);
            return begin() + offset;
        }
    }
    T* insert(const T* position, std::initializer_list<T> items) {
        return insert(position, items.begin(), items.end());
    }
    template <class... Args>
    T* emplace(const T* position, Args&&... args) {
        return insert(position, T(std::forward<Args>(args)...));
    }

    T* erase(const T* position) { return erase(position, position + 1); }
    /// A list that fits its room again goes back to it, so that a copy of whatever holds it takes it with the bytes.
    T* erase(const T* first, const T* last) {
        const difference_type offset = first - begin();
        std::copy(last, static_cast<const T*>(end()), begin() + offset);
        _size -= static_cast<std::uint32_t>(last - first);
        if (OnHeap() && _size <= InlineCount) ReturnToRoom();
        return begin() + offset;
    }

    /// Whether its elements lie in its room, so that a copy of its bytes, pointed at its own room, is a list of the
    /// same elements.
    bool InRoom() const { return _data == Inline(); }

    /// For a list whose bytes have just been copied over from those of a list that lies in its room.
    void RoomBytesCopied() { _data = Inline(); }

    /// Takes its block away, if it has one, before the bytes of another list are copied over it, which leaves it
    /// empty in its room.
    BlockVectorBlock TakeBlock() {
        if (InRoom()) return {};
        const BlockVectorBlock block{_data, _capacity * sizeof(T)};
        _data = Inline();
        _size = 0;
        _capacity = InlineCount;
        return block;
    }

    /// For a list whose bytes have just been copied over from `source`'s: where `source` has a block, this one takes
    /// its elements into its room where they fit, else into a block of its own, `spare` where that is large enough. A
    /// `spare` left unused is freed. Whatever it takes, it is not counted in `blockVectorBlocksTaken`: the caller knows
    /// where its lists lie.
    void OwnBytesCopiedFrom(const BlockVector& source, BlockVectorBlock spare) {
        const bool toSpare = !source.InRoom() && source._size > InlineCount && source._size * sizeof(T) <= spare.Bytes;
        if (!toSpare) ::operator delete(spare.Memory);
        if (toSpare) {
            PointAt(static_cast<T*>(spare.Memory), spare.Bytes / sizeof(T));
        } else if (source._size > InlineCount) {
            PointAt(Allocate(source._size), source._size);
        } else {
            PointAt(Inline(), InlineCount);
            if (source.InRoom()) return;
        }
        std::memcpy(_data, source._data, source._size * sizeof(T));
    }

private:
    using Base::Allocate;
    using Base::OpenGap;

    [[noreturn]] static T& OutOfRange() { throw std::out_of_range("BlockVector::at"); }

    bool Holds(const T* item) const {
        const std::less<const T*> before;
        return !before(item, data()) && before(item, data() + capacity());
    }

    bool OnHeap() const { return !InRoom(); }
    T* Inline() { return std::launder(reinterpret_cast<T*>(_inline)); }
    const T* Inline() const { return std::launder(reinterpret_cast<const T*>(_inline)); }

    /// Points the list at a block of `capacity` elements, which it owns from then on.
    void PointAt(T* block, size_type capacity) {
        _data = block;
        _capacity = static_cast<std::uint32_t>(capacity);
    }
    void UseBlock(T* block, size_type capacity) {
        PointAt(block, capacity);
        blockVectorBlocksTaken.fetch_add(1, std::memory_order_relaxed);
    }

    void CopyFrom(const BlockVector& other) {
        _size = other._size;
        if (other.InRoom()) {
            // A small room is copied whole, as a block of fixed size, which takes no call; a large one only as far as
            // it is used, so that a copy reads no more of its source than it needs.
            if constexpr (sizeof(_inline) <= WholeRoomBytes) {
                std::memcpy(_inline, other._inline, sizeof(_inline));
            } else {
                std::memcpy(_inline, other._inline, other._size * sizeof(T));
            }
            return;
        }
        UseBlock(Allocate(other._size), other._size);
        std::memcpy(_data, other._data, other._size * sizeof(T));
    }

    void TakeFrom(BlockVector& other) {
        _size = other._size;
        if (other.OnHeap()) {
            UseBlock(other._data, other._capacity);
            other._data = other.Inline();
            other._capacity = InlineCount;
        } else {
            std::memcpy(_inline, other._inline, sizeof(_inline));
        }
        other._size = 0;
    }

    void ReturnToRoom() {
        T* const block = _data;
        std::memcpy(_inline, block, _size * sizeof(T));
        ::operator delete(block);
        _data = Inline();
        _capacity = InlineCount;
    }

    void Free() {
        if (OnHeap()) ::operator delete(_data);
        _data = Inline();
        _capacity = InlineCount;
    }

    void Grow(size_type least) {
        const size_type count = std::max(least, capacity() + capacity() / 2);
        T* grown = Allocate(count);
        if (_size > 0) std::memcpy(grown, data(), _size * sizeof(T));
        Free();
        UseBlock(grown, count);
    }

    static constexpr std::size_t WholeRoomBytes = 128;

    /// The room inside, or a block of its own once the list has outgrown it.
    T* _data = Inline();
    std::uint32_t _size = 0;
    std::uint32_t _capacity = InlineCount;
    alignas(T) std::byte _inline[InlineCount * sizeof(T)];
};

} // namespace veyrun
