#pragma once

/// A list of plain values that finds its elements at a fixed distance from itself, in room that the object holding it
/// lends it (`ListRoom`), for lists that most copies of their holder leave empty or short. A copy of the holder's bytes
/// is a list of the same elements as it stands, with nothing to point anew, as long as the list and its room lie in
/// the bytes copied; a list that has outgrown its room holds its elements in a block of its own, which a copy must
/// give its own elements apart, as a `BlockVector` that has left its room does.

#include "base/block_vector.h"
#include "base/contiguous_list.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <span>
#include <type_traits>

namespace veyrun {

/// Room inside an object for the lists that it holds, handed out in pieces once and never taken back, from its end
/// down, so that what is in use lies right before whatever follows the room.
template <std::size_t Bytes>
class ListRoom {
public:
    /// Room for `count` elements of `T`, or none where too little is left.
    template <class T>
    std::span<T> Take(std::size_t count) {
        static_assert(alignof(T) <= alignof(std::uint64_t));
        const std::size_t left = Bytes - _used;
        if (count == 0 || count * sizeof(T) > left) return {};
        const std::size_t at = (left - count * sizeof(T)) / alignof(T) * alignof(T);
        _used = static_cast<std::uint32_t>(Bytes - at);
        return {std::launder(reinterpret_cast<T*>(_bytes + at)), count};
    }

    /// The bytes at the end of the room, from the first that a list was lent, the count of them included: all that a
    /// copy of the room needs.
    std::size_t TailBytes() const { return sizeof(ListRoom) - (Bytes - _used); }

private:
    alignas(std::uint64_t) std::byte _bytes[Bytes]{};
    std::uint32_t _used = 0;
};

template <class T>
class RoomList : public ContiguousList<RoomList<T>, T> {
    static_assert(std::is_trivially_copyable_v<T>);
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    using Base = ContiguousList<RoomList, T>;
    friend Base;

public:
    using Base::assign;
    using Base::begin;
    using Base::end;
    using Base::insert;
    using typename Base::difference_type;
    using typename Base::size_type;

    /// No room: the first element added takes a block.
    RoomList() = default;
    /// Lent `room`, which lies in the object that holds this list and moves with it: a list moved to another object
    /// would find its elements in the first one's room.
    explicit RoomList(std::span<T> room) { PointAt(room.data(), room.size(), false); }
    /// A copy takes a block of its own, wherever it lies.
    RoomList(const RoomList& other) { assign(other.begin(), other.end()); }
    RoomList(RoomList&& other) noexcept { TakeFrom(other); }
    ~RoomList() { Free(); }

    RoomList& operator=(const RoomList& other) {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    /// Takes over `other`'s room or block, and lets go of its own.
    RoomList& operator=(RoomList&& other) noexcept {
        if (this == &other) return *this;
        Free();
        TakeFrom(other);
        return *this;
    }
    RoomList& operator=(std::initializer_list<T> items) {
        assign(items.begin(), items.end());
        return *this;
    }

    T* data() { return reinterpret_cast<T*>(reinterpret_cast<std::intptr_t>(this) + _offset); }
    const T* data() const { return reinterpret_cast<const T*>(reinterpret_cast<std::intptr_t>(this) + _offset); }
    size_type capacity() const { return _capacity; }

    /// `first` to `last` must not be this list's own elements.
    template <std::forward_iterator It>
    T* insert(const T* position, It first, It last) {
        T* at = OpenGap(position - begin(), static_cast<size_type>(std::distance(first, last)));
        std::copy(first, last, at);
        return at;
    }

    T* erase(const T* position) { return erase(position, position + 1); }
    T* erase(const T* first, const T* last) {
        T* at = begin() + (first - begin());
        std::copy(last, static_cast<const T*>(end()), at);
        _size -= static_cast<std::uint32_t>(last - first);
        return at;
    }

    /// Whether its elements lie in its room (or it has neither room nor elements), so that a copy of its bytes, made
    /// along with those of the room, is a list of the same elements.
    bool InRoom() const { return !_inBlock; }
    /// For a list whose bytes have just been copied over from those of a list that lies in its room: nothing to do.
    void RoomBytesCopied() {}

    /// Takes its block away, if it has one, before the bytes of another list are copied over it, which leaves it
    /// empty with no room.
    BlockVectorBlock TakeBlock() {
        if (!_inBlock) return {};
        const BlockVectorBlock block{data(), _capacity * sizeof(T)};
        PointAt(nullptr, 0, false);
        _size = 0;
        return block;
    }

    /// For a list whose bytes have just been copied over from `source`'s: where `source` has a block, this one takes
    /// its elements into a block of its own, `spare` where that is large enough. A `spare` left unused is freed. It is
    /// not counted in `blockVectorBlocksTaken`: the caller knows where its lists lie.
    void OwnBytesCopiedFrom(const RoomList& source, BlockVectorBlock spare) {
        const bool toSpare = source._inBlock && source._size > 0 && source._size * sizeof(T) <= spare.Bytes;
        if (!toSpare) ::operator delete(spare.Memory);
        if (!source._inBlock) return;
        if (toSpare)
            PointAt(static_cast<T*>(spare.Memory), spare.Bytes / sizeof(T), true);
        else if (source._size > 0)
            PointAt(Allocate(source._size), source._size, true);
        else
            PointAt(nullptr, 0, false);
        std::memcpy(data(), source.data(), source._size * sizeof(T));
    }

private:
    using Base::Allocate;
    using Base::OpenGap;

    void PointAt(T* elements, size_type capacity, bool block) {
        _offset = reinterpret_cast<std::intptr_t>(elements) - reinterpret_cast<std::intptr_t>(this);
        _capacity = static_cast<std::uint32_t>(capacity);
        _inBlock = block;
    }

    /// A block taken over counts as one taken, as it does for a `BlockVector`: a copy of the holder trusts that count
    /// to tell whether its lists lie in their room.
    void TakeFrom(RoomList& other) {
        if (other._inBlock) blockVectorBlocksTaken.fetch_add(1, std::memory_order_relaxed);
        PointAt(other.data(), other._capacity, other._inBlock);
        _size = other._size;
        other.PointAt(nullptr, 0, false);
        other._size = 0;
    }

    void Free() {
        if (_inBlock) ::operator delete(data());
        PointAt(nullptr, 0, false);
    }

    void Grow(size_type least) {
        const size_type count = std::max<size_type>(least, _capacity + _capacity / 2);
        T* grown = Allocate(count);
        if (_size > 0) std::memcpy(grown, data(), _size * sizeof(T));
        Free();
        PointAt(grown, count, true);
        blockVectorBlocksTaken.fetch_add(1, std::memory_order_relaxed);
    }

    /// From this list to its first element.
    std::intptr_t _offset = 0;
    std::uint32_t _size = 0;
    std::uint32_t _capacity : 31 = 0;
    /// The elements lie in a block of the list's own rather than in its room.
    std::uint32_t _inBlock : 1 = 0;
};

} // namespace veyrun
