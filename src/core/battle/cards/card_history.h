#pragma once

#include "core/battle/cards/card.h"

#include <cstddef>
#include <vector>

namespace veyrun {

/// The cards used in a battle, in order of use. The battle's table keeps every entry, and a state and its copies share
/// the entries they have in common, so that a copy takes the history as it stands without copying any of it.
class CardHistoryList {
public:
    CardHistoryList() = default;
    explicit CardHistoryList(CardTable& table) : _table(&table) {}

    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    /// The latest `count` cards or fewer, the earliest first.
    std::vector<CardPtr> Latest(std::size_t count) const;

    void push_back(CardPtr card) {
        _latest = _table->AddUsed(card, _latest);
        ++_size;
    }

private:
    CardTable* _table = nullptr;
    const CardTable::UsedCard* _latest = nullptr;
    std::size_t _size = 0;
};

} // namespace veyrun
