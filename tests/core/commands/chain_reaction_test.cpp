/*
 * Plays random mixes of scripted actions on a small board and checks after each play that the
 * battle state is sound and the screen agrees with it. The test parameter seeds the fixture's
 * random source, which picks the death script, the units, their owners and the actions of each
 * later script. Units that run the death script when they die pass the trouble on to a neighbour,
 * and both scripts are traced so that a failure tells what was played.
 */
#include "core/util/arrays.h"
#include "support/core/battle_audit.h"
#include "support/core/shown_battle_test.h"

#include <fmt/format.h>

namespace veyrun {
namespace {

/// Actions that kill, move, remove and replace pawns. A script chooses all its pawns before any of its commands
/// executes, so in a random mix each command meets pawns that the ones before it have already dealt with.
constexpr std::array Actions = {
    "damage(victim, 4);",
    "damage_and_fatigue(victim, 1);",
    "kill(victim);",
    "heal(victim, 3);",
    "mod_stats(victim, 0, 0 - 3);",
    "attack(victim, {other}, false);",
    "attack_cleave(victim, adjacent(victim), false);",
    "charge_at_and_attack(victim, {other});",
    "rotate_towards(victim, {other});",
    "push(victim, dir3);",
    "push_batch(adjacent(victim), dir1);",
    "push_until_collide(victim, dir5);",
    "swap(victim, {other});",
    "move_towards(victim, {other});",
    "if (count(victim) > 0) {{ try_move_or_cast_if_occupied(victim, {hex}, dir1, blank_spell); }}",
    "phase_out(victim, {hex}, 1, none);",
    "phase_out_force(victim, {hex}, 1, none);",
    "phase_out_to_nearby(victim, {hex}, 1, none);",
    "entomb(victim, archer, enemy);",
    "builtin_sing(victim);",
    "summon_force(soldier, {hex}, dir2);",
    "summon_enemy(soldier, {hex}, dir2);",
    "if (count(victim) > 0) {{ summon_attachment({hex}, dummy, victim, dir1); }}",
};

class ChainReactions : public ShownBattleTest, public testing::WithParamInterface<int> {
protected:
    std::string RandomAction() {
        // The pattern is picked at run time, so fmt has to be told not to check it while
        // compiling. Doubled braces come out single, and an action without a placeholder leaves
        // the named arguments unused.
        return fmt::format(fmt::runtime(Actions[_random.NextInt(Count(Actions))]),
                           fmt::arg("other", "random(pawns(board, any), 1)"),
                           fmt::arg("hex", "random(nearby(coords(3, 3)), 1)"));
    }

    // The multiplier is odd and the product wraps, so different parameters give different seeds.
    Random _random{static_cast<std::uint32_t>(GetParam()) * 2654435761u};
};

TEST_P(ChainReactions, LeaveASoundStateAndAScreenThatMatchesIt) {
    const std::string onDeath = "let victim = random(pawns(adjacent(self), any), 1);" + RandomAction();
    SCOPED_TRACE("On death: " + onDeath);
    const PawnCardId volatileUnit =
        Db.AddUnit("volatile", 3, 4, {.Keywords = {Db.AddKeyword("burst", {{When::Death, onDeath}})}});
    Place(Db.AddUnit("bystander", 0, 999, {.Flags = PawnFlags::Immobile}), One, {0, 6});
    for (const HexCoords hex :
         {HexCoords{3, 3}, HexCoords{4, 3}, HexCoords{3, 2}, HexCoords{2, 4}, HexCoords{3, 4}, HexCoords{5, 2}})
        Place(_random.NextBool() ? volatileUnit : Db.Soldier, _random.NextBool() ? One : Two, hex);

    for (int step = 0; step < 8 && !State.GameFinished; ++step) {
        std::string script = "let victim = random(pawns(nearby(target), any), 1);";
        for (int i = 0; i < 3; ++i)
            script += RandomAction();
        SCOPED_TRACE(script);
        PlayScript(script, {3, 3});
        if (step % 2 == 1) Scene.EndTurn();
        // An assertion ends the case at the first bad step, since later ones would only build on a
        // broken state.
        ASSERT_THAT(FindBrokenInvariants(State), testing::IsEmpty());
        ASSERT_EQ(Screen.FindViewMismatch(), "");
    }
}

// The end of the range is left out: the seeds are 1 to 30.
INSTANTIATE_TEST_SUITE_P(Seeds, ChainReactions, testing::Range(1, 31));

} // namespace
} // namespace veyrun
