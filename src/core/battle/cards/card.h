#pragma once

#include "core/battle/board/hex_list.h"
#include "core/battle/cards/card_ptr.h"
#include "core/battle/error_prompt_kind.h"
#include "core/battle/sides.h"
#include "core/data/card_data.h"
#include "core/run/inventory/upgrade_slots.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace veyrun {

/// The values of `Card::IdxInDeck` that are no index into the run deck.
namespace DeckPosition {

inline constexpr int Hero = -1;
inline constexpr int Commander = -2;
/// Made during the battle, or an enemy's card.
inline constexpr int Temporary = -3;
inline constexpr int NoItem = -999;

} // namespace DeckPosition

enum class CardKind : std::uint8_t { Unit, Spell, DirSpell };

/// A card in a battle. Cards never change, are shared by the copies of a state and are told apart by identity: two
/// equal cards in a hand are different cards.
class Card {
public:
    /// Use `Create`, which picks the kind.
    Card(CardKind kind, CardData::Id id, CardUpgrades upgrades, int idxInDeck, PlayerId owner);

    /// Null, with an error logged, when `id` names no card.
    static CardPtr Create(CardTable& table, CardData::Id id, const CardUpgrades& upgrades, int idxInDeck,
                          PlayerId owner);

    CardKind Kind;
    CardData::Id Id;
    const CardData* Data;
    int IdxInDeck;
    CardUpgrades Upgrades;
    PlayerId Owner;

    bool IsUnit() const { return Kind == CardKind::Unit; }
    /// A spell of either kind.
    bool IsSpell() const { return !IsUnit(); }
    /// Null for a spell.
    const PawnCardData* UnitData() const { return IsUnit() ? static_cast<const PawnCardData*>(Data) : nullptr; }
    /// Null for a unit.
    const SpellCardData* SpellData() const { return IsSpell() ? static_cast<const SpellCardData*>(Data) : nullptr; }

    int Cost() const;
    /// Unit cards only.
    int Attack() const;
    int Health() const;

    /// Why the current player, whoever owns the card, cannot play it; `None` when they can.
    ErrorPromptKind WhyUnusable(const BattleState& state) const;
    bool CanBeUsed(const BattleState& state) const { return WhyUnusable(state) == ErrorPromptKind::None; }
    /// The current player pays for the card, which goes from their hand to the history.
    void UseCard(BattleState& state) const;

    /// The hexes to light up while a spell card is being considered.
    HexList GetFieldsForHighlight(BattleState& state) const;
    static HexList GetFieldsForHighlight(const SpellCardData& spell, PlayerId owner, BattleState& state);
};

/// Every card made in one battle, on the displayed state and on any copy of it, the history of cards used, and what
/// stays the same for the whole battle or changes seldom: the battle's inputs and level, its objectives and global
/// scripts, the lists of cards and skills that the sides hold, the upgrades that pawns were summoned with. The states
/// of a battle share the table, so what it holds lives as long as the last of them, and a copy takes all of it as plain
/// pointers without counting. Copies on the enemy's thread add to it too.
class CardTable {
public:
    /// One card used in the battle, after those used before it. A state's history is its latest entry.
    struct UsedCard {
        CardPtr Card;
        const UsedCard* Earlier = nullptr;
    };

    CardTable() = default;
    CardTable(const CardTable&) = delete;
    CardTable& operator=(const CardTable&) = delete;

    CardPtr Add(CardKind kind, CardData::Id id, const CardUpgrades& upgrades, int idxInDeck, PlayerId owner);
    std::size_t Count() const;
    const UsedCard* AddUsed(CardPtr card, const UsedCard* earlier);
    /// For a pawn. A battle has few different ones, and each is kept once.
    const CardUpgrades& KeepUpgrades(const CardUpgrades& upgrades);

    /// For a value that stays as it is for the rest of the battle.
    template <class T>
    const T* KeepObject(std::shared_ptr<const T> value) {
        const T* kept = value.get();
        const std::scoped_lock lock(_mutex);
        _lists.push_back(std::move(value));
        return kept;
    }

    /// For a list that stays as it is for the rest of the battle.
    template <class T>
    std::span<const T> Keep(std::vector<T> items) {
        auto kept = std::make_shared<const std::vector<T>>(std::move(items));
        const std::span<const T> view(*kept);
        const std::scoped_lock lock(_mutex);
        _lists.push_back(std::move(kept));
        return view;
    }

private:
    mutable std::mutex _mutex;
    /// These grow at their ends only, so that nothing in them moves.
    std::deque<Card> _cards;
    std::deque<UsedCard> _used;
    std::deque<CardUpgrades> _upgrades;
    std::vector<std::shared_ptr<const void>> _lists;
};

} // namespace veyrun
