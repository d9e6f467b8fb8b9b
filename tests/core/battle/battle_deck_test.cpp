/*
 * Runs a deck of four equal cards through draws, plays, discards and mulligans and checks which
 * card, told by its index in the deck, ends up where. The fixture's Deck is a reference into
 * State, so giving player One a new deck or assigning to Deck changes the one that State's player
 * holds. Draws take from the back of DrawOrder, which is why four fresh cards come out as 3, 2, 1,
 * 0.
 */
#include "core/battle/cards/battle_deck.h"

#include "support/base/log_capture.h"
#include "support/core/test_battle.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using testing::ElementsAre;

class BattleDeckTest : public BattleTest {
protected:
    /// Draws a card, plays it and is done with it.
    int Cycle() {
        // DiscardCard has to come last: for a card still in the hand it logs an error and leaves
        // the card's state as it was.
        const CardPtr card = Deck.Draw().Card;
        Deck.PutCardInPlay(*card);
        Deck.RemoveFromHand(*card);
        Deck.DiscardCard(*card);
        return card->IdxInDeck;
    }

    BattleDeck& Deck = GiveDeck(One, std::vector<CardId>(4, Db.Soldier));
};

TEST_F(BattleDeckTest, DiscardedCardsComeBackOnceInTheirOrder) {
    std::vector<int> drawn;
    while (Deck.CanDraw())
        drawn.push_back(Cycle());
    EXPECT_THAT(drawn, ElementsAre(3, 2, 1, 0, 3, 2, 1, 0));
    EXPECT_THAT(Deck.CardStates, testing::Each(CardState::Exhausted));
}

TEST_F(BattleDeckTest, CardsStayAwayWhenUnstableOnesAreDisallowedOrFatigueHasWornThemOut) {
    // Fatigue of 5 sends card 3 to Exhausted after its first play, where a card without it would
    // come back once.
    Deck.EditUpgrades(3).Fatigue = 5;
    Cycle();
    EXPECT_EQ(Deck.CardStates[3], CardState::Exhausted);
    Deck.DisallowUnstableCards = true;
    EXPECT_THAT((std::array{Cycle(), Cycle(), Cycle()}), ElementsAre(2, 1, 0));
    EXPECT_FALSE(Deck.CanDraw());
}

TEST_F(BattleDeckTest, AStabilizedCardSurvivesBeingPlayedAgain) {
    for (int i = 0; i < 4; ++i)
        Cycle();
    Deck.Stabilize(3);
    EXPECT_EQ(Cycle(), 3);
    EXPECT_EQ(Deck.CardStates[3], CardState::InDeckUnstable);
    EXPECT_TRUE(Deck.CardHasFlagsAny(3, CardFlags::Stabilized));
}

TEST_F(BattleDeckTest, ExhaustingTheLastCardToDrawBringsBackTheDiscards) {
    for (int i = 0; i < 3; ++i)
        Cycle();
    // Cards 3, 2 and 1 are discarded and 0 is left to draw. The card made here is a new object
    // with index 0, so the deck must go by the index to exhaust its own.
    Deck.ForceExhaustCard(*Card::Create(State.Cards(), Db.Soldier, {}, 0, One));
    EXPECT_EQ(Cycle(), 3);
}

TEST_F(BattleDeckTest, EqualCardsAreToldApartAndADiscardGoesToTheBottom) {
    const CardPtr first = Deck.Draw().Card;
    const CardPtr second = Deck.Draw().Card;
    Deck.CanDiscardThisTurn = true;

    EXPECT_EQ(Deck.DiscardCardFromHand(*second), 1);
    EXPECT_EQ(Deck.DiscardCardFromHand(*second), BattleDeck::NoSlot);
    EXPECT_EQ(Deck.Hand[0], first);
    // The hand took 3 and 2 and left 0, 1. Card 2 goes in at the front, the end that is drawn
    // last.
    EXPECT_THAT(Deck.DrawOrder, ElementsAre(2, 0, 1));
    EXPECT_FALSE(Deck.CanDiscardThisTurn);
}

TEST_F(BattleDeckTest, AMulliganDrawsBeforeItShufflesBack) {
    Deck.Draw();
    Deck.Draw();
    // The third flag stands for an empty slot and changes nothing. Cards 1 and 0 are drawn before
    // 3 and 2 go back, so a swapped card cannot return at once.
    Deck.Mulligan(std::array{true, true, true, false}, State.Rand);
    EXPECT_EQ(Deck.Hand[0]->IdxInDeck, 1);
    EXPECT_EQ(Deck.Hand[1]->IdxInDeck, 0);
    EXPECT_THAT(Deck.DrawOrder, testing::UnorderedElementsAre(2, 3));
    EXPECT_EQ(Deck.CardStates[3], CardState::InDeck);
}

TEST_F(BattleDeckTest, AMulliganKeepsWhatCannotBeSwapped) {
    Deck.Draw();
    const CardPtr stranger = GiveCard(One, Db.Archer);
    Deck.Mulligan(std::array{false, true}, State.Rand);
    EXPECT_EQ(Deck.Hand[1], stranger) << "A card from outside the deck has no place in it to go back to";
    EXPECT_EQ(Deck.DrawOrder.size(), 3u);

    while (!Deck.DrawOrder.empty())
        Deck.Draw();
    const auto before = Deck.Hand;
    Deck.Mulligan(std::array{true, true, true, true, true}, State.Rand);
    EXPECT_EQ(Deck.Hand, before) << "Nothing is left to draw in place of the deck's cards";
}

TEST_F(BattleDeckTest, DrawingStopsAtSevenCardsAndTheHandAtEight) {
    GiveDeck(One, std::vector<CardId>(12, Db.Soldier));
    while (Deck.CanDraw())
        Deck.Draw();
    // CanDraw turns false with five cards still in the deck, while a card given from outside may
    // still take the eighth slot, index 7.
    EXPECT_EQ(Deck.CardsOnHand(), 7);
    EXPECT_EQ(Deck.FindInHand(*GiveCard(One, Db.Archer)), 7);

    const LogCapture log;
    EXPECT_EQ(Deck.FindInHand(*GiveCard(One, Db.Archer)), BattleDeck::NoSlot);
    Deck.DiscardCard(*Deck.Hand[0]);
    EXPECT_EQ(Deck.CardStates[11], CardState::InHand);
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(BattleDeckTest, ExhaustedCardsAndInADuelAllUnitsStayOut) {
    Inventory inventory = Db.MakeInventory({Db.Soldier, SpellCardId(0), SpellCardId(0)});
    inventory.ExhaustedStart = 2;
    inventory.CommanderCard = Db.Archer;

    Deck = BattleDeck::Create(inventory, One, false, State.Cards(), State.DeckRoom);
    EXPECT_THAT(Deck.DrawOrder, ElementsAre(0, 1));
    const CardPtr commander = State.HumanPlayer().CommanderCard();
    EXPECT_EQ(State.HumanPlayer().FindCardInHand(*commander), DeckPosition::Commander);
    Deck.PutCardInPlay(*commander);
    EXPECT_EQ(State.HumanPlayer().FindCardInHand(*commander), BattleDeck::NoSlot);

    DeckRoom room;
    const BattleDeck duel = BattleDeck::Create(inventory, One, true, State.Cards(), room);
    // ExhaustedStart of 2 keeps index 2 out, and the duel also leaves out the unit at index 0.
    EXPECT_THAT(duel.DrawOrder, ElementsAre(1));
    EXPECT_EQ(duel.CommanderCard, nullptr);
    inventory.CommanderModifiers.Fatigue = 3;
    EXPECT_EQ(BattleDeck::Create(inventory, One, false, State.Cards(), room).CommanderCard, nullptr);
}

} // namespace
} // namespace veyrun
