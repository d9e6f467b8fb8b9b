/*
 * Pairs a raw pointer with a share of its target's alive flag; the flag outlives the target, so a
 * handle can still be asked once that memory is gone.
 */
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>

namespace veyrun::engine {

/// A pointer to a node or component that turns null the moment its target is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T& target) : _target(&target), _alive(target.AliveFlag()) {}
    Handle(T* target) : _target(target), _alive(target ? target->AliveFlag() : nullptr) {}
    // Goes through `Get`, so a handle whose target has died converts to an empty one.
    template <class U>
    requires std::convertible_to<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const { return _alive && *_alive ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Handles to different dead targets are equal, as both read as null.
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* _target = nullptr;
    std::shared_ptr<const bool> _alive;
};

} // namespace veyrun::engine
