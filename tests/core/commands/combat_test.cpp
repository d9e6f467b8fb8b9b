/*
 * Runs attacks, hits, deaths, attachments and stat changes through their commands on a small
 * battle, and checks both the state and what the screen was told. Commands change the state as
 * they execute, and their effects reach the screen afterwards: Play carries a command through
 * both, Show takes what has already been executed, and Run stops at the state. Combat and
 * PawnChanges are two names for one fixture, so they only group the tests. The expected numbers
 * rest on the stock soldier's 2 attack and 5 health, the hero's 2 and 20, and the dummy's 10
 * health.
 */
#include "core/commands/combat/attack_command.h"
#include "core/commands/combat/damage_commands.h"
#include "core/commands/movement/phase_commands.h"
#include "core/commands/pawns/pawn_state_commands.h"
#include "core/commands/pawns/spawn_commands.h"
#include "support/base/log_capture.h"
#include "support/core/shown_battle_test.h"

namespace veyrun {
namespace {

using testing::ElementsAre;
using Combat = ShownBattleTest;
using PawnChanges = ShownBattleTest;

TEST_F(Combat, TheDeadLeaveTheBattleOnlyWhenEverythingElseHasRun) {
    const PawnHandle victim = Place(Db.Soldier, Two, {3, 3}).Handle;
    bool foundAfterItsDeath = false;
    RunStep([&](BattleState& state, CommandContext& ctx) {
        ctx.Schedule<KillPawnCommand>(*victim.Get(state), DamageInstance(), DeathReason::Damage);
        // Scheduled behind the kill in the same run, this step must still find the dead pawn by
        // its handle, which resolves to null only once the run is over.
        ctx.Schedule(Step([&](BattleState& now, CommandContext&) { foundAfterItsDeath = victim.Get(now) != nullptr; }));
    });
    EXPECT_TRUE(foundAfterItsDeath);
    EXPECT_EQ(victim.Get(State), nullptr);
}

TEST_F(Combat, AKilledDefenderStillStrikesBackAndFallsAfterTheBlow) {
    Pawn& brute = Place(Db.AddUnit("brute", 6, 9), One, {3, 3}, Dir3);
    Pawn& soldier = Place(Db.Soldier, Two, {4, 3}, Dir6);
    Scene.Playback.Dispatcher.Dispatch(Act().Attack(brute, soldier));

    // The state is settled before a single frame has been played: the answer of 2 takes the brute
    // from 9 to 7, although its blow of 6 exceeds the soldier's 5 health.
    EXPECT_EQ(brute.Health, 7);
    EXPECT_EQ(brute.HasAttackedFor, 6);
    EXPECT_FALSE(brute.CanAttack() || brute.CanMove());
    EXPECT_EQ(soldier.Handle.Get(State), nullptr);

    // Part of a name is enough for this filter: RemovePawn also lets RemovePawnPresenter through.
    const auto shown = [&] { return Screen.Only({"PlayAttack ", "OnCombatStart", "UpdateSnapshot", "RemovePawn"}); };
    // After 0.8 seconds both swings have begun but neither hit has been shown, so no snapshot is
    // expected yet.
    Scene.Frame(0.8f);
    EXPECT_THAT(shown(), ElementsAre("PlayAttack brute", "PlayAttack soldier"));
    Scene.Settle();
    // Health is not cut off at zero, so the soldier's last snapshot reads 5 - 6 = -1. Its
    // presenter goes only after both snapshots.
    EXPECT_THAT(shown(),
                ElementsAre("PlayAttack brute", "PlayAttack soldier", "OnCombatStart", "UpdateSnapshot soldier -1",
                            "UpdateSnapshot brute 7", "RemovePawnPresenter soldier"));
}

// The attack's own check of its defender comes before the batch's checks of the hits: a defender that falls to the blow
// and fells its attacker in answer dies first, and each death is processed once, whether or not anybody shows it.
TEST_F(Combat, AnExchangeThatFellsBothTakesTheDefenderFirstAndEachOnce) {
    const auto crying = [&](const std::string& name) {
        return Db.AddUnit(name, 6, 5, {.Keywords = {Db.AddKeyword(name + "_cry", {Says(When::Death, name)})}});
    };
    Pawn& brute = Place(crying("brute"), One, {3, 3}, Dir3);
    Pawn& rival = Place(crying("rival"), Two, {4, 3}, Dir6);
    // The copy has to be taken before the exchange on the shown state, or it would start without
    // the two pawns. A handle resolves in either state, so the same two find the copy's own pawns.
    const auto unseen = State.Copy();
    unseen->Unseen = true;
    unseen->Actions().Attack(*brute.Handle.Get(*unseen), *rival.Handle.Get(*unseen));
    Scene.Playback.Dispatcher.Dispatch(Act().Attack(brute, rival));
    Scene.Settle();

    // Both states ran the exchange, yet the words and the two removals are expected once: the
    // unseen copy adds nothing to them.
    EXPECT_EQ(Said(), "rival brute");
    EXPECT_EQ(Screen.Count("RemovePawnPresenter"), 2);
    for (const BattleState* state : {&State, unseen.get()}) {
        EXPECT_EQ(brute.Handle.Get(*state), nullptr);
        EXPECT_EQ(rival.Handle.Get(*state), nullptr);
    }
}

TEST_F(Combat, AnAttackOutsmartsWhenNoHarmComesBack) {
    const KeywordId sly = Db.AddKeyword("sly", {Says(When::Outsmart, "outsmart"), Says(When::NotOutsmart, "traded")});
    Pawn& rogue = Place(Db.AddUnit("rogue", 1, 9, {.Keywords = {sly}}), One, {3, 3}, Dir3);
    Pawn& soldier = Place(Db.Soldier, Two, {4, 3}, Dir6);

    // The three attacks differ in what comes back. The facing soldier answers for 2, from 9 to 7,
    // which counts as traded; a shield of 2 then absorbs the whole answer; and a soldier turned
    // the same way as the rogue is struck in the back and does not answer.
    Show(Act().Attack(rogue, soldier));
    rogue.ModifierStacks.Shield = 2;
    Show(Act().Attack(rogue, soldier));
    EXPECT_FALSE(rogue.HasBackstabed);
    soldier.Direction = Dir3;
    Show(Act().Attack(rogue, soldier));

    EXPECT_EQ(Said(), "traded outsmart outsmart");
    EXPECT_EQ(rogue.Health, 7);
    EXPECT_TRUE(rogue.HasBackstabed);
    EXPECT_EQ(Screen.Count("PlayBackstab soldier"), 1);
}

TEST_F(Combat, StrengthIsSpentByOneBlowAndTheAttackBonusNeverAnswers) {
    Pawn& ours = Place(Db.AddUnit("giant", 1, 20, {.Flags = PawnFlags::CanAttackAndMove}), One, {3, 3}, Dir3);
    Pawn& theirs = Place(Db.AddUnit("ogre", 4, 20), Two, {4, 3}, Dir6);
    ours.ModifierStacks.Strength = 2;
    theirs.ModifierStacks.Weakness = 1;
    ours.AttackOnlyBonus = theirs.AttackOnlyBonus = 5;
    Show(Act().Attack(ours, theirs));

    // The blow is 1 + 2 strength + 5 attack bonus = 8, from 20 to 12. The answer is 4 - 1 weakness
    // = 3, from 20 to 17, because the ogre's own bonus does not count when it answers.
    EXPECT_EQ(theirs.Health, 12);
    EXPECT_EQ(ours.Health, 17);
    EXPECT_EQ(ours.ModifierStacks, ModifierValues());
    EXPECT_EQ(theirs.ModifierStacks, ModifierValues());
    EXPECT_TRUE(ours.CanMove());
}

TEST_F(Combat, EachCleaveSweepsItsOwnHexesAndSparesNoFriend) {
    Pawn& cleaver = Place(Db.Soldier, One, {2, 3}, Dir3);
    Pawn& target = Place(Db.Dummy, Two, {3, 3});
    Pawn& friendBeside = Place(Db.Dummy, One, {3, 2});
    Pawn& behindTarget = Place(Db.Dummy, Two, {6, 3});
    Pawn& downTheFlank = Place(Db.Dummy, Two, {2, 5});
    const auto healthAfter = [&](PawnFlags cleave) {
        // One set of pawns serves all three attacks, so health is restored each time and a hit
        // reads as 10 - 2 = 8. The flags below are assigned, not added, which keeps one cleave
        // from lending its hexes to the next.
        for (Pawn* pawn : {&target, &friendBeside, &behindTarget, &downTheFlank})
            pawn->Health = 10;
        cleaver.Flags = cleave;
        Show(Act().Attack(cleaver, target));
        return std::vector{target.Health, friendBeside.Health, behindTarget.Health, downTheFlank.Health};
    };

    // Cleave reaches the friend beside the target. CleaveLine skips that friend but reaches the
    // pawn three hexes behind the target, and CleaveLos takes the friend and the flank but not the
    // pawn behind.
    EXPECT_THAT(healthAfter(PawnFlags::Cleave), ElementsAre(8, 8, 10, 10));
    EXPECT_THAT(healthAfter(PawnFlags::CleaveLine), ElementsAre(8, 10, 8, 10));
    EXPECT_THAT(healthAfter(PawnFlags::CleaveLos), ElementsAre(8, 8, 10, 8));
}

TEST_F(Combat, ACleavingDefenderAnswersEveryoneThatItsBlowSweeps) {
    Pawn& brute = Place(Db.AddUnit("brute", 1, 9), One, {3, 3}, Dir3);
    Pawn& cleaver = Place(Db.Soldier, Two, {4, 3}, Dir6);
    Pawn& swept = Place(Db.Dummy, One, {3, 4});
    Pawn& spared = Place(Db.Dummy, One, {3, 2});
    Pawn& behind = Place(Db.Dummy, One, {5, 3});
    cleaver.Flags = PawnFlags::Cleave;
    Show(Act().Attack(brute, cleaver));

    // The brute's 1 leaves the cleaver at 4. The answer of 2 hits the brute and the dummy at {3,
    // 4}, while the other two dummies lie outside the sweep.
    EXPECT_EQ(cleaver.Health, 4);
    EXPECT_THAT((std::vector{brute.Health, swept.Health, spared.Health, behind.Health}), ElementsAre(7, 8, 10, 10));
}

TEST_F(Combat, OfPreparedTargetsOnlyTheLastAnswers) {
    Pawn& ours = Place(Db.Hero, One, {3, 3}, Dir3);
    Pawn& first = Place(Db.Soldier, Two, {4, 3}, Dir6);
    Pawn& last = Place(Db.AddUnit("ogre", 4, 20), Two, {4, 2}, Dir5);
    Play<AttackCommand>(ours, std::vector<Pawn*>{}, false, false);
    EXPECT_EQ(Screen.Count("PlayAttack"), 0);

    Play<AttackCommand>(ours, std::vector{&first, &last}, false, false);
    // Only the ogre's 4 comes back, from 20 to 16; had the soldier answered too, the hero would
    // stand at 14. Both targets take the full 2.
    EXPECT_THAT((std::vector{ours.Health, first.Health, last.Health}), ElementsAre(16, 3, 18));
    EXPECT_TRUE(ours.CanAttack()) << "Only an ordered attack is spent";
}

TEST_F(Combat, ADeathIsProcessedOnceAndCastsTheSpellOfItsBlow) {
    Pawn& victim =
        Place(Db.AddUnit("victim", 0, 2, {.Keywords = {Db.AddKeyword("last_words", {Says(When::Death, "died")})}}), Two,
              {3, 3});
    Pawn& bystander = Place(Db.Dummy, Two, {4, 3});
    const SpellEffectId spill = Db.AddEffect("spill", "damage(coords(4, 3), value);");
    // The victim's 2 health leave 3 of the 5 as overkill, and the spill deals that value: the
    // bystander goes from 10 to 7.
    const DamageInstance blow(&victim, 5, One, spill, DamageFlags::ApplySpellEffectOnOverkill);
    // The same blow arrives as a hit, a direct kill and a batch, and the last two meet a pawn that
    // is already dead. Processing the death again would show as a second spill, cry or removal.
    Play<ApplyDamageCommand>(blow);
    Play<KillPawnCommand>(victim, blow, DeathReason::Damage);
    Play<ApplyDamageBatchCommand>(DamageBatch{blow});

    EXPECT_EQ(bystander.Health, 7);
    EXPECT_EQ(Said(), "died");
    EXPECT_EQ(Screen.Count("RemovePawnPresenter"), 1);
}

TEST_F(Combat, AttachmentsVanishWithTheirParentWhoeverOwnsThem) {
    Pawn& parent = Place(Db.Soldier, Two, {3, 3});
    const PawnCardId tail =
        Db.AddUnit("tail", 0, 1, {.Keywords = {Db.AddKeyword("last_words", {Says(When::Death, "died")})}});
    Play<SpawnAttachmentCommand>(parent, SpawnRequest{.Owner = Two, .Unit = &tail.Get(), .Coords = {4, 3}});
    Play<SpawnAttachmentCommand>(parent, SpawnRequest{.Owner = Two, .Unit = &tail.Get(), .Coords = {3, 3}});
    // The hex of an attachment resolves to its parent, which is why the kill at {4, 3} below fells
    // the soldier.
    ASSERT_EQ(PawnAt({4, 3}), &parent);

    Play<SingCommand>(parent);
    Play<KillPawnAtCoordsCommand>(HexCoords{4, 3}, DamageInstance(), DeathReason::Damage);
    // The parent is dead by now, so this request must not put anything back on the board.
    Play<SpawnAttachmentCommand>(parent, SpawnRequest{.Owner = Two, .Unit = &tail.Get(), .Coords = {4, 3}});
    EXPECT_TRUE(State.PawnsManager.PawnHandles.empty());
    EXPECT_TRUE(State.EnemyPlayer().Pawns.empty());
    EXPECT_TRUE(State.NeutralPlayer().Pawns.empty());
    // The tails vanish without setting off their own death keyword.
    EXPECT_EQ(Said(), "");
}

TEST_F(PawnChanges, AModifierFirstCancelsItsOpposite) {
    Pawn& pawn = Place(Db.Soldier, One, {3, 3});
    pawn.ModifierStacks.Weakness = 5;
    // Three strength cancel three of the five weakness and leave 2. Six more cancel those 2 and
    // leave 4 strength.
    Play<AddModifierCommand>(pawn, Modifier::Kind::Strength, 3);
    EXPECT_EQ(pawn.ModifierStacks, (ModifierValues{.Weakness = 2}));
    Play<AddModifierCommand>(pawn, Modifier::Kind::Strength, 6);
    EXPECT_EQ(pawn.ModifierStacks, (ModifierValues{.Strength = 4}));
    // Removing more than the pawn has stops at zero and does not turn into weakness.
    Play<RemoveModifierCommand>(pawn, Modifier::Kind::Strength, 9);
    EXPECT_EQ(pawn.ModifierStacks, ModifierValues());

    pawn.SetFlag(PawnFlags::StaticObject | PawnFlags::CannotGetFatigue);
    Play<AddModifierCommand>(pawn, Modifier::Kind::Strength, 1);
    Play<AddModifierCommand>(pawn, Modifier::Kind::Fatigue, 1);
    EXPECT_EQ(pawn.ModifierStacks, ModifierValues());
}

TEST_F(PawnChanges, StacksPastTheMostAPawnHoldsAreRefusedEitherWay) {
    constexpr int Most = ModifierValues::MostStacks;
    Pawn& pawn = Place(Db.Soldier, One, {3, 3});
    Pawn& weakened = Place(Db.Soldier, One, {5, 3});
    Pawn& post = Place(Db.Soldier, One, {7, 3});
    post.SetFlag(PawnFlags::StaticObject);
    Play<AddModifierCommand>(pawn, Modifier::Kind::Strength, Most - 1);
    const LogCapture log;
    // The sum 32766 + 2 is refused as a whole rather than cut to 32767, while the 1 added next
    // just fits.
    Play<AddModifierCommand>(pawn, Modifier::Kind::Strength, 2);
    EXPECT_EQ(pawn.ModifierStacks.Strength, Most - 1);
    Play<AddModifierCommand>(pawn, Modifier::Kind::Strength, 1);
    EXPECT_EQ(pawn.ModifierStacks.Strength, Most);
    // A kind without an opposite goes below zero, as far as the most the other way.
    Play<AddModifierCommand>(pawn, Modifier::Kind::Custom1, -Most - 1);
    EXPECT_EQ(pawn.ModifierStacks.Custom1, 0);
    Play<AddModifierCommand>(pawn, Modifier::Kind::Custom1, -Most);
    EXPECT_EQ(pawn.ModifierStacks.Custom1, -Most);
    // A refused addition spends none of its opposite.
    Play<AddModifierCommand>(weakened, Modifier::Kind::Weakness, 5);
    // The opposite is counted before the limit applies: 32773 - 5 = 32768, one too many.
    Play<AddModifierCommand>(weakened, Modifier::Kind::Strength, Most + 6);
    EXPECT_EQ(weakened.ModifierStacks.Weakness, 5);
    EXPECT_EQ(weakened.ModifierStacks.Strength, 0);
    // Nor does one that would leave more of the opposite than the pawn can hold take away the kind's own stacks.
    Play<AddModifierCommand>(pawn, Modifier::Kind::Strength, -2 * Most - 1);
    // The sum 32767 - 65535 = -32768 would have become 32768 weakness, one past the limit.
    EXPECT_EQ(pawn.ModifierStacks.Strength, Most);
    EXPECT_EQ(pawn.ModifierStacks.Weakness, 0);
    // A pawn that takes no strength has none to refuse.
    Play<AddModifierCommand>(post, Modifier::Kind::Strength, Most + 1);
    EXPECT_EQ(post.ModifierStacks, ModifierValues());
    // The addition to the post leaves no message, so four refusals are logged, in the order they
    // were played.
    EXPECT_THAT(log.Errors(),
                ElementsAre("A pawn cannot hold 32768 stacks of Strength: it holds at most 32767 either way",
                            "A pawn cannot hold -32768 stacks of Custom1: it holds at most 32767 either way",
                            "A pawn cannot hold 32768 stacks of Strength: it holds at most 32767 either way",
                            "A pawn cannot hold 32768 stacks of Weakness: it holds at most 32767 either way"));
}

TEST_F(PawnChanges, DrainHealsByTheWholeHitAndAnyHealCuresOnePoison) {
    Pawn& leech = Place(Db.Hero, One, {3, 3});
    Pawn& prey = Place(Db.AddUnit("prey", 0, 2), Two, {4, 3});
    leech.Health = 10;
    leech.ModifierStacks.Poison = 3;
    // The prey has only 2 health, but the drain returns the full 5, from 10 to 15.
    Play<ApplyDamageCommand>(DamageInstance(&prey, 5, One, &leech, {}, DamageFlags::Drain));
    EXPECT_EQ(leech.Health, 15);

    Play<HealPawnCommand>(leech, 99);
    // Three heals cure three poison: the drain, the heal that stops at the maximum of 20, and this
    // one, which cures although it has no health to restore.
    Play<HealPawnCommand>(leech, 1);
    EXPECT_EQ(leech.Health, 20);
    EXPECT_EQ(leech.ModifierStacks.Poison, 0);
}

TEST_F(PawnChanges, FatigueKillsAtTheBaseMaximumDespiteAHealthBuff) {
    Pawn& pawn = Place(Db.Soldier, Two, {3, 3});
    // The log collects the deaths to fatigue, so it has to be in place before the stacks are
    // added.
    State.PredictionLog = std::make_unique<PredictionData>();
    Play<ModifyStatsCommand>(pawn, 0, 3, 0);
    Play<AddModifierCommand>(pawn, Modifier::Kind::Fatigue, 4);
    EXPECT_EQ(pawn.Health, 4);

    // The buff made 5 + 3 = 8 health and four stacks took it to 4. The fifth reaches the base
    // maximum of 5 and kills, although 3 health would remain.
    Play<AddModifierCommand>(pawn, Modifier::Kind::Fatigue, 1);
    EXPECT_THAT(State.PredictionLog->DeathsToFatigue, ElementsAre(pawn.Handle));
}

TEST_F(PawnChanges, LosingMaximumHealthCanKill) {
    Pawn& pawn = Place(Db.Soldier, Two, {3, 3});
    // The loss equals the soldier's whole maximum of 5.
    Play<ModifyStatsCommand>(pawn, 0, -5, 0);
    EXPECT_TRUE(pawn.ReportedDead);
}

TEST_F(PawnChanges, PermanentChangesReachTheDeckOnlyOnTheDisplayedState) {
    BattleDeck& deck = GiveDeck(One, {Db.Soldier});
    const CardPtr card = deck.Draw().Card;
    State.Actions().Spawn(card, {3, 3});
    Pawn& pawn = *PawnAt({3, 3});
    // Run executes the command without showing it, so no persistent effect may be recorded.
    Run<AddPermanentStatModCommand>(card, &pawn, 1, 1, 0, false, 0);
    EXPECT_TRUE(State.PersistentEffects.empty());

    Play<AddModifierCommand>(pawn, Modifier::Kind::Fatigue, 1);
    Play<AddPermanentStatModCommand>(card, &pawn, 2, -5, 0, false, 0);
    // The unshown command's 1 and 1 are missing from these sums, while the fatigue added by the
    // played modifier is kept with the card.
    EXPECT_EQ(deck.GetUpgrades(0), (CardUpgrades{.Attack = 2, .Health = -5, .Fatigue = 1}));
    EXPECT_EQ(State.PersistentEffects.size(), 1u);
    EXPECT_TRUE(pawn.ReportedDead);
    EXPECT_EQ(deck.CardStates[0], CardState::Exhausted);
}

TEST_F(PawnChanges, APermanentCostChangeReachesOnlyItsOwnPawn) {
    BattleDeck& deck = GiveDeck(One, {Db.Soldier, Db.Soldier});
    const CardPtr first = deck.Draw().Card;
    const CardPtr second = deck.Draw().Card;
    State.Actions().Spawn(first, {3, 3});
    State.Actions().Spawn(second, {4, 3});
    Pawn& changed = *PawnAt({3, 3});
    const Pawn& alike = *PawnAt({4, 3});
    // Both pawns start from equal upgrades. If they shared one object, the cost change below would
    // show on both.
    ASSERT_EQ(*changed.Upgrades, *alike.Upgrades);

    Play<AddPermanentStatModCommand>(first, &changed, 0, 0, 2, false, 0);
    EXPECT_EQ(changed.Upgrades->Cost, 2);
    EXPECT_EQ(alike.Upgrades->Cost, 0);
}

} // namespace
} // namespace veyrun
