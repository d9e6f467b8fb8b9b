#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace veyrun {

/// A list that battle states copy often and change seldom. Copies share the elements; a change builds a new list, so
/// what another copy (or another thread) is reading is never written.
template <class T>
class SharedList {
public:
    SharedList() = default;
    SharedList(std::vector<T> items) : _items(std::make_shared<const std::vector<T>>(std::move(items))) {}

    std::size_t size() const { return _items ? _items->size() : 0; }
    bool empty() const { return size() == 0; }
    const T* begin() const { return _items ? _items->data() : nullptr; }
    const T* end() const { return begin() + size(); }
    const T& operator[](std::size_t index) const { return (*_items)[index]; }

    void push_back(T item) {
        std::vector<T>& items = Edit();
        items.push_back(std::move(item));
    }

    /// A private copy of the elements, to be changed before this list is next copied.
    std::vector<T>& Edit() {
        auto items = std::make_shared<std::vector<T>>(begin(), end());
        _items = items;
        return *items;
    }

private:
    std::shared_ptr<const std::vector<T>> _items;
};

} // namespace veyrun
