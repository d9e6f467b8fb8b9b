#pragma once

/// The few battle facts that concern many views at once. They are raised while commands execute, so a listener hears
/// of one before the visuals of the command that raised it.

#include <concepts>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

namespace veyrun {

class Pawn;
struct DamageInstance;

struct OnPawnKilled {
    const veyrun::Pawn& Pawn;
    const DamageInstance& Damage;
};
struct OnPawnRenewed {};
struct OnTurnEnd {};

/// A listener for one type of event. It need not unsubscribe before it dies.
template <class Event>
class ISubscriber {
public:
    ISubscriber() = default;
    ISubscriber(const ISubscriber&) = delete;
    ISubscriber& operator=(const ISubscriber&) = delete;

    virtual void OnEvent(const Event& event) = 0;

protected:
    ~ISubscriber() = default;

private:
    friend class PresentationEventBus;

    std::shared_ptr<ISubscriber*> _self = std::make_shared<ISubscriber*>(this);
};

/// Typed publish and subscribe between the battle model and its views, which it holds weakly.
class PresentationEventBus {
public:
    /// Adds the subscriber for every event type that it listens to. Subscribing twice delivers twice.
    template <class Subscriber>
    void Subscribe(Subscriber& subscriber) {
        const std::scoped_lock lock(_mutex);
        std::apply([&](auto&... lists) { (Add(lists, subscriber), ...); }, _subscribers);
    }

    /// Takes back one subscription for every event type that the subscriber listens to.
    template <class Subscriber>
    void Unsubscribe(Subscriber& subscriber) {
        const std::scoped_lock lock(_mutex);
        std::apply([&](auto&... lists) { (Remove(lists, subscriber), ...); }, _subscribers);
    }

    /// Handlers run on a copy of the list and outside the lock, so they may subscribe and unsubscribe.
    template <class Event>
    void TriggerEvent(const Event& event) {
        for (const auto& reference : LivingSubscribers<Event>()) {
            if (const auto subscriber = reference.lock()) {
                (*subscriber)->OnEvent(event);
            }
        }
    }

private:
    template <class Event>
    using List = std::vector<std::weak_ptr<ISubscriber<Event>*>>;

    template <class Event, class Subscriber>
    static void Add(List<Event>& list, Subscriber& subscriber) {
        if constexpr (std::derived_from<Subscriber, ISubscriber<Event>>) {
            list.push_back(static_cast<ISubscriber<Event>&>(subscriber)._self);
        }
    }

    template <class Event, class Subscriber>
    static void Remove(List<Event>& list, Subscriber& subscriber) {
        if constexpr (std::derived_from<Subscriber, ISubscriber<Event>>) {
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (it->lock() == static_cast<ISubscriber<Event>&>(subscriber)._self) {
                    list.erase(it);
                    return;
                }
            }
        }
    }

    template <class Event>
    List<Event> LivingSubscribers() {
        const std::scoped_lock lock(_mutex);
        auto& list = std::get<List<Event>>(_subscribers);
        std::erase_if(list, [](const auto& reference) { return reference.expired(); });
        return list;
    }

    std::tuple<List<OnPawnKilled>, List<OnPawnRenewed>, List<OnTurnEnd>> _subscribers;
    std::mutex _mutex;
};

/// The event bus of one state. Its presentation bus comes into being when a view first asks for it, so the copies made
/// for predictions and for the AI raise their events for free. Undo moves the bus into the restored state.
class EventBus {
public:
    PresentationEventBus& Presentation() {
        if (!_presentation) {
            _presentation = std::make_unique<PresentationEventBus>();
        }
        return *_presentation;
    }

    template <class Event>
    void TriggerEvent(const Event& event) {
        if (_presentation) {
            _presentation->TriggerEvent(event);
        }
    }

    /// Drops every listener.
    void Clear() { _presentation.reset(); }

private:
    std::unique_ptr<PresentationEventBus> _presentation;
};

} // namespace veyrun
