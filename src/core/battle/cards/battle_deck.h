#pragma once

#include "base/flags.h"
#include "base/room_list.h"
#include "core/battle/cards/card.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace veyrun {

struct Inventory;
struct Random;

/// An unstable card has come back from the discard pile; playing it exhausts it.
enum class CardState : std::uint8_t { InDeck, InHand, InPlay, InDeckUnstable, InHandUnstable, Exhausted };

enum class CardFlags : std::uint8_t { None = 0, Stabilized = 1 };
VEYRUN_FLAGS(CardFlags)

/// Room in a battle state for the lists of its sides' decks, 20 cache lines. A side that holds no cards, as the enemy
/// and the neutral side nearly always do, takes next to none of it, and a copy carries only the part in use; a deck
/// that finds too little room left keeps its lists in blocks of their own.
using DeckRoom = ListRoom<1272>;
static_assert(sizeof(DeckRoom) % 64 == 0);

/// One side's cards during a battle. Deck cards are named by their position in the run deck.
class BattleDeck {
public:
    static constexpr int MaxCardsOnHand = 8;
    static constexpr int NoSlot = -1;

    /// In the room of the state that holds the deck, which the lists find at a distance from themselves.
    template <class T>
    using PerCard = RoomList<T>;
    using HandSlots = std::array<CardPtr, MaxCardsOnHand>;

    struct DrawResult {
        /// Null when the draw was refused.
        CardPtr Card;
        bool Unstable = false;
        int Slot = 0;
    };

    /// A duel is fought with spells alone: no commander card, and no unit card in the draw order. The cards drawn are
    /// made in `cards`, the battle's table, and the lists lie in `room`, which must be that of the state that is to
    /// hold the deck.
    static BattleDeck Create(const Inventory& inventory, PlayerId player, bool duel, CardTable& cards, DeckRoom& room);

    /// Slots are positions on screen; empty ones are null.
    HandSlots Hand;
    CardPtr CommanderCard;
    /// By deck position; the same for the whole battle.
    std::span<const CardData::Id> AllCards;
    PerCard<CardState> CardStates;
    PerCard<CardFlags> CardsFlags;
    /// The last entry is drawn next.
    PerCard<int> DrawOrder;
    PerCard<int> DiscardPile;
    PlayerFlags Flags = PlayerFlags::None;
    // The flags lie side by side, with the side's id right behind them, so that a copy carries no padding between
    // wider members.
    bool CommanderPlayed = false;
    bool CanDiscardThisTurn = false;
    /// The discard pile never comes back.
    bool DisallowUnstableCards = false;

    /// For a deck position, `DeckPosition::Hero` or `DeckPosition::Commander`.
    const CardUpgrades& GetUpgrades(int cardIdx) const;
    /// The reference is good until this deck is next copied or edited.
    CardUpgrades& EditUpgrades(int cardIdx);
    const CardUpgrades& HeroModifier() const { return GetUpgrades(DeckPosition::Hero); }
    const CardUpgrades& CommanderModifier() const { return GetUpgrades(DeckPosition::Commander); }

    int CardsOnHand() const;
    /// `NoSlot` when the card is not in the hand.
    int FindInHand(const Card& card) const;
    bool CardHasFlagsAny(int idx, CardFlags flags) const;
    /// Also true once playing the card has exhausted it.
    bool CardIsUnstable(const Card& card) const;

    void Shuffle(Random& random);
    bool IsEmpty() const { return DrawOrder.empty(); }
    bool CanDraw() const;
    /// Needs a free slot.
    DrawResult Draw();
    /// Puts the discard pile, now unstable, under the draw order.
    void ReuseDiscardPile();
    /// Replaces the selected slots, then shuffles the returned cards in.
    void Mulligan(std::span<const bool> selected, Random& random);

    void PutCardInPlay(const Card& card);
    /// For a played card that is done: a spell that has resolved, a unit that has died.
    void DiscardCard(const Card& card);
    void ForceExhaustCard(const Card& card);
    void Stabilize(int idx);

    /// These answer the slot concerned, or `NoSlot`.
    int AddToHand(CardPtr card);
    int RemoveFromHand(const Card& card);
    /// The once-a-turn discard: the card goes to the bottom of the deck.
    int DiscardCardFromHand(const Card& card);

    /// Calls `visit` with each of this deck's lists and the same list of `other`.
    template <class Visit>
    void EachListWith(const BattleDeck& other, Visit& visit) {
        visit(CardStates, other.CardStates);
        visit(CardsFlags, other.CardsFlags);
        visit(DrawOrder, other.DrawOrder);
        visit(DiscardPile, other.DiscardPile);
    }
    /// Whether it has a list of upgrades of its own, in which its copies take a share.
    bool HasOwnUpgrades() const { return _ownUpgrades != nullptr; }
    /// Lets go of its share in the upgrades of its own, before the bytes of another deck are copied over it.
    void DropShares() { _ownUpgrades.reset(); }
    /// For a deck whose bytes have just been copied over from `source`'s, after `DropShares`: takes a share of its own
    /// in what `source` shares.
    void ShareBytesCopiedFrom(const BattleDeck& source) {
        // The copied bytes are those of `source`'s pointer without a count of their own, so nothing is released here.
        if (source._ownUpgrades) std::construct_at(&_ownUpgrades, source._ownUpgrades);
    }

private:
    static std::span<const CardUpgrades> NoUpgrades();

    PlayerId _player = PlayerId::One;
    /// The commander's, the hero's, then one for each deck card: as the battle's table keeps them from the start, until
    /// a change gives the deck a list of its own, which its copies share, and which a further change replaces.
    std::span<const CardUpgrades> _upgrades = NoUpgrades();
    std::shared_ptr<const std::vector<CardUpgrades>> _ownUpgrades;
    /// The battle's, shared with every copy of this deck. Null in a deck that was never created, which draws nothing.
    CardTable* _cards = nullptr;
};

} // namespace veyrun
