// Both sides play random legal actions with cards that between them use most of the script language, so that effects
// meet in ways that no hand-written position thinks of.

#include "core/util/arrays.h"
#include "support/core/battle_audit.h"
#include "support/core/battle_bot.h"
#include "support/core/headless_battle.h"
#include "support/core/scoped_progress.h"
#include "support/core/test_battle.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using Trigger = ScriptTrigger::Kind;

// Each script becomes a spell that may target a pawn of either side. Effects and units named here,
// such as blast, shove, sprout and cocoon, are registered by the fixture's constructor, so a new
// name needs an entry there too.
constexpr const char* OnPawn[] = {
    "damage(target, 3);",
    "kill(target);",
    "damage_and_fatigue(pawns(nearby(target), any), 1);",
    "damage_and_if_kill(target, 4, sprout);",
    "damage_and_apply(pawns(adjacent(target), any), 2, shove);",
    "drain(target, 2); add_stacks(target, psn, 2);",
    "push_until_collide(target, direction(any));",
    "push_batch(pawns(nearby(target), any), direction(any));",
    "push_until_blocked(target, direction(any), blast);",
    "swap(self, target);",
    "damage(target, 3); swap_with_rotation(target, random(pawns(board, any), 1));",
    "charge_at_and_attack(pawns(board, ally), target);",
    "move_towards(pawns(board, enemy), target);",
    "attack(pawns(adjacent(target), any), target, false);",
    "phase_out(target, random(board, 1), 1, blast);",
    "phase_out_force(target, random(board, 1), 1, none);",
    "add_stacks(target, psn, 3); phase_out_to_nearby(target, self, 2, shove);",
    "entomb(target, cocoon, enemy);",
    "entomb(target, cocoon, neutral); damage(target, 1);",
    "mod_stats(target, 1, -3);",
    "mod_stats_permanent(target, 1, -2, 0);",
    "add_stacks(target, fat, 3);",
    "exhaust(target);",
    "set_flag(target, bonus_move_available); set_flag(target, cleave);",
    "summon_attachment(random(unoccupied(adjacent(target)), 1), cocoon, target, dir1);",
    "builtin_lflame(target);",
    "builtin_sing(sub(target, player_hero));",
};

// These spells get no Targets option, so they take the default of AddSpell instead of the pawn
// targets used for the list above.
constexpr const char* OnHex[] = {
    "summon_force(soldier, sub(target, player_hero), dir1);",
    "summon_neutral(archer, adjacent(target), dir2);",
    "cast(adjacent(target), blast);",
    "spawn_delayed(no_delayed_effects(target), bomb, 1);",
    "create_embers(adjacent(target), 1); shape(adjacent(target), ally);",
    "create_special_hex(unoccupied(target), trap);",
    "remove_special_hex(nearby(target)); clear_shape(nearby(target));",
    "try_move_or_cast_if_occupied(self, target, dir1, blast);",
    "move_nearest_and_cast_if_occupied(self, target, dir1, shove);",
};

// Each entry becomes one keyword on a unit of its own, so two traits meet only when different
// pawns share the board.
const TriggerText Traits[] = {
    {Trigger::Death, "damage(adjacent(self), 2);"},
    {Trigger::Death, "summon(soldier, self, dir1);"},
    {Trigger::Attacked, "push(source, away);"},
    {Trigger::Attacked, "phase_out_to_nearby(self, self, 1, none);"},
    {Trigger::Attack, "entomb(target, cocoon, neutral);"},
    {Trigger::AfterDamageTaken, "move_nearest_and_cast_if_occupied(self, random(board, 1), dir1, shove);"},
    {Trigger::Pushed, "phase_out_force(self, random(board, 1), 1, none);"},
    {Trigger::BeforeAttack, "damage(target, 3);"},
    {Trigger::EnemyMove, "attack(self, pawns(frontal_arc(self), enemy), true);"},
    {Trigger::Death, "kill(random(pawns(adjacent(self), any), 1)); heal(self, 2);"},
    {Trigger::Kill, "move_towards(self, target);"},
    {Trigger::CommandedMove, "damage(self, 2);"},
    {Trigger::Summoned, "push(adjacent(self), away);"},
    {Trigger::Collision, "kill(self);"},
    {Trigger::EndTurn, "attack(self, pawns(frontal_arc(self), others), true);"},
    {Trigger::StartTurn, "swap(self, random(pawns(board, enemy), 1));"},
};

class RandomPlay : public BattleTest {
protected:
    RandomPlay() {
        // The enemy's hero is set to this same unit below. With 60 health it outlasts many of the
        // hits of 1 to 5 that the scripts deal, which leaves time for effects to pile up.
        Db.Edit(Db.Hero).StatsForLevel = {{2, 60}};
        Db.AddUnit("cocoon", 0, 2, {.Flags = PawnFlags::Immobile});
        Db.AddEffect("blast", "damage(sum(target, adjacent(target)), 2);");
        Db.AddEffect("shove", "push(target, dir3);");
        Db.AddEffect("sprout", "summon(soldier, target, dir1);");
        Db.AddDelayedEffect("bomb", "damage(target, 5); push(adjacent(target), from_target);");
        Db.AddSpecialHex("trap",
                         {.Slots = {{SpecialHexTrigger::Enter, TargetMask::Any, Db.Compile("damage(self, 3);")}}});

        // The number is the count of cards so far, read before the new card is pushed. The 27 pawn
        // spells are therefore card_0 to card_26, and the hex spells start at card_27.
        const auto name = [&] { return fmt::format("card_{}", _cards.size()); };
        for (const char* script : OnPawn)
            _cards.push_back(Db.AddSpell(name(), script, {.Targets = "pawns(board, any)"}));
        for (const char* script : OnHex)
            _cards.push_back(Db.AddSpell(name(), script));
        // Both calls of name() run before the push, so a unit and its keyword share one name, the
        // first pair being card_36.
        for (const TriggerText& trait : Traits)
            _cards.push_back(Db.AddUnit(name(), 2, 4, {.Keywords = {Db.AddKeyword(name(), {trait})}}));

        // The battle goes on whoever is left, with a hero on each side to play the cards.
        LevelData& level = Db.Edit(Db.Skirmish);
        level.MainObjectives.clear();
        level.Variants[0].HasEnemyHero = true;
        level.Variants[0].EnemyHero = {UnitReference(Db.Hero), {{{6, 0}}}};
    }

    // The seed alone fixes the deck, the battle's own seed and the choice of moves, so a failing
    // battle can be played again from its number. The multiplier is odd, so different seeds stay
    // different after the 32-bit product wraps.
    void Play(uint32_t seed) {
        Random random(seed * 2654435761u);
        Descriptor->Seed = random.NextState();
        std::vector<CardId> deck = _cards;
        Shuffle(deck, random);
        // The shuffled list holds each of the 52 cards once, so the deck is 12 different cards.
        deck.resize(12);
        Descriptor->Inventory = Db.MakeInventory(deck);
        HeadlessBattle battle(BattleContext::CreateDebugContext(*Descriptor));
        battle.Screen.Recording = false;
        battle.Mulligan();

        std::string history;
        // The cap of 150 actions ends battles that neither side wins, and reaching it is no
        // failure.
        for (int action = 0; action < 150 && !battle.State().GameFinished; ++action) {
            BattleState& state = battle.State();
            const AIMove move = Choose(state, random);
            // The move is printed before it runs, while the state still holds what it refers to,
            // and so the history includes the move that broke something.
            history += move.Print(state) + '\n';
            battle.Show(move.Execute(state));
            // A failed ASSERT returns from Play only. The loop in the test goes on with the next
            // seed.
            ASSERT_THAT(FindBrokenInvariants(state), testing::IsEmpty()) << history;
            if (!state.GameFinished) {
                ASSERT_EQ(battle.Screen.FindViewMismatch(), "") << history;
            }
        }
    }

private:
    AIMove Choose(BattleState& state, Random& random) {
        // An enemy with an empty hand gets one random card from the whole list and 1 mana. This
        // happens again whenever the hand is empty during its turn, so it can play several cards
        // before it ends the turn.
        if (state.CurrentPlayerId() == Two && state.EnemyPlayer().Deck.CardsOnHand() == 0) {
            const CardId card = RngHelpers::Select(random, _cards);
            state.EnemyPlayer().AddCardToHand(Card::Create(state.Cards(), card, {}, DeckPosition::Temporary, Two));
            state.EnemyPlayer().Mana = 1;
        }
        const GeneratedMoves legal = BattleBot::LegalMoves(state);
        // Ending the turn is always in the list, so there is something to pick even with no other
        // legal move. It goes in once and each kind that has moves goes in twice: with all five
        // kinds it is one entry in 11, with attacks alone one in 3.
        std::vector<MoveList> kinds{{AIMove::EndTurn()}};
        for (const MoveList& kind : {legal.Moves, legal.Attacks, legal.Spawns, legal.AttackCards, legal.DirCards})
            if (!kind.empty()) kinds.insert(kinds.end(), 2, kind);
        // The kind is drawn first and the move second, so forty possible spawns do not crowd out a
        // single attack.
        return RngHelpers::Select(random, RngHelpers::Select(random, kinds));
    }

    const ScopedProgress _progress;
    std::vector<CardId> _cards;
};

TEST_F(RandomPlay, NeverBreaksTheStateOrLosesAView) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        // The trace adds the seed to each failure inside Play, which does not print it itself.
        SCOPED_TRACE(seed);
        Play(seed);
    }
}

} // namespace
} // namespace veyrun
