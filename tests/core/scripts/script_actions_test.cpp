/*
 * Runs short battle scripts against a prepared board and checks what they leave behind. The table
 * tests go through ExpectChanges, which builds a fresh Scene per case, casts an optional setup,
 * then compares the facts that ChangesBy finds new with one expected string. Because Scene writes
 * out pawns, mana and hexes as text, a case also fails when a script alters something it was not
 * meant to. Other tests read what those facts leave out, such as logged errors, deck upgrades and
 * queued effects, or play the same battle shown and unseen and require equal ends. The last two
 * use a recorded screen to check the order of shown calls and the numbering of runs.
 */
#include "core/scripts/run_effect_script_command.h"
#include "core/scripts/script_context.h"
#include "core/scripts/script_engine.h"
#include "core/util/arrays.h"
#include "support/base/log_capture.h"
#include "support/core/battle_audit.h"
#include "support/core/script_battle.h"
#include "support/core/shown_battle_test.h"

#include <fmt/ranges.h>

#include <thread>

namespace veyrun {
namespace {

using Kind = ScriptTrigger::Kind;

// The expected strings rest on the starting board: hero 2/20 at 3,5 facing Dir1, ally 2/5 at 3,4,
// foe 2/5 at 3,3 facing Dir4, far 0/10 at 3,1 and stray 0/10 at 5,3. Moving or changing a pawn in
// the fixture breaks many cases at once.
struct Scene : ScriptBattle {
    Scene() {
        // Leaves a visible trace of a cast: the hex it was aimed at goes to the caster's side, so
        // "3,3 ours" means that mark was cast there for the player.
        Db.AddEffect("mark", "shape(target, ally);");
        // Passes the value it receives on to the pawn at 3,1, so the number handed to a follow-up
        // effect can be read from far's health.
        Db.AddEffect("excess", "damage(coords(3,1), value);");
        // Wounds whoever counts as self, which tells from which pawn a cast was made.
        Db.AddEffect("recoil", "damage(self, 1);");
        // The Awake flag lets activate(board, awake) set this off without a game start, while
        // activate(board, slay) passes it by.
        Db.AddKeyword("eager",
                      {{.When = Kind::GameStart, .Script = "mod_stats(self, 1, 0);", .Flag = TriggerFlag::Awake}});
        // Takes one off damage before it lands, so a hit of 3 costs 2 health while the rule is in
        // force.
        Db.AddRule("armour", {{Kind::BeforeDamageTaken, "set_value(value - 1);"}});
        Db.AddSpecialHex("moss");
        Db.AddSpecialHex("shrine", {.Type = SpecialHexType::Totem});
        Db.AddDelayedEffect("fuse", "");
        // The base for the mana facts: add_mana(1) on an untouched scene reads "mana 4".
        State.HumanPlayer().Mana = 3;
    }

    /// What is true after the script and was not before it.
    std::string ChangesBy(std::string_view script) {
        // The snapshot is taken before the cast, so whatever an earlier setup did is already in it
        // and is not reported.
        const std::vector<std::string> before = Facts();
        CastAtFoe(script);
        std::vector<std::string> changes = Facts();
        // Only facts that are new survive; one that merely vanished is not reported. A state that
        // can end therefore needs a fact for its absence too, such as "plain", "quiet" or "held".
        // The order is that of Facts(), not the order in which the script acted.
        std::erase_if(changes, [&](const std::string& fact) { return Contains(before, fact); });
        return fmt::format("{}", fmt::join(changes, "; "));
    }

private:
    // The array is a temporary, but it holds pointers to string literals, so the returned view
    // stays valid. The order of the names must match the numeric values of PlayerId.
    static std::string_view Name(PlayerId side) { return std::array{"ours", "enemy", "neutral"}[ToBits(side)]; }

    static void DescribePawn(std::string_view name, const Pawn& pawn, std::vector<std::string>& facts) {
        const auto add = [&](std::string_view fact) { facts.push_back(fmt::format("{} {}", name, fact)); };
        // A dead pawn gives this one fact and nothing else, so a kill reads "foe dead" without its
        // last health or position.
        if (pawn.ReportedDead) return add("dead");
        add(pawn.IsOnBoard() ? Text(pawn.Coordinates) : "away");
        add(ToString(pawn.Direction));
        add(Name(pawn.Owner));
        add(fmt::format("{}/{}", pawn.Attack, pawn.Health));
        add(pawn.CanMove() ? "ready" : "held");
        // Keywords are listed only while the pawn has them, so gaining one shows up as a change
        // and losing one does not.
        for (const KeywordId keyword : pawn.Keywords)
            add(keyword->StringId);
        // Zero stacks are written as well; otherwise clearing a shield would leave no new fact,
        // where now it gives "foe Shield 0". Stacks of other kinds do not appear, so a test about
        // those has to compare states another way.
        for (const auto kind : {Modifier::Kind::Shield, Modifier::Kind::Exposed, Modifier::Kind::Fatigue}) {
            add(fmt::format("{} {}", Modifier::ToString(kind), pawn.GetModifierStacks(kind)));
        }
    }

    std::vector<std::string> Facts() const {
        std::vector<std::string> facts{fmt::format("mana {}", State.HumanPlayer().Mana)};
        for (const auto& [name, pawn] :
             {std::pair{"hero", &Hero}, {"ally", &Ally}, {"foe", &Foe}, {"far", &Far}, {"stray", &Stray}}) {
            DescribePawn(name, *pawn, facts);
        }
        for (const Pawn* pawn : State.PawnsManager.Pawns()) {
            // Leaves out the five named pawns, which are described above. This relies on stray
            // being the last one the fixture creates and on later pawns getting higher ids.
            if (pawn->Handle.Id <= Stray.Handle.Id) continue;
            facts.push_back(fmt::format("new {} {}/{} {} {}", Name(pawn->Owner), pawn->Attack, pawn->Health,
                                        Text(pawn->Coordinates), ToString(pawn->Direction)));
        }
        const BoardManager& board = State.BoardManager;
        // Inverting an empty board gives the full set of hexes, so a change on a hex that the
        // script did not name is caught too.
        for (const HexCoords hex : BitBoard().Inverted()) {
            const auto add = [&](std::string_view fact) { facts.push_back(fmt::format("{} {}", Text(hex), fact)); };
            const auto special = board.TryGetSpecialHex(hex);
            const auto* delayed = State.DelayedEffectManager.TryGetEffect(hex);
            add(Name(board.GetShape(hex)));
            add(special ? (*special)->StringId : "plain");
            add(fmt::format("embers {}", board.Embers[Board::CoordsToIdx(hex)]));
            add(delayed ? fmt::format("in {}", delayed->RoundsLeft) : "quiet");
            add(board.HasFlag(hex, HexFlags::Custom1) ? "flagged" : "unflagged");
        }
        return facts;
    }
};

// Setup is cast before the first snapshot, so Changes must list only what Script itself did. With
// a setup of damage(self, 10) the hero stands at 2/10, and a drain of 3 is expected as "hero
// 2/13".
struct Case {
    const char* Script;
    const char* Changes;
    const char* Setup = "";
};

void ExpectChanges(std::initializer_list<Case> cases) {
    for (const auto& [script, changes, setup] : cases) {
        // A new scene for each case keeps cases independent: their order does not matter, and each
        // starts from 3 mana and full health.
        Scene scene;
        scene.CastAtFoe(setup);
        EXPECT_EQ(scene.ChangesBy(script), changes) << script;
    }
}

TEST(ScriptActions, Combat) {
    // Leaves the hero at 10 of 20 health, so there is room to see healing: a drain of 5 gives 15,
    // while heal(self, 99) stops at 20.
    constexpr const char* HurtHero = "damage(self, 10);";
    // An overkill of 8 on the foe's 5 health hands 3 to excess, so far drops from 10 to 7; exactly
    // 5 leaves nothing over and mark is not cast. With true as its last argument an attack draws
    // no blow in return. The bonus of 1 makes a hit of 3, yet the ally's own attack still reads 2
    // afterwards. A hero who is phased out gains nothing from a drain, though the foe still loses
    // 3.
    ExpectChanges({
        {"damage(pawns(board, others), 2);", "foe 2/3; far 0/8; stray 0/8"},
        {"damage(coords(2,2), 2);", ""},
        {"damage_triggering_slay(target, 5);", "foe dead"},
        {"damage_and_apply(target, 1, mark);", "foe 2/4; 3,3 ours"},
        {"damage_and_if_kill(enemy_pawns(board), 5, mark);", "foe dead; far 0/5; 3,3 ours"},
        {"damage_and_overkill(target, 8, excess);", "foe dead; far 0/7"},
        {"damage_and_overkill(target, 5, mark);", "foe dead"},
        {"damage_and_fatigue(target, 2);", "foe 2/3; foe Fatigue 1"},
        {"drain(target, 3);", "hero 2/13; foe 2/2", HurtHero},
        {"drain(target, 3);", "foe 2/2", "damage(self, 10); phase_out(self, coords(2,2), 1, none);"},
        {"drain_and_if_kill(target, 5, mark);", "hero 2/15; foe dead; 3,3 ours", HurtHero},
        {"heal(self, 99);", "hero 2/20", HurtHero},
        {"kill(target); damage(target, 1);", "foe dead"},
        {"attack(front(self), target, false);", "ally 2/3; foe 2/3"},
        {"add_atk_only_bonus(front(self), 1); attack(front(self), target, true);", "foe 2/2"},
        {"attack_cleave(front(self), enemy_pawns(board), true);", "foe 2/3; far 0/8"},
    });
}

TEST(ScriptActions, Movement) {
    // Running into a pawn or the board's edge costs 2 health, and a collision between pawns costs
    // it to both; push_until_blocked stops short without harm. Its mark at 4,3 reads "enemy"
    // because it is cast for the side of the pushed foe. When foe and stray are both sent to 4,3
    // the foe takes it and the stray ends on 5,2; with the foe immobile the stray gets 4,3. In the
    // last summon setup the dummies fill the hexes around 0,3, and being placed beforehand they
    // are not listed.
    ExpectChanges({
        {"push(target, away);", "foe 3,2"},
        {"push(target, towards);", "ally 2/3; foe 2/3"},
        {"push(target, direction(any));", "foe 4,3"},
        {"push(coords(5,3), from_target);", "stray 6,3"},
        {"push(coords(3,1), target); push(self, opposite_self);", "hero 3,6; far 3,2"},
        {"push_batch(line(self, dir1, 3), self);", "hero 3,4; ally 3,3; foe 3,2"},
        {"push_batch(target, source);", "foe 3,2"},
        {"push_until_collide(target, dir6);", "foe 0,3; foe 2/3"},
        {"push_until_collide_batch(enemy_pawns(board), dir6);", "foe 0,3; foe 2/3; far 2,1; far 0/8"},
        {"push_until_blocked(target, dir3, mark);", "foe 4,3; 4,3 enemy"},
        {"rotate(enemy_pawns(board), dir2);", "far Dir2", "set_flag(target, immobile);"},
        {"rotate_towards(sum(target, coords(5,3)), coords(5,3));", "foe Dir3"},
        {"rotate_and_try_move_towards(area([3:3; 5:3]), coords(4,3));", "foe 4,3; foe Dir3"},
        {"move_towards(target, coords(3,6));", "foe 2,4"},
        {"move_towards(area([3:3; 5:3]), coords(4,3));", "foe 4,3; stray 5,2"},
        {"move_towards(area([3:3; 5:3]), coords(4,3));", "stray 4,3", "set_flag(target, immobile);"},
        {"charge_at(target, coords(3,1));", "foe 3,2; foe Dir1; foe held"},
        {"charge_at(target, target);", "foe held"},
        {"charge_at_and_attack(target, coords(5,3));", "foe 4,3; foe Dir3; foe held; stray 0/8"},
        {"swap(self, target);", "hero 3,3; foe 3,5"},
        {"swap_with_rotation(self, target);", "hero 3,3; hero Dir4; foe 3,5; foe Dir1"},
        {"swap(self, target);", "", "set_flag(target, ensnared);"},
        {"try_move_or_cast_if_occupied(self, coords(2,2), dir2, mark);", "hero 2,2; hero Dir2"},
        {"try_move_or_cast_if_occupied(self, target, dir2, mark);", "3,3 ours"},
        {"try_move_or_cast_if_occupied(self, coords(8,3), dir2, mark);", ""},
        {"move_nearest_and_cast_if_occupied(self, coords(0,3), self, mark);", "hero 0,4; 0,3 ours",
         "summon(dummy, area([0:3; 1:2-3]), dir1);"},
        {"phase_out(target, coords(2,2), 1, none);", "foe away; foe held"},
    });
}

TEST(ScriptActions, APhaseOutWithoutAnEffectComesBackWithTheEmptyOne) {
    Scene scene;
    scene.CastAtFoe("phase_out(target, coords(2,2), 1, none);");
    const auto& queue = scene.State.PawnsManager.PhaseInQueue;
    // Asserted rather than expected, since front() on an empty queue would be undefined.
    ASSERT_EQ(queue.size(), 1U);
    EXPECT_EQ(queue.front().Effect, SpellEffectId(0));
}

TEST(ScriptActions, Pawns) {
    // The area 2-3:3 covers 2,3 and 3,3, but the foe holds 3,3, so one soldier appears; the force
    // variants kill the occupant instead. Negative stacks turn into the opposite kind: -2 shield
    // becomes Exposed 2, and -3 exposed becomes Shield 3, of which one is then removed.
    // mod_stats_permanent leaves the figures on the board alone, hence the empty result.
    ExpectChanges({
        {"summon(soldier, area([2-3:3]), dir2);", "new ours 2/5 2,3 Dir2"},
        {"summon_force(dummy, target, away);", "foe dead; new ours 0/10 3,3 Dir1"},
        {"summon_neutral(dummy, coords(2,5), towards);", "new neutral 0/10 2,5 Dir3"},
        {"summon_upgraded(soldier, coords(2,3), basic, 2, 3);", "new ours 4/8 2,3 Dir1"},
        // Away from its own hex is no direction: each side takes its usual facing.
        {"summon_neutral_force(dummy, self, away);", "hero dead; new neutral 0/10 3,5 Dir4"},
        {"summon_force(dummy, self, away);", "hero dead; new ours 0/10 3,5 Dir1"},
        {"summon_enemy(soldier, coords(2,3), direction(any));", "new enemy 2/5 2,3 Dir3"},
        {"entomb(target, dummy, player);", "foe away; foe held; new ours 0/10 3,3 Dir4"},
        {"set_flag(target, cannot_be_entombed); entomb(target, dummy, player);", ""},
        {"entomb_force(target, dummy, neutral);", "foe away; foe held; new neutral 0/10 3,3 Dir4",
         "set_flag(target, cannot_be_entombed);"},
        {"hide(target);", "foe 7,7; foe Dir1"},
        {"builtin_sing(enemy_pawns(board));", "foe neutral", "set_flag(coords(3,1), immune_to_sing);"},
        {"mod_stats(target, 2, -1);", "foe 4/4"},
        {"mod_stats_permanent(target, 2, 2, 0);", ""},
        {"add_kw(target, eager);", "foe eager"},
        {"activate(board, awake); activate(board, slay);", "foe 3/5", "add_kw(target, eager);"},
        {"int n = -2; add_stacks(self, shd, n); add_stacks(target, shd, n); add_mana(n);",
         "mana 1; hero Exposed 2; foe Exposed 2"},
        {"add_stacks(target, exp, -3); remove_stacks(target, shd, 1);", "foe Shield 2"},
        {"clear_stacks(target, shd);", "foe Shield 0", "add_stacks(target, shd, 3);"},
        {"set_flag(self, unruly_move); clear_flag(target, standard_move_available);", "hero held; foe held"},
    });
}

TEST(ScriptActions, BoardAndCasting) {
    // The case with coords(-1,4) and coords(8,3) feeds hexes off the board, and an empty area, to
    // the hex actions and expects no change at all. The shrine at 0,6 survives because it is not
    // adjacent to the target. In cast_random the 0 keeps recoil from being picked, so the result
    // is certain despite the draw.
    ExpectChanges({
        {"shape(target, ally); shape(self, any);", "3,3 ours; 3,5 enemy"},
        {"clear_shape(board);", "3,3 neutral", "shape_for_player(target);"},
        {"create_special_hex(target, moss);", "3,3 moss"},
        {"remove_special_hex(board);", "3,3 plain", "create_special_hex(target, moss);"},
        {"disable_shrine(adjacent(target));", "2,2 plain", "create_special_hex(area([2:2; 0:6]), shrine);"},
        {"create_embers(coords(2,2), 3);", "2,2 embers 3"},
        {"spawn_delayed(target, fuse, 2);", "3,3 in 2"},
        {"remove_delayed(board);", "3,3 quiet", "spawn_delayed(target, fuse, 2);"},
        {"set_hex_flag(sum(self, target), custom_1); clear_hex_flag(self, custom_1);", "3,3 flagged"},
        {"let off = area([]); let out = sum(coords(-1,4), coords(8,3)); set_hex_flag(out, custom_1);"
         "clear_hex_flag(out, custom_1); clear_shape(out); remove_special_hex(out); disable_shrine(out);"
         "create_embers(out, 1); builtin_lflame(off);",
         ""},
        {"builtin_lflame(target);", "hero 2/18; ally 2/3; foe 2/3; 3,3 ours"},
        {"cast(enemy_pawns(board), mark);", "3,1 ours; 3,3 ours"},
        {"cast(target, recoil); cast_from(self, recoil, target); cast_from(self, recoil, enemy_hero);",
         "hero 2/19; foe 2/4"},
        {"cast_random(enemy_pawns(board), recoil:0, mark:2);", "3,1 ours; 3,3 ours"},
    });
}

TEST(ScriptActions, Order) {
    // The foe has 5 health, so "> 4" takes the first branch and "> 5" the second. In the mana case
    // 5 - 2 is added to 3, giving 6; reading health after the damage would have added 0. With
    // armour created ahead of the hit, 3 damage becomes 2 and leaves 2/3, and with armour removed
    // ahead of it the full 3 leaves 2/2.
    ExpectChanges({
        {"if (get_hp(target) > 4) { add_mana(1); } else { kill(target); } if (0) { kill(self); }", "mana 4"},
        {"if (get_hp(target) > 5) { add_mana(1); } else { kill(target); }", "foe dead"},
        // Values are read before any action.
        {"damage(target, 3); add_mana(get_hp(target) - 2);", "mana 6; foe 2/2"},
        // The summon runs first, finds the hex taken and fails.
        {"kill(target); summon(dummy, target, dir1);", "foe dead"},
        // A change of rules goes to the front.
        {"damage(target, 3); create_er(armour);", "foe 2/3"},
        {"damage(target, 3); remove_er(armour);", "foe 2/2", "create_er(armour);"},
    });
}

// Two summons aimed at one hex show which went first. What an activated keyword made waits in the run's list, so a
// summons written after the activation waits behind it rather than going ahead of it.
TEST(ScriptActions, SummonsAroundAnActivatedKeywordKeepTheWrittenOrder) {
    const std::pair<const char*, const char*> cases[] = {
        {"activate(self, trait); summon_neutral(dummy, coords(2,3), dir2);", "new ours 2/5 2,3 Dir2"},
        {"summon_neutral(dummy, coords(2,3), dir2); activate(self, trait);", "new neutral 0/10 2,3 Dir2"},
    };
    // Only the first summon to reach 2,3 succeeds, so the owner of the new pawn there names the
    // winner.
    for (const auto& [script, changes] : cases) {
        for (const bool unseen : {false, true}) {
            Scene scene;
            // Set before the keyword is given and the script is cast, so the whole run takes the
            // unseen path.
            scene.State.Unseen = unseen;
            scene.GiveKeyword(scene.Hero, scene.Db.AddKeyword("call", {{.Script = "summon(soldier, coords(2,3), dir2);",
                                                                        .Flag = TriggerFlag::Trait}}));
            EXPECT_EQ(scene.ChangesBy(script), changes) << script << (unseen ? ", unseen" : ", shown");
        }
    }
}

TEST(ScriptActions, FaultsAreLoggedAndTheRunGoesOn) {
    // In this scene enemy_hero selects nothing, which supplies the empty selectors. The last
    // message stops before the nesting limit, so changing that number does not break the test.
    const std::pair<const char*, const char*> cases[] = {
        {"summon_attachment(coords(2,2), dummy, enemy_hero, dir1);", "Tried to spawn attachment but parent is empty"},
        {"try_move_or_cast_if_occupied(self, enemy_hero, dir1, mark);",
         "Tried to try_move_or_cast_if_occupied to an empty selector"},
        {"phase_out_to_nearby(self, enemy_hero, 1, none);", "phase_out_nearby with empty target selector"},
        {"rotate(self, from_target);", "Invalid direction definition FromTarget"},
        {"activate(self, trait);", "activate is nested more than"},
    };
    for (const auto& [script, message] : cases) {
        Scene scene;
        // The keyword activates itself without end, which is what the last case needs; the other
        // scripts do not set it off.
        scene.GiveKeyword(scene.Hero, scene.Db.AddKeyword(
                                          "echo", {{.Script = "activate(self, trait);", .Flag = TriggerFlag::Trait}}));
        const LogCapture log;
        // "mana 4" alone means that the action after the fault still ran and that the fault left
        // no trace. The rotate case is aimed at the hero, who already faces Dir1, so a fallback to
        // Dir1 does not show.
        EXPECT_EQ(scene.ChangesBy(std::string(script) + "add_mana(1);"), "mana 4") << script;
        EXPECT_TRUE(log.Contains(message)) << script;
    }
}

TEST(ScriptActions, KindsWithoutBehaviourAreLoggedByName) {
    using Type = ScriptAction::ActionType;
    Scene scene;
    const SpellEffectId effect = scene.Db.AddEffect("odd", "rotate(target, from_target); add_mana(1);");
    // The stored script is edited in place, so the command below, which looks the effect up by id,
    // runs the altered actions and directions.
    Script& script = FixtureDatabase::Edit(effect).Script;
    for (DirectionDefinition& direction : script.ValueDefinitions.Directions)
        direction.Type = DirectionDefinition::Kind(16);
    auto& actions = script.ActionBlocks[0].Actions;
    // Each one is put at the front, so they run in reverse: 150, then SpawnRandom, then
    // MoveForwardUntilBlocked, which is the order of errors expected below. A kind without a name
    // is logged as its number.
    for (const Type type : {Type::MoveForwardUntilBlocked, Type::SpawnRandom, Type(150)})
        actions.insert(actions.begin(), ScriptAction{.Type = type});

    const LogCapture log;
    scene.Run<RunEffectScriptCommand>(effect, PlayerId::One, HexCoords{3, 3}, Direction::Dir3, scene.Hero.Coordinates,
                                      0);
    EXPECT_THAT(log.Errors(),
                testing::ElementsAre("Unknown action type 150", "Unknown action type SpawnRandom",
                                     "Unknown action type MoveForwardUntilBlocked", "Invalid direction definition 16"));
    EXPECT_EQ(scene.State.HumanPlayer().Mana, 4);
    // The foe started at Dir4, so this shows that the rotate still took place, with the unknown
    // direction treated as Dir1.
    EXPECT_EQ(scene.Foe.Direction, Direction::Dir1);
}

TEST(ScriptActions, AnEndlessChainIsCutShortAndTheNextActionIsWhole) {
    // The first two loops start from the heal, as the foe is at full health, and the third from
    // the attack. In the second each heal starts two more, so waiting scripts multiply instead of
    // following one another singly.
    const TriggerText loops[] = {
        {Kind::Overheal, "heal(self, 1);"},
        {Kind::Overheal, "heal(self, 1); heal(self, 1);"},
        {Kind::Attacked, "attack(self, source, true);"},
    };
    for (const TriggerText& loop : loops) {
        Scene scene;
        const KeywordId restless = scene.Db.AddKeyword("restless", {loop});
        scene.GiveKeyword(scene.Ally, restless);
        scene.GiveKeyword(scene.Foe, restless);
        const LogCapture log;
        scene.CastAtFoe("heal(target, 1); attack(front(self), target, true);");

        // A cut chain is reported once, not once for each script that was dropped.
        EXPECT_EQ(log.Errors().size(), 1u) << loop.Script;
        EXPECT_TRUE(log.Contains("Scripts keep setting each other off")) << loop.Script;
        // Scripts left over from the chain would run with this cast and add facts of their own, so
        // "mana 4" alone shows that nothing was carried over.
        EXPECT_EQ(scene.ChangesBy("add_mana(1);"), "mana 4") << loop.Script;
    }
}

TEST(ScriptActions, AChainIsCutShortAtTheSameScriptWhetherOrNotTheBattleIsShown) {
    // Where nothing is shown the effect is never made, but a script that does more than show it still counts towards
    // the limit; one that only shows counts on neither.
    for (const char* shows : {"vfx(self, glow); set_value(value);", "vfx(self, glow);"}) {
        SCOPED_TRACE(shows);
        // Indexed by the bool below: 0 holds the shown battle, 1 the unseen one.
        std::string ends[2];
        for (const bool unseen : {false, true}) {
            Scene scene;
            scene.Db.Data().VFX.FieldVFX.push_back({"glow", "glow"});
            scene.State.Unseen = unseen;
            // Both outlast the chain, so the wounds show where it was cut short.
            const KeywordId restless = scene.Db.AddKeyword(
                "restless", {{Kind::Attacked, "attack(self, source, true);"}, {Kind::Attacked, shows}});
            for (Pawn* pawn : {&scene.Ally, &scene.Foe}) {
                // At 2 damage a hit, each can take 4,999 hits and still stand.
                pawn->BaseMaxHp = pawn->Health = 10'000;
                scene.GiveKeyword(*pawn, restless);
            }
            const LogCapture log;
            scene.CastAtFoe("attack(front(self), target, true);");
            EXPECT_TRUE(log.Contains("Scripts keep setting each other off"));
            ends[unseen] = DescribeState(scene.State);
        }
        EXPECT_EQ(ends[0], ends[1]);
    }
}

// Where nothing is shown, a run whose one effect is the stacks that it adds keeps them as a step of the rules, and
// any further effect makes that step into its command again, ahead of it.
TEST(ScriptActions, StacksThatKeywordsAddPlayOutTheSameWhetherOrNotTheBattleIsShown) {
    const std::vector<TriggerText> keywords[] = {
        {{Kind::Attacked, "add_stacks(self, str, 1);"}},
        {{Kind::Attacked, "add_stacks(self, weak, 2); add_stacks(source, str, 1); add_stacks(source, weak, 1);"}},
        {{Kind::Attacked, "add_stacks(self, shd, 1); damage(source, 1); add_mana(1);"}},
        {{Kind::Attacked, "add_stacks(pawns(board, any), psn, 1);"}},
        // A death by fatigue, credited to the attacker.
        {{Kind::Attacked, "add_stacks(self, fat, 9);"}},
        // The stacks' own scripts run within the step's level, before what follows the attack.
        {{Kind::Attacked, "add_stacks(self, str, 1);"},
         {Kind::GainedStacks, "damage(source, 1); add_stacks(self, shd, 1);", TargetMask::Any,
          Modifier::Kind::Strength}},
        // Endless: cut short at the same script either way.
        {{Kind::GainedStacks, "add_stacks(self, str, 1);", TargetMask::Any, Modifier::Kind::Strength},
         {Kind::Attacked, "add_stacks(self, str, 1);"}},
    };
    for (const std::vector<TriggerText>& triggers : keywords) {
        SCOPED_TRACE(triggers.front().Script);
        std::string ends[2];
        for (const bool unseen : {false, true}) {
            Scene scene;
            scene.State.Unseen = unseen;
            const KeywordId keyword = scene.Db.AddKeyword("stacking", triggers);
            scene.GiveKeyword(scene.Ally, keyword);
            scene.GiveKeyword(scene.Foe, keyword);
            const LogCapture log;
            scene.State.Actions().Attack(scene.Ally, scene.Foe);
            // The errors are joined to the state, so an endless chain must also be reported alike
            // in both battles, and a finite one must not log in just one of them.
            ends[unseen] = DescribeState(scene.State) + fmt::format("{}", fmt::join(log.Errors(), "; "));
        }
        EXPECT_EQ(ends[0], ends[1]);
    }
}

TEST(ScriptActions, RunCommandsReachTheRunOnlyFromBlocksThatRan) {
    Scene scene;
    scene.CastAtFoe("none(); if (0) { none(); none(); } else { none(); }");
    // One effect comes from the leading none() and one from the else block. Running the wrong
    // branch would give 3, and running both would give 4.
    EXPECT_EQ(scene.State.MapEffects.size(), 2u);
}

TEST(ScriptActions, LastingChangesReachTheDeck) {
    Scene scene;
    scene.Display();
    // Cards are drawn from the end of this list, so the first draw below gives bolt, index 1, and
    // the second the soldier, index 0.
    BattleDeck& deck = scene.GiveDeck(PlayerId::One, {scene.Db.Soldier, scene.Db.AddSpell("bolt", "")});
    scene.State.GameStateManager.AddRule(
        scene.Db.AddRule("thrift", {{Kind::PlayerSpellCast, "mod_cost_permanent(0 - spell_cost);"}}));

    scene.State.Actions().AttackCard(deck.Draw().Card, {2, 2});
    // The rule takes the spell's own cost of 1 off the card for good, and the upgrade is kept
    // under the card's place in the deck.
    EXPECT_EQ(deck.GetUpgrades(1).Cost, -1);

    scene.State.Actions().Spawn(deck.Draw().Card, {2, 5});
    scene.CastAtFoe("mod_stats_permanent(coords(2,5), 1, 2, 3); exhaust(board);");
    EXPECT_EQ(deck.GetUpgrades(0), (CardUpgrades{.Attack = 1, .Health = 2, .Cost = 3}));
    EXPECT_EQ(deck.CardStates[0], CardState::Exhausted);
}

TEST(ScriptActions, AGrantedShotIsRememberedAfterItIsTakenAway) {
    Scene scene;
    scene.CastAtFoe("set_flag(sum(self, target), shooter); clear_flag(target, shooter);");
    EXPECT_TRUE(scene.Hero.IsShooter());
    EXPECT_FALSE(scene.Foe.IsShooter());
    EXPECT_TRUE(scene.Foe.TempWasShooter());
}

TEST(ScriptActions, RepeatsTheLastSpellOnANewTarget) {
    Scene scene;
    const CardPtr bolt = scene.GiveCard(
        PlayerId::One, scene.Db.AddSpell("bolt", "damage(target, 2);", {.Targets = "enemy_pawns(board)"}));
    const CardPtr again = scene.GiveCard(
        PlayerId::One, scene.Db.AddSpell("again", "repeat_last_spell(target);", {.Targets = "last_spell_used_target"}));
    // Asks for the valid targets anew on each call, because they depend on which spell was cast
    // last.
    const auto targets = [&] { return scene.State.ValidFieldsFor().AttackCard(*again).size(); };

    // No spell has been cast yet, so there is no target rule to borrow.
    EXPECT_EQ(targets(), 0u);
    scene.State.Actions().AttackCard(bolt, scene.Foe.Coordinates);
    // Now bolt's rule applies. The foe survived with 3 health, so it and far are the two enemy
    // pawns.
    EXPECT_EQ(targets(), 2u);
    scene.State.Actions().AttackCard(again, scene.Far.Coordinates);
    // The 2 damage is bolt's, repeated on far. Each of the two casts also cost 1 mana, which takes
    // 3 down to 1.
    EXPECT_EQ(scene.Far.Health, 8);
    EXPECT_EQ(scene.State.HumanPlayer().Mana, 1);
}

TEST(ScriptActions, StabilisesSpellsInHandOrEverywhere) {
    Scene scene;
    const SpellCardId bolt = scene.Db.AddSpell("bolt", "");
    BattleDeck& deck = scene.GiveDeck(PlayerId::One, {scene.Db.Soldier, bolt, bolt});
    std::ranges::fill(deck.CardStates, CardState::InDeckUnstable);
    deck.Draw();
    const auto unstable = [&] {
        // A new context per call, so no value is left from the reading before; set_value brings
        // the script's result out through it.
        ScriptContext context{scene.State};
        ScriptEngine::RunIntoCommandLists(
            scene.Db.Compile("set_value(get_unstable_spell_count_in_hand() + mul(10, get_unstable_spell_count()));"),
            context);
        return context.Value;
    };

    // The ones digit counts unstable spells in hand and the tens digit those anywhere. The drawn
    // bolt is in both counts and the other bolt only in the second: 1 + 10 * 2 = 21. Clearing the
    // hand leaves 0 + 10 * 1.
    EXPECT_EQ(unstable(), 21);
    scene.CastAtFoe("clear_unstable_on_spells_in_hand();");
    EXPECT_EQ(unstable(), 10);
    scene.CastAtFoe("clear_unstable_on_spells();");
    EXPECT_EQ(unstable(), 0);
    // The soldier is not a spell, so even the wider clear leaves it unstable.
    EXPECT_EQ(deck.CardStates[0], CardState::InDeckUnstable);
}

using ShownScripts = ShownBattleTest;

TEST_F(ShownScripts, EffectsComeFirstAndTheLastHexLeads) {
    Db.Data().VFX.FieldVFX.push_back({"glow", "glow"});
    Place(Db.Soldier, Two, {3, 3});
    PlayScript("push_up(target); hide_enemy_panel(); vfx(area([2-3:3]), glow); vfx_dir(coords(4,4), glow, dir2);",
               {3, 3});

    // Effects come out in reverse, the last vfx written first and 3,3 before 2,3, and they precede
    // the animation and the panel call although the script names those first. These last two keep
    // their written order.
    EXPECT_THAT(Screen.Only({"SpawnEffect", "Animate", "HideEnemyPanel"}),
                testing::ElementsAre("SpawnEffect glow (4, 4) Dir2", "SpawnEffect glow (3, 3)",
                                     "SpawnEffect glow (2, 3)", "AnimatePushUp soldier", "HideEnemyPanel"));
}

TEST_F(ShownScripts, EveryRunTakesATagOfItsOwnWhateverThreadItIsOn) {
    constexpr int RunsPerThread = 20'000;
    Place(Db.Soldier, Two, {3, 3});
    const auto shownTag = [&] {
        PlayScript("mod_stats(target, 1, 0);", {3, 3});
        // Takes the latest call, since earlier ones stay recorded. The tag is its first argument,
        // and stoi skips the space in front of it.
        const std::string call = Screen.Only({"ShowStatChange"}).back();
        return std::stoi(call.substr(call.find(' ')));
    };
    const Script idle = Db.Compile("");
    // Each thread works on its own copy of the battle and only reads the shared script, so what
    // the threads contend for is the source of the tags.
    const auto think = [&idle](const std::shared_ptr<BattleState>& copy) {
        ScriptContext context{*copy};
        for (int i = 0; i < RunsPerThread; ++i)
            ScriptEngine::RunIntoCommandLists(idle, context);
    };

    const int first = shownTag();
    {
        // The inner block matters: the worker is joined at its end, so its runs are finished
        // before the last tag is read.
        const std::jthread worker(think, State.Copy());
        think(State.Copy());
    }
    // Even a run of an empty script takes a tag. Two threads of 20,000 runs use 40,000, and the
    // last shown run takes one more; a tag handed out twice would make the sum fall short.
    EXPECT_EQ(shownTag(), first + 2 * RunsPerThread + 1);
}

} // namespace
} // namespace veyrun
