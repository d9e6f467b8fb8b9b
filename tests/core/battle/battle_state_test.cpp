/*
 * Checks that a battle can be copied and played on without the copy and its source changing each
 * other, and covers the rules a battle keeps for counters, mana, the boss and its log. Many of the
 * copying tests take DescribeState of one side, change the other and compare the text again. A
 * copy may be written over a state that an earlier copy left behind, so the ScratchCopy tests look
 * for leftovers of the dropped one. The last tests write a battle descriptor as log text and read
 * it back from its lines.
 */
#include "core/battle/battle_state.h"

#include "base/strings.h"
#include "support/base/log_capture.h"
#include "support/core/battle_audit.h"
#include "support/core/test_battle.h"

#include <gmock/gmock.h>

#include <functional>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace veyrun {
namespace {

using BattleStateTest = BattleTest;

TEST_F(BattleStateTest, PlayingOnInACopyLeavesItsSourceAloneAndGoesTheSameWay) {
    const Pawn& hero = PlaceHero(One, {2, 3}, Dir3);
    const Pawn& enemy = Place(Db.Archer, Two, {3, 3}, Dir6);
    Place(Db.Dummy, Two, {6, 0});
    const SpellCardId chaos = Db.AddSpell("chaos", "damage(random(pawns(board, any), 1), 1); shape(target, ally);");
    const CardPtr card = GiveDeck(One, {Db.Soldier, chaos}).Draw().Card;
    State.GameStateManager.AddRule(Db.AddRule("fog"));
    // The pawns are looked up by handle in the state passed in. `hero` and `enemy` refer to pawns
    // of State, so using them directly would play on the source even when a copy is given.
    const auto play = [&](BattleState& state) {
        state.Actions().Attack(*hero.Handle.Get(state), *enemy.Handle.Get(state));
        state.Actions().AttackCard(card, {1, 3});
        state.HumanPlayer().Deck.EditUpgrades(0).Attack += 1;
        state.GameStateManager.RemoveRule(state.GameStateManager.EnvironmentalRules[0]);
        state.Actions().EndTurn();
    };
    const std::string before = DescribeState(State);

    const auto copy = State.Copy();
    play(*copy);
    EXPECT_EQ(DescribeState(State), before);
    // EditUpgrades on the copy must work on upgrades of its own, or the added attack would show up
    // here.
    EXPECT_EQ(State.HumanPlayer().Deck.GetUpgrades(0).Attack, 0);

    // The same moves now run on the source. The spell hits a random pawn, so both sides end up
    // alike only if the copy also took over the state of the random numbers.
    play(State);
    EXPECT_NE(DescribeState(State), before);
    EXPECT_EQ(DescribeState(*copy), DescribeState(State));
}

TEST_F(BattleStateTest, EveryHandleThatACopyHoldsFindsThePawnOfTheCopy) {
    const Pawn& hero = PlaceHero(One, {0, 3});
    Pawn& body = Place(Db.Dummy, Two, {3, 3});
    Pawn& limb = Place(Db.Dummy, Two, {4, 3});
    limb.Parent = body.Handle;
    State.PawnsManager.PhaseInQueue.push_back({.Pawn = hero.Handle});
    State.PawnsManager.EntombedPawns.push_back({body.Handle, hero.Handle});
    State.CreateBossContextIfMissing().RegisterBossPart(State, body, 0);
    State.TryGetBossContext()->PushedThisAction = true;

    const auto copy = State.Copy();
    const PawnsManager& pawns = copy->PawnsManager;
    // One handle from each place that stores them: both players, the pawn list, the phase-in
    // queue, both ends of an entombed pair and a pawn's parent. A new place that holds pawns
    // belongs in this list too.
    for (const PawnHandle handle : {copy->HumanPlayer().HeroHandle, copy->EnemyPlayer().Pawns[0], pawns.PawnHandles[0],
                                    pawns.PhaseInQueue[0].Pawn, pawns.EntombedPawns[0].Replacement,
                                    pawns.EntombedPawns[0].Entombed, *pawns.GetPawn({4, 3})->Parent}) {
        const Pawn* pawn = handle.Get(*copy);
        ASSERT_NE(pawn, nullptr);
        EXPECT_NE(pawn, handle.Get(State));
        // A pawn knows its battle, so copying has to point it at the copy; otherwise it would go
        // on acting on the source.
        EXPECT_EQ(&pawn->Battle(), copy.get());
        EXPECT_EQ(pawn->Handle, handle);
    }
    // The flag was set on the source and belongs to the action under way there, so the copy starts
    // with it cleared.
    EXPECT_FALSE(copy->TryGetBossContext()->PushedThisAction);

    // The copy's boss has lost its only part, whatever the source's has.
    body.Handle.Get(*copy)->ReportedDead = true;
    CommandContext ctx;
    // Only the copy's body is marked dead. The boss context reaches Stunned only if it looks its
    // part up in the state it is given.
    copy->TryGetBossContext()->OnP1PartDeath(*copy, 0, ctx);
    EXPECT_EQ(copy->TryGetBossContext()->State, BossContext::IdleState::Stunned);
}

TEST_F(BattleStateTest, ACopyLeavesOutIdentityPredictionAndScore) {
    State.AIScoreTracker.CardPlayedScore = 5;
    const auto prediction = State.CopyForPrediction();
    EXPECT_NE(prediction->BattleStateId, State.BattleStateId);
    EXPECT_EQ(prediction->AIScoreTracker.CardPlayedScore, 0);
    EXPECT_NE(prediction->PredictionLog, nullptr);
    // The prediction log stays with the state it was made for: an ordinary copy of a prediction
    // starts without one.
    EXPECT_EQ(prediction->Copy()->PredictionLog, nullptr);
}

TEST_F(BattleStateTest, ARemovedPawnStopsResolvingButStaysReadable) {
    const Pawn& victim = Place(Db.Soldier, Two, {3, 3});
    const auto earlier = State.Copy();
    Cast("damage(target, 9);", {3, 3});
    // A hundred additions would reuse or move the victim's storage if removal gave it up, and
    // `victim` is a plain reference that is read again below.
    for (int i = 0; i < 100; ++i)
        State.AddPawn(Pawn(Two));

    EXPECT_EQ(victim.Handle.Get(State), nullptr);
    EXPECT_TRUE(victim.ReportedDead);
    EXPECT_NE(victim.Handle.Get(*earlier), nullptr);
    EXPECT_EQ(victim.Handle.Get(*State.Copy()), nullptr);
    // Ids start at 1 and are not handed out again: the victim had 1, the hundred new pawns took 2
    // to 101, and 102 is next. The earlier copy still counts from 2.
    EXPECT_EQ(State.NextPawnId(), 102);
    EXPECT_EQ(earlier->NextPawnId(), 2);
    EXPECT_EQ(PawnHandle::Null().Get(State), nullptr);
    EXPECT_EQ((PawnHandle{-1}.Get(State)), nullptr);
}

TEST_F(BattleStateTest, ACopyTakesOverEveryPawnHoweverManyAndWhereverTheyLie) {
    const auto add = [](BattleState& state, int count) {
        for (int i = 0; i < count; ++i) {
            Pawn& pawn = state.AddPawn(Pawn(Two));
            // Health is set to the id, so that a pawn found under the wrong id after copying gives
            // itself away.
            pawn.Health = pawn.Handle.Id;
        }
    };
    // More than a copy has room for inside itself, with gaps where pawns were removed.
    add(State, 40);
    for (const int id : {1, 7, 8, 40})
        State.RemovePawn({id});
    const auto first = State.Copy();
    // A copy's own pawns lie in one block; those added to it since lie apart.
    add(*first, 3);
    // Pawn 20 goes from the first copy only. Its later copies must miss it, while State still has
    // it at the end.
    first->RemovePawn({20});
    const auto second = first->Copy();
    // A copy that has removed none of its pawns hands them on as it holds them.
    const auto third = second->Copy();

    // State gave out ids 1 to 40 and the first copy 41 to 43. Removing 40, the last one, did not
    // free its number.
    EXPECT_EQ(third->NextPawnId(), 44);
    for (int id = 0; id < third->NextPawnId(); ++id) {
        SCOPED_TRACE(id);
        const Pawn* source = first->FindPawn(id);
        for (const BattleState* copy : {second.get(), third.get()}) {
            const Pawn* pawn = copy->FindPawn(id);
            ASSERT_EQ(pawn != nullptr, source != nullptr);
            if (!pawn) continue;
            EXPECT_NE(pawn, source);
            EXPECT_EQ(pawn->Health, id);
            EXPECT_EQ(pawn->Handle, (PawnHandle{id}));
            EXPECT_EQ(&pawn->Battle(), copy);
        }
    }
    EXPECT_EQ(State.FindPawn(20)->Health, 20);
}

TEST_F(BattleStateTest, ACopyKeepsTheGapsOfAFewRemovedPawnsAndClosesUpMore) {
    const auto add = [](BattleState& state, int count) {
        for (int i = 0; i < count; ++i) {
            Pawn& pawn = state.AddPawn(Pawn(Two));
            pawn.Health = pawn.Handle.Id;
        }
    };
    add(State, 12);
    const auto first = State.Copy();
    first->RemovePawn({2});
    first->RemovePawn({5});
    // Two gaps, which the next copy keeps; the pawns added to it come after them.
    const auto second = first->Copy();
    add(*second, 2);
    for (const int id : {1, 3, 4, 7, 9, 10, 11})
        second->RemovePawn({id});
    // Nine gaps, more than a copy keeps, which the next copy closes up.
    const auto third = second->Copy();
    const auto fourth = third->Copy();

    // Of 14 pawns, 2 and 5 fell in the first copy and seven more in the second, which leaves five.
    // The loop also tries 0 and 15, ids that no pawn has.
    const std::set<int> living{6, 8, 12, 13, 14};
    const BattleState* previous = first.get();
    for (const BattleState* copy : {second.get(), third.get(), fourth.get()}) {
        for (int id = 0; id < 16; ++id) {
            SCOPED_TRACE(id);
            const Pawn* pawn = copy->FindPawn(id);
            ASSERT_EQ(pawn != nullptr, living.contains(id));
            if (!pawn) continue;
            // Even a copy that keeps the gaps must hold pawns of its own and not those of the
            // state before it.
            EXPECT_NE(pawn, previous->FindPawn(id));
            EXPECT_EQ(pawn->Health, id);
            EXPECT_EQ(&pawn->Battle(), copy);
        }
        previous = copy;
    }
    // The additions and removals in the second copy must not reach back to the first, which misses
    // just the two pawns it removed itself.
    for (int id = 1; id <= 12; ++id)
        EXPECT_EQ(first->FindPawn(id) != nullptr, id != 2 && id != 5);
}

TEST_F(BattleStateTest, ACopyWrittenOverADroppedOneKeepsNothingOfIt) {
    PlaceHero(One, {0, 3});
    // Taken while the battle holds just the hero, so everything added to State from here on is
    // foreign to `lean`.
    const auto lean = State.Copy();
    const std::string leanBefore = DescribeState(*lean);

    // A copy with more of everything than `lean`, and with what a copy starts without, dropped before the next.
    Pawn& body = Place(Db.Dummy, Two, {3, 3});
    State.CreateBossContextIfMissing().RegisterBossPart(State, body, 0);
    for (int i = 0; i < 40; ++i)
        State.AddPawn(Pawn(Two));
    int richId = 0;
    {
        const auto rich = State.CopyForPrediction();
        rich->AIScoreTracker.CardPlayedScore = 3;
        rich->CommandQueue.ResolveBuffsAtTheEnd = true;
        // This step is pushed but not run. If it survived in the reused state, Execute would run
        // it below and set GameFinished.
        rich->CommandQueue.Push(Step([](BattleState& state, CommandContext&) { state.GameFinished = true; }));
        richId = rich->BattleStateId;
    }

    // The first round can land on what `rich` left, the second on what the first round left after
    // ending its turn.
    for (int round = 0; round < 2; ++round) {
        const BattleState::ScratchCopy copy(*lean);
        // The id has to be new even where the memory is not, or something that remembers a state
        // by its id would take this one for the dropped one.
        EXPECT_NE(copy->BattleStateId, richId);
        EXPECT_NE(copy->BattleStateId, lean->BattleStateId);
        EXPECT_FALSE(copy->HasBoss());
        EXPECT_EQ(copy->PredictionLog, nullptr);
        EXPECT_EQ(copy->AIScoreTracker.CardPlayedScore, 0);
        EXPECT_FALSE(copy->CommandQueue.ResolveBuffsAtTheEnd);
        EXPECT_THAT(copy->CommandQueue.Execute(*copy), testing::IsEmpty());
        EXPECT_EQ(copy->NextPawnId(), lean->NextPawnId());
        // `lean` knows pawn 1 only, so a pawn found under 3 could only be one of those that `rich`
        // had.
        EXPECT_EQ(copy->FindPawn(3), nullptr);
        EXPECT_EQ(&copy->HumanPlayer().Hero()->Battle(), &*copy);
        EXPECT_EQ(DescribeState(*copy), leanBefore);
        // What this one does is gone from the next one written over it.
        copy->Actions().EndTurn();
    }
    EXPECT_EQ(DescribeState(*lean), leanBefore);
}

// A copy written over the one that a copy of the same source left finds the pawns as the source holds them now,
// whatever either of them did in between.
TEST_F(BattleStateTest, ACopyOverAnEarlierCopyOfItsSourceFindsThePawnsAsTheSourceHasThem) {
    for (int x = 0; x < 4; ++x)
        Place(Db.Soldier, Two, {x, 2});
    // Compares a fresh copy with State pawn by pawn and then changes the copy before dropping it,
    // so the next call starts from an object that no longer matches its source.
    const auto copyAndCompare = [&](std::string_view after) {
        SCOPED_TRACE(after);
        const BattleState::ScratchCopy copy(State);
        ASSERT_EQ(copy->NextPawnId(), State.NextPawnId());
        for (int id = 0; id < State.NextPawnId(); ++id) {
            const Pawn* source = State.FindPawn(id);
            Pawn* pawn = copy->FindPawn(id);
            ASSERT_EQ(pawn != nullptr, source != nullptr) << id;
            if (!pawn) continue;
            EXPECT_NE(pawn, source);
            EXPECT_EQ(pawn->Handle.Id, id);
            EXPECT_EQ(&pawn->Battle(), &*copy);
            EXPECT_EQ(&source->Battle(), &State);
        }
        // Pawn 1 is gone from this copy and a new one has taken the next id. The next copy must
        // have pawn 1 back and must not know the added one.
        copy->RemovePawn({1});
        copy->AddPawn(Pawn(One));
    };
    copyAndCompare("the first copy");
    copyAndCompare("a copy whose pawns changed");
    State.RemovePawn({2});
    copyAndCompare("a removal from the source");
    // This pawn gets id 5, the same one that the dropped copies gave to their own additions, so a
    // leftover under that id could be mistaken for it.
    State.AddPawn(Pawn(One));
    copyAndCompare("an addition to the source");
}

// Two imprints of one state object are equal only where it holds the same battle, whatever a removed pawn was left as.
TEST_F(BattleStateTest, AnImprintTellsTheSameBattleInOneStateObjectFromAnyOther) {
    Place(Db.Soldier, Two, {3, 3}, Dir4);
    Place(Db.Soldier, One, {3, 4});
    // The facing is set just before the pawn is removed, so two battles can differ in nothing but
    // what the removed pawn was left as.
    const auto fall = [](BattleState& state, Direction facing) {
        state.FindPawn(1)->Direction = facing;
        state.RemovePawn({1});
    };
    std::vector<std::byte> imprint;
    {
        const BattleState::ScratchCopy copy(State);
        fall(*copy, Dir2);
        // An imprint can be refused, as it is for a battle with a boss below, so the result has to
        // be checked before the bytes are used.
        ASSERT_TRUE(copy->Imprint(imprint));
    }
    const struct {
        std::string_view Change;
        std::function<void(BattleState&)> Play;
        // Whether the battle counts as the same one after Play. The imprint was taken with pawn 1
        // fallen, facing Dir2, and pawn 2 unhurt.
        bool Matches;
    } cases[] = {
        {"the fallen pawn faced another way", [&](BattleState& state) { fall(state, Dir5); }, true},
        {"a living pawn lost health",
         [&](BattleState& state) {
             fall(state, Dir2);
             --state.FindPawn(2)->Health;
         },
         false},
        {"the other pawn fell", [](BattleState& state) { state.RemovePawn({2}); }, false},
        {"a number was drawn",
         [&](BattleState& state) {
             fall(state, Dir2);
             // No pawn changes here, but the next random number will be another one, so the battle
             // would go on differently.
             state.RandInt(0, 10);
         },
         false},
        {"a card played earned a reward",
         [&](BattleState& state) {
             fall(state, Dir2);
             state.AIScoreTracker.CardPlayedScore = 1;
         },
         false},
    };
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers give every copy a state object of its own, which an imprint of another never matches.
    constexpr bool sameStateObject = false;
#else
    constexpr bool sameStateObject = true;
#endif
    for (const auto& [change, play, matches] : cases) {
        // The copy of the round before is dropped by now, so this one lands on the state object
        // that the imprint was taken from. Holding two copies at once would break that.
        const BattleState::ScratchCopy copy(State);
        play(*copy);
        EXPECT_EQ(copy->MatchesImprint(imprint), matches && sameStateObject) << change;
    }
    // State itself is changed only after the loop, since the cases are all copied from it with
    // both pawns standing. The battle is now the one imprinted, but in a different object.
    fall(State, Dir2);
    EXPECT_FALSE(State.MatchesImprint(imprint)) << "another state object";

    State.CreateBossContextIfMissing();
    const BattleState::ScratchCopy withBoss(State);
    // With a boss, both calls answer false: there is nothing to compare with and nothing is taken.
    EXPECT_FALSE(withBoss->MatchesImprint(imprint));
    EXPECT_FALSE(withBoss->Imprint(imprint));
}

TEST_F(BattleStateTest, ListsPastTheirRoomAndDecksWithUpgradesOfTheirOwnAreCopiedApart) {
    // Copied once while every list lies in its room, then grown past it.
    static_cast<void>(State.Copy());
    // Sixty counters and twenty effects no longer fit in the room inside the state, so these lists
    // move to blocks that a copy must not share.
    State.AchievementCounters.resize(60, 4);
    State.DelayedEffectManager.Effects.resize(20, {.RoundsLeft = 2});
    GiveDeck(One, {Db.Soldier, Db.Archer});
    State.HumanPlayer().Deck.EditUpgrades(1).Attack = 3;
    const std::string before = DescribeState(State);

    for (int round = 0; round < 2; ++round) {
        // The second round writes over the state that the first dropped, blocks and shares and all.
        const BattleState::ScratchCopy copy(State);
        EXPECT_EQ(DescribeState(*copy), before);
        EXPECT_EQ(copy->AchievementCounters, State.AchievementCounters);
        EXPECT_EQ(copy->DelayedEffectManager.Effects, State.DelayedEffectManager.Effects);
        copy->AchievementCounters[59] = 1;
        copy->DelayedEffectManager.Effects.clear();
        // The source's upgrades for this card stay at 3, as checked after the loop: an edit on the
        // copy must first part the two decks.
        copy->HumanPlayer().Deck.EditUpgrades(1).Attack = 5;
    }
    EXPECT_EQ(State.AchievementCounters[59], 4);
    EXPECT_THAT(State.DelayedEffectManager.Effects, testing::SizeIs(20));
    EXPECT_EQ(State.HumanPlayer().Deck.GetUpgrades(1).Attack, 3);

    // A list that is short again fits in the copy's room, and so do the copies of that copy.
    State.AchievementCounters.resize(2);
    const auto copy = State.Copy();
    const auto next = copy->Copy();
    // Where a copied list lies follows from its length at the time of copying. Two counters fit in
    // the room although the source once had sixty; the twenty effects still do not.
    EXPECT_TRUE(copy->AchievementCounters.InRoom());
    EXPECT_FALSE(copy->DelayedEffectManager.Effects.InRoom());
    EXPECT_EQ(next->AchievementCounters, State.AchievementCounters);
    EXPECT_EQ(DescribeState(*next), DescribeState(State));
}

TEST_F(BattleStateTest, DecksInTheStatesRoomAndPastItAreCopiedApart) {
    // The player's deck takes most of the room, so the enemy's keeps its lists in blocks.
    GiveDeck(One, std::vector<CardId>(110, Db.Soldier));
    GiveDeck(Two, std::vector<CardId>(30, Db.Archer));
    EXPECT_TRUE(State.HumanPlayer().Deck.DrawOrder.InRoom());
    EXPECT_FALSE(State.EnemyPlayer().Deck.DrawOrder.InRoom());
    const std::string before = DescribeState(State);

    for (int round = 0; round < 2; ++round) {
        // The second round writes over the state that the first dropped.
        const BattleState::ScratchCopy copy(State);
        EXPECT_EQ(DescribeState(*copy), before);
        for (const PlayerId side : {One, Two}) {
            BattleDeck& deck = copy->GetPlayer(side).Deck;
            // Draws, pushes and writes in place touch the draw order, the discard pile and the
            // card states, once for a deck in the room and once for one in blocks.
            deck.Draw();
            deck.DiscardPile.push_back(deck.DrawOrder.back());
            deck.CardStates[0] = CardState::Exhausted;
        }
    }
    EXPECT_EQ(DescribeState(State), before);

    // The other way round: now the source changes, and the copy taken before must still read as it
    // did.
    const auto copy = State.Copy();
    State.EnemyPlayer().Deck.Draw();
    State.HumanPlayer().Deck.DrawOrder.clear();
    EXPECT_EQ(DescribeState(*copy), before);
}

TEST_F(BattleStateTest, ADeckWithListsPastItsRoomGivenAfterACopyIsCopiedApart) {
    // Made in the state's room, which holds only the first two lists of so many cards; the other two take blocks
    // before the state is copied, and the deck reaches the state after it.
    BattleDeck deck = BattleDeck::Create(Db.MakeInventory(std::vector<CardId>(300, Db.Archer)), Two, false,
                                         State.Cards(), State.DeckRoom);
    ASSERT_FALSE(deck.DrawOrder.InRoom());
    State.Copy();
    // Moving the deck in hands State lists that it did not hold when it was last copied, so
    // whatever a copy learned about the state's blocks before is out of date.
    State.EnemyPlayer().Deck = std::move(deck);
    const std::string before = DescribeState(State);

    const auto copy = State.Copy();
    EXPECT_EQ(DescribeState(*copy), before);
    // One write in place and one that adds to a list, since blocks shared by mistake might show
    // only one of the two.
    copy->EnemyPlayer().Deck.DrawOrder.front() = -1;
    copy->EnemyPlayer().Deck.DiscardPile.push_back(0);
    EXPECT_EQ(DescribeState(State), before);
}

TEST_F(BattleStateTest, CopiesShareTheirCardsAndACardMadeOnOneOutlivesIt) {
    GiveDeck(One, {Db.Soldier, Db.Archer});
    const CardPtr held = State.HumanPlayer().Deck.Draw().Card;
    CardPtr drawn;
    {
        const auto copy = State.Copy();
        EXPECT_EQ(copy->HumanPlayer().Hand()[0], held);
        // The soldier is drawn on the copy, which is dropped at the end of this block. The pointer
        // stays good because the copies keep their cards in storage shared with State.
        drawn = copy->HumanPlayer().Deck.Draw().Card;
    }
    EXPECT_EQ(State.HumanPlayer().FindCardInHand(*drawn), BattleDeck::NoSlot);
    EXPECT_EQ(drawn->Id, CardId(Db.Soldier));
    EXPECT_EQ(drawn->IdxInDeck, 0);

    // The enemy's thread makes cards on its copies while the screen makes them on its own.
    const std::size_t before = State.Cards().Count();
    // The thread gets its own copy of this lambda but the same battle inside it, so both threads
    // add to one card storage at the same time.
    const auto makeCards = [copy = State.Copy()] {
        for (int i = 0; i < 500; ++i)
            Card::Create(copy->Cards(), copy->HumanPlayer().Deck.AllCards[0], {}, DeckPosition::Temporary, Two);
    };
    std::jthread worker(makeCards);
    makeCards();
    // The count is read only after both sides are done. Twice 500 cards must all be there; fewer
    // would mean that one thread's card overwrote the other's.
    worker.join();
    EXPECT_EQ(State.Cards().Count(), before + 1000);
}

TEST_F(BattleStateTest, ACopyTakesTheHistoryAsItStandsAndGoesOnWithItsOwn) {
    GiveDeck(One, {Db.Soldier, Db.Archer, Db.Soldier});
    BattleDeck& deck = State.HumanPlayer().Deck;
    const CardPtr first = deck.Draw().Card;
    const CardPtr second = deck.Draw().Card;
    const CardPtr third = deck.Draw().Card;
    State.CardHistory.push_back(first);
    const auto copy = State.Copy();
    // Both sides now add a second entry after the one they have in common, so neither may write
    // into a list that the other still reads.
    copy->CardHistory.push_back(second);
    State.CardHistory.push_back(third);
    State.CardHistory.push_back(second);

    EXPECT_EQ(copy->CardHistory.Latest(5), (std::vector{first, second}));
    EXPECT_EQ(State.CardHistory.size(), 3u);
    // Latest gives the newest entries with the oldest of them first, and all there are when asked
    // for more, as with five of the copy's two.
    EXPECT_EQ(State.CardHistory.Latest(2), (std::vector{third, second}));
}

TEST_F(BattleStateTest, OnlyTheDisplayedStateWritesTheMoveLogAndOneErrorGetsIn) {
    // The move log is static and outlives the test before, so it has to be emptied first.
    BattleState::DEBUG_MoveLog.Reset();
    Display();
    std::jthread worker([copy = State.Copy()] {
        copy->AddLog("from a copy");
        // A hundred tries from the other thread leave a single entry. The line added through the
        // copy's AddLog must not appear at all, as the copy is not on display.
        for (int i = 0; i < 100 && BattleState::AnyDisplayed(); ++i)
            BattleState::DEBUG_MoveLog.AddFirstError("error");
    });
    State.AddLog("move");
    worker.join();

    // The two threads may write in either order, hence no check of the order, and the worker is
    // joined before the entries are read.
    EXPECT_THAT(BattleState::DEBUG_MoveLog.Entries(), testing::UnorderedElementsAre("move", "error"));
    EXPECT_THAT(State.DEBUG_LogToString(), testing::HasSubstr("End Player Deck\nMoveLog:\n"));
}

TEST_F(BattleStateTest, AnAchievementCounterUnlocksFromItsGoalOnAndResetsOnItsOccasion) {
    using Reset = AchievementCounter::ResetType;
    AchievementsData& achievements = Db.Data().Achievements;
    const AchievementId feat = achievements.Add({.StringId = "feat", .CompletedWithCounters = true});
    achievements.Counters.push_back({"tally", Reset::StartTurn, 3, feat});
    // Index 1, because the list already holds a counter at 0 before this one is pushed.
    const AchievementCounterId tally(1);

    EXPECT_EQ(State.IncreaseAchievementCounter(tally, 2), nullptr);
    // Ending an action must leave a per-turn counter alone: the tally keeps its 2, and the next 1
    // brings it to the goal of 3.
    State.ClearAchievementCountersWithReset(Reset::EndAction);
    EXPECT_NE(State.IncreaseAchievementCounter(tally, 1), nullptr);
    // Going past the goal, to 4, still answers with the achievement, so a caller has to cope with
    // getting it more than once.
    EXPECT_NE(State.IncreaseAchievementCounter(tally, 1), nullptr);
    State.ClearAchievementCountersWithReset(Reset::StartTurn);
    EXPECT_EQ(State.AchievementCounters[tally.Idx], 0);
}

TEST_F(BattleStateTest, AnAchievementCounterPushedPastItsRangeWraps) {
    // A content script may add the largest amount it can name again and again.
    AchievementsData& achievements = Db.Data().Achievements;
    const AchievementId feat = achievements.Add({.StringId = "feat", .CompletedWithCounters = true});
    achievements.Counters.push_back({"tally", AchievementCounter::ResetType::StartTurn, 10, feat});
    const AchievementCounterId tally(1);
    State.SetAchievementCounters(std::vector{0, std::numeric_limits<int>::min() + 5});

    // As the objectives' counters do, the tally wraps round, here to the top, past its goal.
    EXPECT_NE(State.IncreaseAchievementCounter(tally, -10), nullptr);
    // Five above the minimum, less ten, is five below it. The first step below gives the maximum
    // and four more give the maximum less 4, well past the goal of 10.
    EXPECT_EQ(State.AchievementCounters[tally.Idx], std::numeric_limits<int>::max() - 4);
}

TEST_F(BattleStateTest, AchievementCountersGivenAtSetUpResetOnTheirOccasion) {
    using Reset = AchievementCounter::ResetType;
    AchievementsData& achievements = Db.Data().Achievements;
    const AchievementId feat = achievements.Add({.StringId = "feat"});
    achievements.Counters.push_back({"per_action", Reset::EndAction, 9, feat});
    achievements.Counters.push_back({"per_turn", Reset::StartTurn, 9, feat});
    State.SetAchievementCounters(std::vector{0, 2, 3});

    // Nothing was counted through IncreaseAchievementCounter yet, so SetAchievementCounters itself
    // must note which counters are due to be cleared.
    State.ClearAchievementCountersWithReset(Reset::EndAction);
    EXPECT_THAT(State.AchievementCounters, testing::ElementsAre(0, 0, 3));
    State.ClearAchievementCountersWithReset(Reset::StartTurn);
    EXPECT_THAT(State.AchievementCounters, testing::ElementsAre(0, 0, 0));

    // Counted again, a counter cleared before is cleared again, in a copy as well.
    EXPECT_EQ(State.IncreaseAchievementCounter(AchievementCounterId(1), 4), nullptr);
    const auto copy = State.Copy();
    // What is due for clearing has to travel with the copy, and clearing it there must leave the
    // source's 4 in place.
    copy->ClearAchievementCountersWithReset(Reset::EndAction);
    EXPECT_EQ(copy->AchievementCounters[1], 0);
    EXPECT_EQ(State.AchievementCounters[1], 4);
}

// The end of an action marks its counters one by one, and past the 15th all of them at once.
TEST_F(BattleStateTest, TheEndOfAnActionClearsItsCountersWhereverTheyStand) {
    using Reset = AchievementCounter::ResetType;
    AchievementsData& achievements = Db.Data().Achievements;
    const AchievementId feat = achievements.Add({.StringId = "feat"});
    constexpr std::size_t count = 70;
    while (achievements.Counters.size() < count) {
        const std::size_t idx = achievements.Counters.size();
        // Odd indexes reset at the end of an action and even ones at the start of a turn, so
        // neighbours show whether a clear hits the wrong one. The goal of 99 is out of reach here.
        achievements.Counters.push_back(
            {"counter" + std::to_string(idx), idx % 2 ? Reset::EndAction : Reset::StartTurn, 99, feat});
    }
    std::vector<int> expected(count, 0);
    State.SetAchievementCounters(expected);
    // The rounds cover low indexes alone, low and high together, a high one that does not reset,
    // and a low one again after all were marked. Counters 4, 14 and 64 must end at 1.
    const std::vector<std::vector<int>> rounds = {{3, 4}, {3, 14, 15, 69}, {5, 64}, {1}};
    for (const std::vector<int>& counted : rounds) {
        for (const int idx : counted) {
            EXPECT_EQ(State.IncreaseAchievementCounter(AchievementCounterId(idx), 1), nullptr);
            ++expected[static_cast<std::size_t>(idx)];
        }
        State.ClearAchievementCountersWithReset(Reset::EndAction);
        for (std::size_t idx = 1; idx < count; idx += 2)
            expected[idx] = 0;
        EXPECT_THAT(State.AchievementCounters, testing::ElementsAreArray(expected));
    }
}

TEST_F(BattleStateTest, OnlyChangeManaGoesBeyondTheSlots) {
    Player& player = State.HumanPlayer();
    player.ManaSlots = 5;
    player.Mana = 4;
    player.RegainMana(3);
    // Regaining stops at the slots: 4 and 3 would be 7, but there are 5.
    EXPECT_EQ(player.Mana, 5);
    player.ChangeMana(3);
    // ChangeMana may pass the 5 slots but not 7, so 5 and 3 do not give 8. Downwards it stops at
    // 0.
    EXPECT_EQ(player.Mana, 7);
    player.ChangeMana(-9);
    EXPECT_EQ(player.Mana, 0);
    player.UnlockManaSlots(4);
    // Slots have the same limit: 5 and 4 more would be 9.
    EXPECT_EQ(player.ManaSlots, 7);
}

TEST_F(BattleStateTest, TheBossHoldsBackManaAndDeckUntilItsSecondPhase) {
    using enum BossContext::IdleState;
    Db.Data().References.ShamaPhase2 = Db.Data().References.ShamaPhase2Proxy = Db.Dummy;
    Level->EnemyDeck = State.EnemyDeck = {EnemyDeck::Kind::OneCard, Db.Soldier};
    const KeywordId rage = Db.AddKeyword("rage", {{ScriptTrigger::Kind::Empower, "add_stacks(self, str, 2);"}});
    const PawnCardId part = Db.AddUnit("part", 0, 3, {.Keywords = {rage}});
    Pawn& left = Place(part, Two, {4, 0});
    BossContext& boss = State.CreateBossContextIfMissing();
    boss.RegisterBossPart(State, Place(part, Two, {5, 0}), 0);
    // The pawn on {5, 0} is part 0 and `left` is part 1. Creating the context has already taken
    // the enemy's mana slots and deck away, as the next two checks show.
    boss.RegisterBossPart(State, left, 1);
    EXPECT_EQ(State.EnemyPlayer().ManaSlots, 0);
    EXPECT_EQ(State.EnemyDeck.Type, EnemyDeck::Kind::None);
    const auto breakPart = [&](int idx) {
        // Three damage uses up a part's health. The death is then reported to the boss by hand, in
        // a step of its own that supplies the command context.
        Cast("damage(target, 3);", boss.GetBossPartPositions()[idx]);
        RunStep([&](BattleState& state, CommandContext& ctx) { boss.OnP1PartDeath(state, idx, ctx); });
    };

    breakPart(0);
    EXPECT_EQ(boss.State, P1RightBroken);
    // Losing one part empowers the other, whose keyword answers with two stacks of strength. The
    // broken part still blocks its field.
    EXPECT_EQ(left.ModifierStacks.Strength, 2);
    EXPECT_FALSE(State.BoardManager.IsWalkable(HexCoords{5, 0}));
    breakPart(1);
    EXPECT_EQ(boss.State, Stunned);

    // Previewing the second phase must not start it for the real battle.
    const auto preview = State.CopyForPrediction();
    // The step acts on the state it is passed and not on `boss`, which belongs to the real battle.
    // Two ends of turn lead from Stunned to the second phase and leave a single immediate command
    // between them.
    preview->CommandQueue.Push(Step([](BattleState& state, CommandContext& ctx) {
        state.TryGetBossContext()->OnEndTurn(ctx);
        state.TryGetBossContext()->OnEndTurn(ctx);
        EXPECT_EQ(ctx.ImmediateCommands.size(), 1u);
    }));
    preview->CommandQueue.Execute(*preview);
    EXPECT_EQ(preview->TryGetBossContext()->State, P2);
    EXPECT_EQ(preview->EnemyDeck.Type, EnemyDeck::Kind::OneCard);
    EXPECT_EQ(preview->EnemyPlayer().MaxManaSlots, 7);
    EXPECT_EQ(State.EnemyDeck.Type, EnemyDeck::Kind::None);
}

TEST_F(BattleStateTest, AScriptThatNamesAThirdBossPartIsReportedAndIgnored) {
    const Pawn& pawn = Place(Db.Dummy, Two, {3, 3});
    const LogCapture log;
    // Parts have index 0 or 1. One call goes just past the top and the other just below the
    // bottom, and the errors come in the order of the calls.
    Cast("builtin_boss_shama(target, 2); builtin_boss_shama_death(target, -1);", {3, 3});
    EXPECT_THAT(log.Errors(), testing::ElementsAre("The boss has no body part with index 2",
                                                   "The boss has no body part with index -1"));
    EXPECT_FALSE(pawn.HasFlagAny(PawnFlags::BossPart));
}

class BattleLogHeader : public BattleTest {
protected:
    // Builds a descriptor with something in many of its fields and keeps its log text as lines for
    // the tests to alter. The seed of 4000000000 does not fit in a signed 32-bit number, so it
    // also checks how the seed is read.
    BattleLogHeader() {
        Inventory inventory = Db.MakeInventory({Db.Soldier, Db.Archer});
        inventory.Enhancements = {Db.AddEnhancement("charm")};
        inventory.Upgrades[1].HealthMod = 2;
        Written = BattleDescriptor::Create(inventory, {Talent::MoreShrines}, Db.Skirmish, 4000000000, BattleType::Elite,
                                           Db.Data().Worlds.Add({.StringId = "marsh"}));
        std::string text;
        Written.WriteToLog(text);
        // Blank lines and those starting with # are left out, so the parser gets only the lines
        // that carry data. They are stored as strings of their own because `text` ends with the
        // constructor.
        for (const std::string_view line : Split(text, '\n'))
            if (!line.empty() && !line.starts_with('#')) Lines.emplace_back(line);
    }

    std::optional<BattleDescriptor> Read(const std::vector<std::string>& lines) {
        // Parsing starts at Cursor and moves it on, so it has to go back to the start for a second
        // read.
        Cursor = 0;
        return BattleDescriptor::TryParseFromLog(lines, Cursor);
    }

    BattleDescriptor Written;
    std::vector<std::string> Lines;
    int Cursor = 0;
};

TEST_F(BattleLogHeader, ReadsBackWhatWasWrittenAndWhatOlderVersionsWrote) {
    const auto read = Read(Lines);
    ASSERT_TRUE(read);
    // The parser must use up the whole header, since whoever reads on in the log starts from where
    // it stopped.
    EXPECT_EQ(Cursor, std::ssize(Lines));
    EXPECT_EQ(
        std::tie(read->Seed, read->World, read->LevelData, read->DifficultySettings, read->Enhancements),
        std::tie(Written.Seed, Written.World, Written.LevelData, Written.DifficultySettings, Written.Enhancements));
    EXPECT_EQ(read->Inventory.Upgrades, Written.Inventory.Upgrades);
    // An Elite battle was written, but the type does not come back from the log: the descriptor
    // that was read has Standard.
    EXPECT_EQ(read->Type, BattleType::Standard);

    // A header without a world is still accepted and gives world 0. The block of mods is skipped
    // whatever it holds, and the cursor stops on the line after it.
    std::erase(Lines, "World: marsh");
    Lines.insert(Lines.end(), {"BattleMods Begin", "anything", "BattleMods End", "MoveLog:"});
    const auto older = Read(Lines);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->World, WorldId(0));
    EXPECT_EQ(Lines[Cursor], "MoveLog:");
}

TEST_F(BattleLogHeader, DamageGivesAnErrorAndNoDescriptor) {
    std::vector<std::vector<std::string>> damaged;
    // Cuts the header off after every line, from nothing at all up to one line short of complete.
    for (std::size_t length = 0; length < Lines.size(); ++length)
        damaged.emplace_back(Lines.begin(), Lines.begin() + length);
    // Only a line equal to the whole text on the left is replaced. If the written wording changes,
    // nothing is damaged, the header parses and the test fails, so these texts have to follow it.
    for (const auto& [line, replacement] : {std::pair{"Initial seed: 4000000000", "Initial seed: -1"},
                                            {"Initial seed: 4000000000", "x"},
                                            {"Level: skirmish", "Level: nowhere"},
                                            {"archer", "unicorn"}})
        std::ranges::replace(damaged.emplace_back(Lines), line, replacement);

    for (const std::vector<std::string>& lines : damaged) {
        // Captured anew for each input, so an error logged for one cannot stand in for another
        // that failed silently.
        const LogCapture log;
        EXPECT_FALSE(Read(lines)) << testing::PrintToString(lines);
        EXPECT_FALSE(log.Errors().empty());
    }
}

} // namespace
} // namespace veyrun
