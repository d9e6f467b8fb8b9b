#pragma once

/// A small vector of plain values that copies its elements as one block of bytes: for the lists that a copy of a
/// battle takes over, which a copy element by element slowed down.

#include <boost/container/small_vector.hpp>

#include <cstddef>
#include <type_traits>

namespace veyrun {

template <class T, std::size_t InlineCount>
class BlockVector : public boost::container::small_vector<T, InlineCount> {
    static_assert(std::is_trivially_copyable_v<T>);
    using Base = boost::container::small_vector<T, InlineCount>;

public:
    using Base::Base;
    BlockVector() = default;
    // From plain pointers the elements are moved as bytes, where the vector's own iterators take them one by one.
    BlockVector(const BlockVector& other) : Base() {
        if (!other.empty()) this->assign(other.data(), other.data() + other.size());
    }
    BlockVector(BlockVector&&) = default;
    ~BlockVector() = default;

    BlockVector& operator=(const BlockVector& other) {
        if (this != &other) this->assign(other.data(), other.data() + other.size());
        return *this;
    }
    BlockVector& operator=(BlockVector&&) = default;
};

} // namespace veyrun
