/*
 * Tests what a single pawn does on the board: its stats and stacks, its arcs and line of sight,
 * the lookup of pawns by hex, phasing, damage with its triggers, keywords, embers, guards and the
 * living flame. The tests place pawns through the BattleTest fixture, then act by script, by
 * command or by a direct call, and compare health, stacks and lists with worked numbers. Lookup by
 * hex depends on the order in which pawns are listed, which is the order of placing at first, so
 * the order of the Place calls is part of several tests.
 */
#include "core/battle/pawns/damage.h"
#include "core/battle/pawns/pawn_systems.h"
#include "core/commands/combat/damage_commands.h"
#include "core/commands/pawns/pawn_state_commands.h"
#include "support/base/log_capture.h"
#include "support/core/test_battle.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using testing::IsEmpty;
using Trigger = ScriptTrigger::Kind;
using PawnTest = BattleTest;

// Weakness can push a pawn that has an attack of its own no lower than 1, as 2 - 5 does here,
// while a pawn without one stays at 0. Otherwise the sum counts: 2 + 2 - 1 = 3.
TEST(PawnStats, ModifiersNeverDisarmAPawnAndFatigueCanKillOne) {
    Pawn pawn(PlayerId::One);
    for (const auto& [attack, strength, weakness, effective] :
         {std::array{2, 0, 5, 1}, {0, 3, 0, 3}, {0, 0, 1, 0}, {2, 2, 1, 3}}) {
        pawn.Attack = attack;
        pawn.ModifierStacks = {};
        pawn.ModifierStacks.Set(Modifier::Kind::Strength, strength);
        pawn.ModifierStacks.Set(Modifier::Kind::Weakness, weakness);
        EXPECT_EQ(pawn.EffectiveAttack(), effective);
    }
    // Fatigue equal to the health of 3 is enough to kill, even with a temporary bonus of 3 on top
    // of the base maximum.
    pawn.Health = pawn.BaseMaxHp = pawn.TempHpBuff = pawn.ModifierStacks.Fatigue = 3;
    EXPECT_FALSE(pawn.IsAlive());
}

// The high part must come to 129, that is its bits 0 and 7. The low part is not spelled out, but
// the way back would lose a flag if it were wrong.
TEST(PawnStats, FlagsSurviveTheSplitAtBit31) {
    const PawnFlags flags = PawnFlags::OnEnemyHex | PawnFlags::Cleave | PawnFlags::SingCountsAsKill;
    const auto [high, low] = PawnFlagsUtils::ToSerialized(flags);
    EXPECT_EQ(high, 1 + 128);
    EXPECT_EQ(PawnFlagsUtils::FromSerialized(high, low), flags);
}

// Words are matched with their case, so STR is unknown, and so is an empty word.
TEST(PawnStats, EachModifierKindHasItsWordsAndItsOwnCount) {
    using enum Modifier::Kind;
    EXPECT_EQ(Modifier::Parse("psn"), Poison);
    EXPECT_EQ(Modifier::Parse("mod_technical_11"), Custom11);
    EXPECT_EQ(Modifier::Parse("STR"), Unknown);
    EXPECT_EQ(Modifier::Parse(""), Unknown);

    ModifierValues values;
    // Gives each valid kind its own number as its count. Kind 0 is Unknown and Count is 21, so 1
    // to 20 are written; two kinds sharing a field would leave a wrong number behind.
    for (int kind = 1; kind < static_cast<int>(Count); ++kind)
        values.Set(static_cast<Modifier::Kind>(kind), kind);
    // The values stand in the order of the fields, which differs from the order of the kinds for
    // the first seven.
    EXPECT_EQ(values, (ModifierValues{2, 6, 1, 5, 3, 7, 4, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));

    const LogCapture log;
    // Reading a kind out of range yields 0, and a modifier without an opposite is its own. These
    // calls log errors instead of stopping, and the expected list follows the order of the calls.
    EXPECT_EQ(values[Count], 0);
    EXPECT_EQ(Modifier::OppositeOf(Fatigue), Fatigue);
    values.Set(Unknown, 1);
    EXPECT_THAT(log.Errors(), testing::ElementsAre("Requested invalid modifier 21", "Invalid modifier Fatigue",
                                                   "Tried to set invalid modifier 0"));
}

// The six neighbours are split three to three, and vigilance moves two of them from the rear to
// the front, leaving just the hex straight behind. The lists are compared in order, so the
// sequence of the hexes matters too. A hex two steps away is out of counterattack range even when
// it lies ahead.
TEST_F(PawnTest, VigilanceWidensTheFrontToAllButTheBack) {
    Pawn& pawn = Place(Db.Soldier, One, {3, 3}, Dir1);
    EXPECT_EQ(pawn.GetFieldsInFrontalArc(), (HexList{{2, 3}, {3, 2}, {4, 2}}));
    EXPECT_EQ(pawn.GetFieldsInRearArc(), (HexList{{4, 3}, {2, 4}, {3, 4}}));
    EXPECT_FALSE(pawn.InCounterAttackRange({4, 3}));

    pawn.SetFlag(PawnFlags::Vigilant);
    EXPECT_EQ(pawn.GetFieldsInFrontalArc(), (HexList{{4, 3}, {2, 4}, {2, 3}, {3, 2}, {4, 2}}));
    EXPECT_EQ(pawn.GetFieldsInRearArc(), (HexList{{3, 4}}));
    EXPECT_TRUE(pawn.InCounterAttackRange({4, 3}));
    EXPECT_FALSE(pawn.InCounterAttackRange({3, 4}));
    EXPECT_FALSE(pawn.InCounterAttackRange({3, 1}));
}

TEST_F(PawnTest, TheRearArcHoldsExactlyItsListedHexesForEveryFacing) {
    // An edge hex, whose neighbours lie partly off the board, and one inside it; a stray facing as well.
    for (const HexCoords at : {HexCoords{3, 3}, HexCoords{0, 3}}) {
        Pawn& pawn = Place(Db.Soldier, One, at, Dir1);
        // The plain case has to come first, because the flag is set on the same pawn and not taken
        // off again.
        for (const bool vigilant : {false, true}) {
            if (vigilant) pawn.SetFlag(PawnFlags::Vigilant);
            for (int facing = 0; facing <= static_cast<int>(Direction::None); ++facing) {
                pawn.Direction = static_cast<Direction>(facing);
                const HexList rear = pawn.GetFieldsInRearArc();
                // The square of 5 by 5 takes in the pawn's own hex, its neighbours and hexes
                // farther off, for which both answers must be no. Comparing the count with exactly
                // 1 also catches a neighbour that is listed twice.
                for (int x = at.x - 2; x <= at.x + 2; ++x)
                    for (int y = at.y - 2; y <= at.y + 2; ++y)
                        EXPECT_EQ(pawn.IsInRearArc({x, y}), std::ranges::count(rear, HexCoords{x, y}) == 1)
                            << at.x << "," << at.y << " facing " << facing << " vigilant " << vigilant << " at " << x
                            << "," << y;
            }
        }
    }
}

// The ally at {1, 3} lets the shot pass, the enemy at {2, 3} stops it, and the hex at {1, 2} made
// impassable to sight hides {2, 1}. With sight through everything the last two hidden targets
// appear, but {4, 3} stays out, so sight is not the only limit.
TEST_F(PawnTest, ShootersSeePastAlliesButNotPastEnemiesOrCover) {
    const Pawn& archer = Place(Db.Archer, One, {0, 3}, Dir3);
    Pawn& ally = Place(Db.Dummy, One, {1, 3});
    for (const HexCoords hex : {HexCoords{2, 3}, {3, 3}, {4, 3}, {2, 1}})
        Place(Db.Dummy, Two, hex);
    State.BoardManager.Visible.Clear(HexCoords{1, 2});

    EXPECT_EQ(archer.GetAvailableTargets(), (HexList{{2, 3}}));
    ally.SetFlag(PawnFlags::BlocksAllLoS);
    EXPECT_THAT(archer.GetAvailableTargets(), IsEmpty());
    State.HumanPlayer().SetFlag(PlayerFlags::LosSeeThrough);
    EXPECT_EQ(archer.GetAvailableTargets(), (HexList{{2, 3}, {3, 3}, {2, 1}}));
}

// PawnAt leads from a piece to the unit it belongs to: from the proxy to the body, and from the
// dummy to its hidden parent. GetPawn gives the piece that can be seen on the hex, so the proxy is
// itself there and the hidden lurker's own hex is empty.
TEST_F(PawnTest, TryGetPawnFindsTheUnitAndGetPawnTheVisiblePiece) {
    Pawn& body = Place(Db.AddUnit("body", 1, 9, {.Flags = PawnFlags::BossBody}), Two, {3, 0}, Dir1);
    Pawn& proxy = Place(Db.AddUnit("proxy", 1, 9, {.Flags = PawnFlags::BossProxy}), Two, {4, 0}, Dir4);
    Pawn& lurker = Place(Db.AddUnit("lurker", 1, 9, {.Flags = PawnFlags::Hidden}), Two, {3, 3});
    Place(Db.Dummy, Two, {4, 3}).Parent = lurker.Handle;

    EXPECT_EQ(PawnAt({4, 0}), &body);
    EXPECT_EQ(State.PawnsManager.GetPawn({4, 0}), &proxy);
    EXPECT_EQ(PawnAt({4, 3}), &lurker);
    EXPECT_EQ(PawnAt({3, 3}), &lurker);
    EXPECT_EQ(State.PawnsManager.GetPawn({3, 3}), nullptr);
    // This hex does not touch the body at {3, 0} but does touch the proxy at {4, 0}, so the body
    // counterattacks from there as well.
    EXPECT_TRUE(body.InCounterAttackRange({4, 1}));
}

// Where pawns share a hex, the one listed first answers for it, whoever arrived first. A lookup
// that is kept up to date move by move has to agree with that after arrivals, departures and moves
// off the board.
TEST_F(PawnTest, EachHexAnswersItsFirstListedPawnAfterEveryWalk) {
    Pawn& first = Place(Db.Dummy, Two, {1, 3});
    Pawn& second = Place(Db.Dummy, Two, {2, 3});
    Pawn& lurker = Place(Db.AddUnit("lurker", 1, 9, {.Flags = PawnFlags::Hidden}), Two, {5, 3});
    Pawn& seen = Place(Db.Dummy, Two, {6, 3});
    // Alone onto an empty hex, onto a held one, off a shared one by the pawn listed later and then by the first; off
    // the board and back onto a hex that the first listed holds.
    const struct {
        Pawn* Walker;
        HexCoords To;
        Pawn* Answer;
        HexCoords Left;
        Pawn* Remaining;
    } walks[] = {{&first, {1, 4}, &first, {1, 3}, nullptr},     {&second, {1, 4}, &first, {2, 3}, nullptr},
                 {&second, {2, 4}, &second, {1, 4}, &first},    {&second, {1, 4}, &first, {2, 4}, nullptr},
                 {&first, {0, 5}, &first, {1, 4}, &second},     {&seen, {5, 3}, &lurker, {6, 3}, nullptr},
                 {&second, OffBoard, &second, {1, 4}, nullptr}, {&second, {0, 5}, &first, OffBoard, nullptr}};
    for (const auto& [walker, to, answer, left, remaining] : walks) {
        walker->Place(to);
        EXPECT_EQ(PawnAt(to), answer) << walker->ToString();
        EXPECT_EQ(PawnAt(left), remaining) << walker->ToString();
    }
    EXPECT_EQ(State.PawnsManager.GetPawn({5, 3}), &seen);
}

TEST_F(PawnTest, EachHexAnswersItsFirstListedPawnAfterEveryRemoval) {
    Pawn& first = Place(Db.Dummy, Two, {1, 3});
    Pawn& shared = Place(Db.Dummy, Two, {2, 3});
    Pawn& alone = Place(Db.Dummy, One, {4, 3});
    Pawn& sharer = Place(Db.Dummy, One, {2, 4});
    Pawn& last = Place(Db.Dummy, Two, {6, 3});
    Pawn& behind = Place(Db.Dummy, One, {6, 4});
    // After these two moves {2, 3} holds shared and sharer, and {6, 3} holds last and behind. In
    // both pairs the pawn that was there already is listed earlier.
    sharer.Place({2, 3});
    behind.Place({6, 3});
    // The table is worked out again here, so that the pawn behind leaves a table that holds another pawn for its hex.
    ASSERT_EQ(PawnAt({6, 3}), &last);
    // Compares the lookup of every cell with a plain search through the list for the first pawn on
    // that hex, so any stale or wrongly cleared entry shows, also on hexes that the removal did
    // not touch.
    const auto expectFirstListedOnEachHex = [&](const Pawn& removed) {
        EXPECT_THAT(State.PawnsManager.PawnHandles, testing::Not(testing::Contains(removed.Handle)))
            << removed.ToString();
        for (int cell = 0; cell < Board::MaxCells; ++cell) {
            const HexCoords hex = Board::IdxToCoords(cell);
            const auto standsThere = [&](const Pawn* pawn) { return pawn->Coordinates == hex; };
            const auto listed = State.Resolved(State.PawnsManager.PawnHandles);
            const auto found = std::ranges::find_if(listed, standsThere);
            EXPECT_EQ(PawnAt(hex), found == listed.end() ? nullptr : *found) << removed.ToString() << " at " << cell;
        }
    };
    // A pawn listed behind another on its hex, one alone on its hex between others, the first of two on a hex, the
    // first listed and the last. Each leaves the list and then stops resolving, as the dead do.
    for (Pawn* removed : {&behind, &alone, &shared, &first, &last}) {
        State.PawnsManager.RemovePawn(*removed);
        expectFirstListedOnEachHex(*removed);
        State.RemovePawn(removed->Handle);
        expectFirstListedOnEachHex(*removed);
    }
    EXPECT_EQ(PawnAt({2, 3}), &sharer);
    EXPECT_EQ(PawnAt({6, 3}), nullptr);
}

// The two pawns phased out with 1 return together, the later queued one first. The one phased out
// with 2 stays in the queue: it is on no list, but its handle still resolves.
TEST_F(PawnTest, PawnsPhaseInLastQueuedFirstAndAreListedOnce) {
    const Pawn& first = Place(Db.Soldier, Two, {1, 3});
    const Pawn& second = Place(Db.Soldier, Two, {2, 3});
    const Pawn& later = Place(Db.Soldier, Two, {3, 3});
    Cast("phase_out(target, target, 1, none);", {1, 3});
    Cast("phase_out(target, target, 1, none);", {2, 3});
    Cast("phase_out(target, target, 2, none);", {3, 3});
    EXPECT_THAT(State.PawnsManager.PawnHandles, IsEmpty());

    RunStep([](BattleState& state, CommandContext& ctx) { state.PawnsManager.TickPhaseIn(2, ctx); });
    EXPECT_EQ(State.PawnsManager.PawnHandles, (PawnHandleList{second.Handle, first.Handle}));
    EXPECT_NE(later.Handle.Get(State), nullptr);
    EXPECT_EQ(State.PawnsManager.PhaseInQueue.size(), 1u);
}

TEST_F(PawnTest, AnyHitSpendsShieldAndExposureAndWhatGetsThroughIsCounted) {
    using Kind = CounterDefinition::CounterKind;
    SetObjectives(
        {{Db.AddObjective({.CounterDefs = {{"ours", Kind::DamageTakenAny, One},
                                           {"theirs", Kind::DamageTakenAny, Two},
                                           {"archers", Kind::DamageTakenSpecific, Two, UnitReference(Db.Archer)}}})}});
    Pawn& target = Place(Db.Dummy, Two, {3, 3});
    // Exposure adds 1 and the shield takes 3 off: a hit of 2 gives 2 + 1 - 3 = 0 and a hit of 5
    // gives 3, so the health goes from 10 to 7. Both stacks are used up even by the hit that does
    // no damage.
    for (const auto& [hit, health] : {std::pair{2, 10}, {5, 7}}) {
        target.ModifierStacks = {.Shield = 3, .Exposed = 1};
        Run<ApplyDamageCommand>(DamageInstance(&target, hit, One));
        EXPECT_EQ(target.Health, health);
        EXPECT_EQ(target.ModifierStacks, ModifierValues{});
    }
    Run<ApplyDamageCommand>(DamageInstance(&Place(Db.Archer, Two, {4, 3}), 1, One));
    const CountersArray& counters = State.GameStateManager.CounterValues;
    // The single objective's counters are the last three. Side Two took 3 on the dummy and 1 on
    // the archer, hence 4, the archer alone 1, and side One nothing.
    EXPECT_EQ(CountersArray(counters.end() - 3, counters.end()), (CountersArray{0, 4, 1}));
}

// A shield of 5 stops a blow of strength 2 completely. With no shield both are hurt and neither
// outsmarts the other; with one shield its bearer alone draws blood and gains the stack, so the
// expected stacks equal the shield flags.
TEST_F(PawnTest, WhoeverAloneDrawsBloodOutsmartsTheOther) {
    const KeywordId cunning = Db.AddKeyword("cunning", {{Trigger::Outsmart, "add_stacks(self, mod_technical_1, 1);"}});
    const PawnCardId duelist = Db.AddUnit("duelist", 2, 20, {.Keywords = {cunning}});
    Pawn& attacker = Place(duelist, One, {3, 3}, Dir3);
    Pawn& defender = Place(duelist, Two, {4, 3}, Dir6);
    for (const auto& [attackerShield, defenderShield] : {std::pair{0, 0}, {1, 0}, {0, 1}}) {
        // Clearing all stacks also removes the one won in the round before, which would otherwise
        // add up.
        attacker.ModifierStacks = {};
        attacker.ModifierStacks.Set(Modifier::Kind::Shield, 5 * attackerShield);
        defender.ModifierStacks = {};
        defender.ModifierStacks.Set(Modifier::Kind::Shield, 5 * defenderShield);
        State.Actions().Attack(attacker, defender);
        EXPECT_EQ(attacker.ModifierStacks.Custom1, attackerShield);
        EXPECT_EQ(defender.ModifierStacks.Custom1, defenderShield);
    }
}

// The instance names a side but no attacking pawn, so there is nobody to compare with. Both hits
// still do their damage, which takes the health from 10 to 4.
TEST_F(PawnTest, AHitMarkedAsAnAttackButWithoutAnAttackerOutsmartsNobody) {
    Pawn& target = Place(Db.Dummy, Two, {3, 3});
    for (const DamageFlags flags : {DamageFlags::Attack, DamageFlags::Attack | DamageFlags::TriggerOutsmart})
        Run<ApplyDamageCommand>(DamageInstance(&target, 3, One, SpellEffectId{}, flags));
    EXPECT_EQ(target.Health, 4);
}

// The stack acts with its value from before it shrinks: 5 + 3 = 8 with 2 left, and 10 - 2 = 8 with
// 1 left. The end of this turn does not touch the enemy's poison.
TEST_F(PawnTest, RegenerationAndPoisonActInFullAndThenFade) {
    Pawn& mending = Place(Db.Dummy, One, {1, 3});
    Pawn& poisoned = Place(Db.Dummy, One, {3, 3});
    Pawn& enemy = Place(Db.Dummy, Two, {5, 3});
    mending.Health = 5;
    mending.ModifierStacks.Regen = 3;
    poisoned.ModifierStacks.Poison = enemy.ModifierStacks.Poison = 2;
    State.Actions().EndTurn();
    EXPECT_EQ((std::pair<int, int>(mending.Health, mending.ModifierStacks.Regen)), std::pair(8, 2));
    EXPECT_EQ((std::pair<int, int>(poisoned.Health, poisoned.ModifierStacks.Poison)), std::pair(8, 1));
    EXPECT_EQ(enemy.Health, 10);
}

TEST_F(PawnTest, AKeywordBeyondThePawnsRoomIsRefusedAndTheRestKept) {
    Pawn& pawn = Place(Db.Soldier, One, {3, 3});
    std::vector<KeywordId> given;
    // Fills the list to its capacity with distinct keywords, so that the next one is the first
    // without room. That one is logged and dropped, and the twelve before it stay as they were.
    for (std::size_t i = 0; i < pawn.Keywords.capacity(); ++i) {
        given.push_back(Db.AddKeyword("kw_" + std::to_string(i)));
        GiveKeyword(pawn, given.back());
    }
    const KeywordId oneMore = Db.AddKeyword("one_more");
    const LogCapture log;
    GiveKeyword(pawn, oneMore);
    EXPECT_THAT(log.Errors(), testing::ElementsAre("A list with room for 12 elements refused one more"));
    EXPECT_THAT(pawn.Keywords, testing::ElementsAreArray(given));

    // Room made by taking one away takes the refused keyword in.
    Run<RemoveKeywordCommand>(pawn, given[4]);
    GiveKeyword(pawn, oneMore);
    EXPECT_EQ(pawn.Keywords.back(), oneMore);
    // Removal closes the gap: the keywords after the fourth index move up by one and keep their
    // order, and the new one goes to the end.
    EXPECT_EQ(pawn.Keywords[4], given[5]);
}

TEST_F(PawnTest, EmbersGoToTheHeroUnlessAnEnemyTramplesThem) {
    PlaceHero(One, {0, 3});
    // The expected embers are running totals. Side Two's pawn destroys its 3, those of side One
    // and of the neutral side bring 3 each, and the hex is empty in all three cases. The embers
    // must lie there before the pawn is placed, since its arrival is what settles them.
    for (const auto& [side, hex, collected] :
         {std::tuple{Two, HexCoords{3, 3}, 0}, {One, HexCoords{4, 3}, 3}, {Neutral, HexCoords{5, 3}, 6}}) {
        State.BoardManager.Embers[Board::CoordsToIdx(hex)] = 3;
        Place(Db.Dummy, side, hex);
        EXPECT_EQ(State.HumanPlayer().GetEmbers(), collected);
        EXPECT_EQ(State.BoardManager.Embers[Board::CoordsToIdx(hex)], 0);
    }
}

// An attack on a covered pawn is turned to a guard of the defender's side. The attacker carries
// the same keyword but does not count, and a pawn that the selector does not cover keeps its
// attack.
TEST_F(PawnTest, TheFirstEnemyGuardThatCoversAHexTakesItsAttacks) {
    constexpr auto Redirect = KeywordInfluenceKind::RedirectAttack;
    const KeywordId guarding = Db.AddKeyword("guarding");
    const SelectorTable covered = Db.CompileSelector("player_hero");
    Db.Edit(guarding).InfluenceMask = Redirect;
    Db.Edit(guarding).Influence = {{Redirect, {}, covered.Definitions, covered.MainSelector}};
    const PawnCardId guard = Db.AddUnit("guard", 1, 9, {.Keywords = {guarding}});
    Pawn& hero = PlaceHero(One, {3, 3});
    Pawn& bystander = Place(Db.Dummy, One, {5, 3});
    const Pawn& attacker = Place(guard, Two, {4, 3});
    const Pawn& first = Place(guard, One, {0, 3});
    // Stands nearer to the hero but was placed later, so the answer shows that the order of
    // placing decides and not the distance.
    Place(guard, One, {2, 3});

    EXPECT_EQ(&KeywordInfluenceSystem::OnAttack(attacker, hero, State), &first);
    EXPECT_EQ(&KeywordInfluenceSystem::OnAttack(attacker, bystander, State), &bystander);
    // In the copied state the answer has to be the copy's own guard. The comparison is by address,
    // so one that pointed back into the original would fail.
    const auto copy = State.Copy();
    EXPECT_EQ(
        &KeywordInfluenceSystem::OnAttack(*copy->FindPawn(attacker.Handle.Id), *copy->FindPawn(hero.Handle.Id), *copy),
        copy->FindPawn(first.Handle.Id));
}

// The three pawns touch one another, so each can be reached along two paths, yet each loses 2 once
// and not twice. Sides make no difference to the fire, and the pawn at {6, 3} is not connected.
TEST_F(PawnTest, TheLivingFlameBurnsEachConnectedPawnOnce) {
    const std::array burnt{&Place(Db.Dummy, Two, {3, 3}), &Place(Db.Dummy, One, {4, 3}), &Place(Db.Dummy, Two, {3, 4})};
    const Pawn& apart = Place(Db.Dummy, Two, {6, 3});
    CommandList commands;
    // This call gathers commands in the list; they take effect when the transaction below runs
    // them.
    LFlame::DoLFlame(State, {3, 3}, commands);
    Run<TransactionCommand>(std::move(commands));

    for (const Pawn* pawn : burnt)
        EXPECT_EQ(pawn->Health, 8);
    EXPECT_EQ(apart.Health, 10);
    EXPECT_EQ(State.BoardManager.GetShape({3, 3}), One);
}

} // namespace
} // namespace veyrun
