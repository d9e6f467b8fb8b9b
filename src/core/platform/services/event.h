#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace veyrun::Corvask {

/// A multicast event with at most one handler for each subscriber. Any thread may subscribe and unsubscribe, and so
/// may a running handler.
template <class... Args>
class Event {
public:
    void Subscribe(const void* subscriber, std::function<void(Args...)> handler) {
        std::scoped_lock lock(_mutex);
        Remove(subscriber);
        _handlers.emplace_back(subscriber, std::move(handler));
    }

    void Unsubscribe(const void* subscriber) {
        std::scoped_lock lock(_mutex);
        Remove(subscriber);
    }

    void Raise(Args... args) {
        std::unique_lock lock(_mutex);
        const auto handlers = _handlers;
        lock.unlock();
        for (const auto& [subscriber, handler] : handlers)
            handler(args...);
    }

private:
    void Remove(const void* subscriber) {
        std::erase_if(_handlers, [&](const auto& entry) { return entry.first == subscriber; });
    }

    std::mutex _mutex;
    std::vector<std::pair<const void*, std::function<void(Args...)>>> _handlers;
};

} // namespace veyrun::Corvask
