#pragma once

/// The few battle facts that concern many views at once. They are raised while commands execute, so a listener hears
/// of one before the visuals of the command that raised it.

#include <algorithm>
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
/// Declared for views that follow the mana, which nothing raises yet: mana is shown from the commands that change it.
struct OnPlayerManaChange {};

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
    template <class Event>
    using SubscriberList = std::vector<std::weak_ptr<ISubscriber<Event>*>>;

    /// Adds the subscriber for every event type that it listens to. Subscribing twice delivers twice.
    template <class Subscriber>
    void Subscribe(Subscriber& subscriber) {
        const std::scoped_lock lock(_mutex);
        std::apply([&](auto&... lists) { (Add(lists, subscriber), ...); }, _subscribers);
    }

    /// Adds the subscriber for one event type only: `Subscribe<OnTurnEnd>(view)`.
    template <class Event>
    void Subscribe(ISubscriber<Event>& subscriber) {
        const std::scoped_lock lock(_mutex);
        Add(List<Event>(), subscriber);
    }

    /// Takes back one subscription for every event type that the subscriber listens to.
    template <class Subscriber>
    void Unsubscribe(Subscriber& subscriber) {
        const std::scoped_lock lock(_mutex);
        std::apply([&](auto&... lists) { (Remove(lists, subscriber), ...); }, _subscribers);
    }

    /// Takes back one subscription for one event type only.
    template <class Event>
    void Unsubscribe(ISubscriber<Event>& subscriber) {
        const std::scoped_lock lock(_mutex);
        Remove(List<Event>(), subscriber);
    }

    /// The listeners of the event type, in the order they subscribed. It is a copy, taken under the lock: a list read
    /// after the lock is released could be changed under the reader by a subscription from another thread.
    template <class Event>
    SubscriberList<Event> GetSubscriberList() {
        const std::scoped_lock lock(_mutex);
        return List<Event>();
    }

    /// Handlers run on a copy of the list and outside the lock, so they may subscribe and unsubscribe. The listeners
    /// found gone on the way are taken off the list afterwards.
    template <class Event>
    void TriggerEvent(const Event& event) {
        SubscriberList<Event> gone;
        for (const auto& reference : GetSubscriberList<Event>()) {
            if (const auto subscriber = reference.lock()) {
                InvokeSubscriberEvent(event, **subscriber);
            } else {
                gone.push_back(reference);
            }
        }
        if (!gone.empty()) RemoveGone(gone);
    }

    template <class Event>
    static void InvokeSubscriberEvent(const Event& event, ISubscriber<Event>& subscriber) {
        subscriber.OnEvent(event);
    }

private:
    template <class Event>
    SubscriberList<Event>& List() {
        return std::get<SubscriberList<Event>>(_subscribers);
    }

    template <class Event, class Subscriber>
    static void Add(SubscriberList<Event>& list, Subscriber& subscriber) {
        if constexpr (std::derived_from<Subscriber, ISubscriber<Event>>) {
            list.push_back(static_cast<ISubscriber<Event>&>(subscriber)._self);
        }
    }

    template <class Event, class Subscriber>
    static void Remove(SubscriberList<Event>& list, Subscriber& subscriber) {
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
    void RemoveGone(const SubscriberList<Event>& gone) {
        const std::scoped_lock lock(_mutex);
        // A dead reference can no longer be locked, so it is known by the listener it was made from.
        const auto same = [](const auto& a, const auto& b) { return !a.owner_before(b) && !b.owner_before(a); };
        std::erase_if(List<Event>(), [&](const auto& reference) {
            return std::ranges::any_of(gone, [&](const auto& each) { return same(each, reference); });
        });
    }

    std::tuple<SubscriberList<OnPawnKilled>, SubscriberList<OnPawnRenewed>, SubscriberList<OnTurnEnd>,
               SubscriberList<OnPlayerManaChange>>
        _subscribers;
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
