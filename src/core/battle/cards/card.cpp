/*
 * Makes battle cards, answers what they cost and whether they can be played, and stores them in
 * the table that a battle's states share. Create picks the kind from the id and leaves storage to
 * CardTable::Add. Using a card adds it to the state's history, a chain of table entries that
 * Latest follows backwards. The table's methods take its lock, as several threads may add at once.
 */
#include "core/battle/cards/card.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/battle/cards/card_history.h"
#include "core/scripts/spell_effect.h"

#include <algorithm>
#include <utility>

namespace veyrun {

// UnitData and SpellData cast Data by Kind alone, so the kind has to agree with the id.
Card::Card(CardKind kind, CardData::Id id, CardUpgrades upgrades, int idxInDeck, PlayerId owner)
    : Kind(kind), Id(id), Data(id.Get()), IdxInDeck(idxInDeck), Upgrades(std::move(upgrades)), Owner(owner) {}

CardPtr Card::Create(CardTable& table, CardData::Id id, const CardUpgrades& upgrades, int idxInDeck, PlayerId owner) {
    if (id.IsUnit()) return table.Add(CardKind::Unit, id, upgrades, idxInDeck, owner);
    if (const auto spell = id.AsSpell()) {
        const CardKind kind = spell->Get().Effect->Script.RequiresDirection ? CardKind::DirSpell : CardKind::Spell;
        return table.Add(kind, id, upgrades, idxInDeck, owner);
    }
    LogError("Failed to create card for {}:{}", ItemKindName(id.Type()), id.Idx());
    return nullptr;
}

int Card::Cost() const {
    return CardData::EvaluateCost(*Data, Upgrades);
}

int Card::Attack() const {
    return UnitData()->GetAttack(Upgrades);
}

int Card::Health() const {
    return UnitData()->GetHealth(Upgrades);
}

ErrorPromptKind Card::WhyUnusable(const BattleState& state) const {
    const Player& player = state.CurrentPlayer();
    // Mana is checked first, so a player who lacks both mana and a hero on the board is told about
    // the mana.
    if (!player.HasEnoughMana(Cost())) return ErrorPromptKind::NotEnoughMana;
    return player.TryGetHeroPosition() ? ErrorPromptKind::None : ErrorPromptKind::HeroNotOnBoard;
}

void Card::UseCard(BattleState& state) const {
    state.CardHistory.push_back(CardPtr(this));
    state.CurrentPlayer().ChangeMana(-Cost());
    // Leaving the hand does not end the card's life, since the table owns it.
    state.CurrentPlayer().RemoveCard(*this);
}

HexList Card::GetFieldsForHighlight(BattleState& state) const {
    return GetFieldsForHighlight(*SpellData(), Owner, state);
}

HexList Card::GetFieldsForHighlight(const SpellCardData& spell, PlayerId owner, BattleState& state) {
    return state.ValidFieldsFor().Highlight(spell.Effect, owner, PlayerFlags::SpellsHaveReach);
}

CardPtr CardTable::Add(CardKind kind, CardData::Id id, const CardUpgrades& upgrades, int idxInDeck, PlayerId owner) {
    const std::scoped_lock lock(_mutex);
    return CardPtr(&_cards.emplace_back(kind, id, upgrades, idxInDeck, owner));
}

std::size_t CardTable::Count() const {
    const std::scoped_lock lock(_mutex);
    return _cards.size();
}

const CardUpgrades& CardTable::KeepUpgrades(const CardUpgrades& upgrades) {
    const std::scoped_lock lock(_mutex);
    // A linear search, which suits a short list. The reference outlives the lock because a deque
    // does not move its elements when it grows at the end.
    const auto kept = std::ranges::find(_upgrades, upgrades);
    return kept != _upgrades.end() ? *kept : _upgrades.emplace_back(upgrades);
}

const CardTable::UsedCard* CardTable::AddUsed(CardPtr card, const UsedCard* earlier) {
    const std::scoped_lock lock(_mutex);
    // Entries are only linked, not changed, so two states that share a past can each add their own
    // successor to the same earlier entry.
    return &_used.emplace_back(card, earlier);
}

std::vector<CardPtr> CardHistoryList::Latest(std::size_t count) const {
    // The smaller of the two sizes keeps the walk from going past the oldest entry.
    std::vector<CardPtr> cards(std::min(count, _size));
    const CardTable::UsedCard* used = _latest;
    // Filled from the back, so the result runs from oldest to newest: after A, B and C, Latest(2)
    // gives B, C.
    for (auto card = cards.rbegin(); card != cards.rend(); ++card, used = used->Earlier)
        *card = used->Card;
    return cards;
}

} // namespace veyrun
