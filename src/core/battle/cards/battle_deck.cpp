/*
 * Moves one side's deck cards between draw order, hand, play and discard pile; the lists hold deck
 * positions, and CardStates holds the matching state. A card normally goes from InDeck through
 * InHand and InPlay to the discard pile as InDeckUnstable, and once drawn and played again it is
 * Exhausted. When the draw order runs out, the discard pile is moved under it at once or, with
 * DisallowUnstableCards, dropped. PutCardInPlay has to come before DiscardCard, which logs an
 * error for a card still in the hand or the deck.
 */
#include "core/battle/cards/battle_deck.h"

#include "base/block_vector.h"
#include "base/log.h"
#include "core/run/inventory/inventory.h"
#include "core/util/arrays.h"

#include <algorithm>
#include <cstddef>

namespace veyrun {
namespace {

/// One slot is kept free for the cards that effects create.
constexpr int MaxCardsFromDrawing = BattleDeck::MaxCardsOnHand - 1;

/// The enemy's rotation keeps its last two cards in its draw order, whose deck holds none.
constexpr std::size_t LeastDrawOrderRoom = 2;

// The list begins with the commander and the hero, so the index is the card index plus two:
// Commander (-2) gives 0, Hero (-1) gives 1 and deck position 0 gives 2. Temporary (-3) would give
// -1, so it has no entry.
constexpr int UpgradesIndex(int cardIdx) {
    return cardIdx - DeckPosition::Commander;
}

// Hero, commander and temporary cards have negative indices, which must not reach the lists kept
// by deck position.
bool IsDeckCard(const Card& card) {
    return card.IdxInDeck >= 0;
}

} // namespace

BattleDeck BattleDeck::Create(const Inventory& inventory, PlayerId player, bool duel, CardTable& cards,
                              DeckRoom& room) {
    // Only this many entries from the front of AvailableCards take part in the battle, and they
    // set the size of the lists below.
    const int count = inventory.ExhaustedStart;
    const auto size = static_cast<std::size_t>(count);
    BattleDeck deck;
    deck.CardStates = PerCard<CardState>(room.Take<CardState>(size));
    deck.CardsFlags = PerCard<CardFlags>(room.Take<CardFlags>(size));
    deck.DrawOrder = PerCard<int>(room.Take<int>(std::max(size, LeastDrawOrderRoom)));
    deck.DiscardPile = PerCard<int>(room.Take<int>(size));
    deck._player = player;
    deck._cards = &cards;
    deck.Flags = inventory.Flags;
    deck.DisallowUnstableCards = inventory.DisallowUnstableCards;
    deck.AllCards = cards.Keep(std::vector(inventory.AvailableCards.begin(), inventory.AvailableCards.begin() + count));
    deck.CardStates.assign(count, CardState::InDeck);
    deck.CardsFlags.assign(count, CardFlags::None);

    // The order has to match UpgradesIndex: commander, hero, then the deck cards by position.
    std::vector upgrades{inventory.CommanderModifiers.Evaluate(), inventory.HeroModifiers.Evaluate()};
    for (int position = 0; position < count; ++position) {
        upgrades.push_back(inventory.Upgrades[position].Evaluate());
        // In a duel a unit card keeps its position, state and upgrades, so that indices still
        // agree with the run deck, but it cannot be drawn.
        if (!duel || deck.AllCards[position].IsSpell()) deck.DrawOrder.push_back(position);
    }
    // Has to be set before CommanderModifier is read below, which would otherwise find the default
    // entry from NoUpgrades.
    deck._upgrades = cards.Keep(std::move(upgrades));

    const std::optional<PawnCardId> commander = inventory.CommanderCard;
    // A commander whose health after upgrades is zero or less gets no card.
    if (!duel && commander && commander->Get().GetHealth(deck.CommanderModifier()) > 0)
        deck.CommanderCard = Card::Create(cards, *commander, deck.CommanderModifier(), DeckPosition::Commander, player);
    return deck;
}

const CardUpgrades& BattleDeck::GetUpgrades(int cardIdx) const {
    return _upgrades[UpgradesIndex(cardIdx)];
}

CardUpgrades& BattleDeck::EditUpgrades(int cardIdx) {
    // Copies may be reading the list as it is.
    auto own = std::make_shared<std::vector<CardUpgrades>>(_upgrades.begin(), _upgrades.end());
    // The cast turns a negative index into a huge one, so at() throws for it as for one past the
    // end.
    CardUpgrades& upgrades = own->at(static_cast<std::size_t>(UpgradesIndex(cardIdx)));
    // The view moves to the new list first, because the next line empties the local pointer and
    // may free the list viewed until now. Moving the pointer leaves the vector where it is.
    _upgrades = *own;
    _ownUpgrades = std::move(own);
    return upgrades;
}

// Two default entries cover the commander and the hero, so their modifiers can be read even in a
// deck that was never created.
std::span<const CardUpgrades> BattleDeck::NoUpgrades() {
    static const std::array<CardUpgrades, 2> none{};
    return none;
}

int BattleDeck::CardsOnHand() const {
    return MaxCardsOnHand - static_cast<int>(std::ranges::count(Hand, CardPtr()));
}

int BattleDeck::FindInHand(const Card& card) const {
    for (int slot = 0; slot < MaxCardsOnHand; ++slot)
        if (Hand[slot].get() == &card) return slot;
    return NoSlot;
}

bool BattleDeck::CardHasFlagsAny(int idx, CardFlags flags) const {
    return idx >= 0 && HasAny(CardsFlags[idx], flags);
}

bool BattleDeck::CardIsUnstable(const Card& card) const {
    using enum CardState;
    return IsDeckCard(card) &&
           Contains(std::array{InDeckUnstable, InHandUnstable, Exhausted}, CardStates[card.IdxInDeck]);
}

void BattleDeck::Shuffle(Random& random) {
    veyrun::Shuffle(DrawOrder, random);
}

bool BattleDeck::CanDraw() const {
    // With seven cards in hand this is false, while AddToHand can still fill the eighth slot.
    return (!DrawOrder.empty() || !DiscardPile.empty()) && CardsOnHand() < MaxCardsFromDrawing;
}

BattleDeck::DrawResult BattleDeck::Draw() {
    const int position = DrawOrder.empty() ? DeckPosition::NoItem : Pop(DrawOrder);
    // NoItem is no valid index, so an empty draw order counts as Exhausted and is refused by the
    // check below.
    const CardState before = IsValidIndex(CardStates, position) ? CardStates[position] : CardState::Exhausted;
    if (!_cards || (before != CardState::InDeck && before != CardState::InDeckUnstable)) {
        LogError("Tried to draw card that is not in deck");
        return {};
    }
    const bool unstable = before == CardState::InDeckUnstable;
    CardStates[position] = unstable ? CardState::InHandUnstable : CardState::InHand;
    // Refills as soon as the last card has left, not at the next draw, so IsEmpty does not report
    // a deck that still has discards to offer.
    if (DrawOrder.empty()) ReuseDiscardPile();

    const CardPtr card = Card::Create(*_cards, AllCards[position], GetUpgrades(position), position, _player);
    return {card, unstable, AddToHand(card)};
}

void BattleDeck::ReuseDiscardPile() {
    if (!DisallowUnstableCards) {
        // The back is drawn first, so the pile goes in reversed: discards 4, then 7 become 7, 4 at
        // the front, and 4 is drawn before 7.
        DrawOrder.insert(DrawOrder.begin(), DiscardPile.rbegin(), DiscardPile.rend());
        for (const int position : DiscardPile)
            CardStates[position] = CardState::InDeckUnstable;
    }
    DiscardPile.clear();
}

void BattleDeck::Mulligan(std::span<const bool> selected, Random& random) {
    // The returned cards stay out until every replacement is drawn, so none comes straight back.
    BlockVector<int, MaxCardsOnHand> returned;
    for (int slot = 0; slot < std::min(Count(selected), MaxCardsOnHand); ++slot) {
        // An empty slot and a card from outside the deck have no place to go back to; with nothing left to draw,
        // the card would leave the hand for nothing.
        if (!selected[slot] || !Hand[slot] || !IsDeckCard(*Hand[slot]) || DrawOrder.empty()) continue;
        returned.push_back(Hand[slot]->IdxInDeck);
        CardStates[returned.back()] = CardState::InDeck;
        // Emptied before the draw so that there is a free slot. The new card takes the first free
        // one, which may lie further left.
        Hand[slot] = nullptr;
        Draw();
    }
    Append(DrawOrder, returned);
    Shuffle(random);
}

void BattleDeck::PutCardInPlay(const Card& card) {
    // The commander has no entry in CardStates, so this has to come before the return for cards
    // from outside the deck.
    if (card.IdxInDeck == DeckPosition::Commander) CommanderPlayed = true;
    if (!IsDeckCard(card)) return;
    switch (CardState& state = CardStates[card.IdxInDeck]) {
    case CardState::InHand: state = CardState::InPlay; break;
    // Exhausted already on being played, so a later DiscardCard leaves the card out of the pile.
    case CardState::InHandUnstable: state = CardState::Exhausted; break;
    case CardState::InDeck: LogError("Tried to play card {} that was still in deck", card.Data->StringId); break;
    case CardState::InPlay: LogError("Tried to play card {} that was still in play", card.Data->StringId); break;
    default: break;
    }
}

void BattleDeck::DiscardCard(const Card& card) {
    if (!IsDeckCard(card)) return;
    CardState& state = CardStates[card.IdxInDeck];
    // Uses the deck's present upgrades, which may have changed since the card was made. A unit
    // they leave without health is exhausted and does not return.
    if (card.IsUnit() && card.UnitData()->GetHealth(GetUpgrades(card.IdxInDeck)) < 1) state = CardState::Exhausted;
    switch (state) {
    case CardState::InPlay:
        state = CardState::InDeckUnstable;
        DiscardPile.push_back(card.IdxInDeck);
        // With nothing else to draw, the card goes straight back into the draw order.
        if (DrawOrder.empty()) ReuseDiscardPile();
        break;
    case CardState::InHand:
    case CardState::InHandUnstable:
        LogError("Tried to discard card {} that was still in hand (not in play)", card.Data->StringId);
        break;
    case CardState::InDeck:
    case CardState::InDeckUnstable: LogError("Tried to discard card {} that was in deck", card.Data->StringId); break;
    case CardState::Exhausted: break;
    }
}

void BattleDeck::ForceExhaustCard(const Card& card) {
    if (!IsDeckCard(card)) return;
    CardStates[card.IdxInDeck] = CardState::Exhausted;
    TryRemove(DrawOrder, card.IdxInDeck);
    TryRemove(DiscardPile, card.IdxInDeck);
    // The discard pile waits only while there is something else to draw.
    if (DrawOrder.empty()) ReuseDiscardPile();
}

void BattleDeck::Stabilize(int idx) {
    if (idx < 0) return;
    CardState& state = CardStates[idx];
    // A card that is not unstable is left alone and does not get the flag either.
    if (state != CardState::InHandUnstable && state != CardState::InDeckUnstable) return;
    state = state == CardState::InHandUnstable ? CardState::InHand : CardState::InDeck;
    CardsFlags[idx] |= CardFlags::Stabilized;
}

int BattleDeck::AddToHand(CardPtr card) {
    // With a full hand the card is not added, and the caller gets NoSlot.
    const int slot = FindFirstIndexOf(Hand, nullptr);
    if (slot == NoSlot)
        LogError("Tried to add more cards to hand than there are slots available");
    else
        Hand[slot] = std::move(card);
    return slot;
}

int BattleDeck::RemoveFromHand(const Card& card) {
    const int slot = FindInHand(card);
    if (slot != NoSlot) Hand[slot] = nullptr;
    return slot;
}

int BattleDeck::DiscardCardFromHand(const Card& card) {
    // The hand may hold the card's last share.
    const int position = card.IdxInDeck;
    const int slot = RemoveFromHand(card);
    if (slot == NoSlot) return slot;
    // Used up by cards from outside the deck as well, though these have no place in the draw order
    // to return to.
    CanDiscardThisTurn = false;
    if (position < 0) return slot;

    CardState& state = CardStates[position];
    if (state == CardState::InHand || state == CardState::InHandUnstable) {
        // An unstable card stays unstable, so it is still exhausted when it is next played.
        state = state == CardState::InHand ? CardState::InDeck : CardState::InDeckUnstable;
        DrawOrder.insert(DrawOrder.begin(), position);
    } else {
        LogError("Tried to discard a card that is not in hand");
    }
    return slot;
}

} // namespace veyrun
