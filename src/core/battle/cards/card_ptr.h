#pragma once

#include <cstddef>

namespace veyrun {

class Card;
class CardTable;

/// A card of a battle, or none. The battle's card table owns the card, so that a copy of a state carries its cards as
/// plain references and counts nothing.
class CardPtr {
public:
    constexpr CardPtr() = default;
    constexpr CardPtr(std::nullptr_t) {}

    const Card* get() const { return _card; }
    const Card* operator->() const { return _card; }
    const Card& operator*() const { return *_card; }
    explicit operator bool() const { return _card != nullptr; }

    friend bool operator==(CardPtr, CardPtr) = default;

private:
    friend class Card;
    friend class CardTable;
    explicit CardPtr(const Card* card) : _card(card) {}

    const Card* _card = nullptr;
};

} // namespace veyrun
