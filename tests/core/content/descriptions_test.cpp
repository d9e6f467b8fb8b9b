/// Holds the game's descriptions against their scripts. The position and the steps are those of `ShippedBattle`.

#include "support/core/shipped_battle.h"

namespace veyrun {
namespace {

// One row of a table. `Given` and `When` are steps separated by commas, and `Then` is compared
// with the readings after `When`. Those are the new values and not the differences: `mana=4` says
// that 4 is left, not that 4 was spent.
struct Case {
    // Steps that only prepare. What they change is part of the starting point and does not show up
    // in `Then`, unless `When` changes it again.
    std::string_view Given;
    // The steps under test. Several are allowed where an effect needs time, as in `end, end`, and
    // then only the final state is read, not what lies between.
    std::string_view When;
    /// Everything that changes.
    std::string_view Then;
};

// Runs the rows independently of each other, so they can be added, removed or put in another order
// freely. A wrong row does not stop the rows after it.
void Check(std::initializer_list<Case> cases) {
    for (const Case& each : cases) {
        SCOPED_TRACE(fmt::format("{} / {}", each.Given, each.When));
        ShippedBattle battle;
        battle.Do(each.Given);
        // Read after `Given` and before `When`, so that the wounds, costs and moves of the
        // preparation drop out of the comparison.
        const ShippedBattle::Readings before = battle.Read();
        // A refused step is recorded as a failure and the loop goes on. `Given` has no such guard
        // above: an exception there leaves `Check` and ends the test, so the remaining rows are
        // not tried.
        EXPECT_NO_THROW(battle.Do(each.When));
        // The whole text has to match, which makes silence a claim as well: a side effect that the
        // row does not mention fails it. The readings stand in alphabetical order with one space
        // between them, and a new row must keep to that.
        EXPECT_EQ(battle.ChangesSince(before), each.Then);
    }
}

// The starting position can be read out of the rows: the hero stands at 2:4, the ally at 2:3, near
// at 3:3, weak at 4:3 and far at 4:2. `sp_foxfire` takes 2 health from all five and leaves 13, 3,
// 8, 1 and 8, so they begin with 15, 5, 10, 3 and 10.
TEST(Descriptions, SpellsAndSkills) {
    // Mana begins at 5, so `mana=4` means a cost of 1, and a row without mana, such as
    // `sp_root_tunnel`, means that the play is free. A piece that joins the board is written with
    // its hex, attack and health: `tk_standing_stone@3:4=0/5` has no attack and 5 health. A unit
    // that has left the board reads `at=gone`.
    Check({
        {"", "play sp_impale 3:3", "mana=4 near.health=7"},
        {"", "play sp_overgrow 3:3", "mana=4 shaped=10"},
        {"", "play sp_briar_burst 3:3", "mana=3 near.health=7 shaped=4"},
        {"", "play sp_entangle 3:3", "mana=4 near.kw_rooted=1 near.weakness=2"},
        {"", "play sp_barkskin 2:3", "ally.kw_thorns=1 ally.shield=3 mana=4"},
        {"", "play sp_wild_growth 2:3", "ally.attack=5 ally.health=8 mana=3 shaped=2"},
        {"", "play sp_root_tunnel 1:4 1", "hero.at=1:4 hero.facing=1 hero.strength=1"},
        {"", "play sp_wake_saplings 1:4 1", "mana=3 tk_sapling@0:5=1/2 tk_sapling@1:4=1/2 tk_sapling@1:5=1/2"},
        {"", "play sp_thorn_cage 3:3", "mana=3 near.at=gone tk_thorn_cage@3:3=0/4"},
        {"", "play sp_foxfire 3:3", "ally.health=3 far.health=8 hero.health=13 mana=3 near.health=8 weak.health=1"},
        {"", "play sp_firebrand 3:3", "hero.embers=0 mana=4 near.health=5"},
        {"", "play sp_scatter_coals 3:3", "far.health=9 hero.embers=5 mana=4 near.health=9 weak.health=2"},
        {"", "play sp_flame_lash 3:3", "dropped=1 far.health=7 mana=3 near.health=7"},
        {"", "play sp_temper 2:3", "ally.attack=3 ally.health=9 hero.embers=0 mana=4"},
        {"", "play sp_smoke_screen 3:3", "mana=3 near.kw_dazed=1"},
        {"", "play sp_eruption 3:3", "far.health=5 hero.embers=0 mana=2 near.health=5 weak.at=gone"},
        {"", "play sp_stoke 2:4", "hero.embers=0 mana=7"},
        {"", "play sp_blazing_leap 3:4 1", "hero.at=3:4 hero.facing=1 mana=3 near.health=7 weak.at=gone"},
        {"", "play sp_steal_warmth 3:3", "hero.health=18 mana=3 near.health=7"},
        {"", "play sp_gust 3:3 1", "mana=4 near.at=3:0 near.health=8"},
        {"", "play sp_about_face 3:3 1", "near.exposed=1 near.facing=1"},
        {"", "play sp_changeover 3:3", "hero.at=3:3 near.at=2:4 near.exposed=2"},
        {"", "play sp_pile_on 3:3", "mana=3 near.health=6"},
        {"", "play sp_standing_stone 3:4", "mana=4 near.at=3:2 tk_standing_stone@3:4=0/5 weak.at=5:2"},
        {"", "play sp_undertow 2:4 1", "far.at=4:1 mana=3 near.at=3:2 weak.at=4:2"},
        {"", "play sp_mend 2:3", "ally.health=8 ally.regen=2 mana=4"},
        {"", "play sk_piercing_thorn 3:3", "mana=4 near.health=8 shaped=4"},
        {"", "play sk_bough 3:3", "far.health=8 mana=4 near.health=8"},
        {"", "play sk_kindle 2:3", "ally.shield=1 hero.embers=4 mana=4"},
        {"", "play sk_flare 3:3", "hero.embers=0 mana=4 near.health=7"},
        {"", "play sk_pole_vault 3:4 1", "hero.at=3:4 hero.facing=1 mana=4"},
        {"", "play sk_ferry_song 4:3", "mana=3 weak.side=3"},
    });
}

// Effects that come later, or that depend on something set up beforehand. `end` passes the turn to
// the other side, so two of them bring it back to the hero, whose mana then reads 7. That is why
// `mana=7` appears in rows whose spell has nothing to do with mana.
TEST(Descriptions, SpellsThatTakeMoreThanOneStep) {
    // After four ends, `sp_thorn_cage` leaves nothing but `mana=7`: near is back on its hex
    // without a scratch and the cage is gone. The echo row starts from near at 7 health and 4
    // mana, since `sp_impale` was played in `Given`. The skill repeats the 3 damage, leaving 4
    // health, and costs 2, leaving 2 mana.
    Check({
        {"", "play sk_lifetouch 2:4", "hero.health=17 mana=4 shaped=6"},
        {"", "play sp_slow_fuse 4:2, end, end, end", "far.health=5 mana=7 near.health=5 weak.at=gone"},
        {"", "play sp_vanish 3:3, end, end, end", "mana=7 near.exposed=2"},
        {"", "play sp_thorn_cage 3:3, end, end, end, end", "mana=7"},
        // The cage is an object: the ally's healing passes it by, and it crumbles as it would.
        {"give ally kw_mossbed", "play sp_thorn_cage 3:3, end, end, end, end", "ally.health=9 mana=7"},
        {"", "play sp_about_face_blunder 3:3 3", "mana=4 near.exposed=1 near.facing=3 weak.health=1"},
        {"move hero 3:4 2", "play sp_chain_spark 4:3", "far.health=9 mana=3 near.health=9 weak.at=gone"},
        {"", "play sp_firebrand_thrifty 4:3", "dropped=2 hero.embers=0 mana=4 weak.at=gone"},
        {"move hero 3:4 2", "play sp_steal_warmth 4:3", "hero.embers=5 hero.health=18 mana=3 weak.at=gone"},
        {"give ally kw_spore_burst", "play sp_encore 2:3", "ally.health=7 mana=4 near.poison=2 shaped=9"},
        {"play sp_impale 3:3", "play sk_echo 3:3", "mana=2 near.health=4"},
        {"play sp_entangle 3:3", "end, end", "mana=7"},
        {"play sp_smoke_screen 3:3", "hit hero near", "near.health=8"},
    });
}

// Read these rows beside those of the spell or skill without the suffix, because the difference
// between the two is what the upgrade promises. `sp_impale` leaves near with 7 health and
// `sp_impale_deep` with 5, so the upgrade adds 2 damage. `sp_foxfire_tame` differs by what is
// absent: the ally and the hero keep their health.
TEST(Descriptions, UpgradesThatChangeWhatHappens) {
    // Some upgrades need a position in which the difference can show. For `sp_mend_deep` the ally
    // first strikes a wearying foe, which leaves it with 3 health and 1 fatigue; the spell then
    // brings 3 health and takes the fatigue away. `sp_vanish_long` has two rows: after three ends
    // near is still gone, and after five it is back, with 4 exposed instead of 2.
    Check({
        {"", "play sp_impale_deep 3:3", "mana=4 near.health=5"},
        {"", "play sp_impale_seeding 3:3", "mana=4 near.health=7 shaped=10"},
        {"", "play sp_overgrow_nettles 3:3", "far.poison=2 mana=4 near.poison=2 shaped=10 weak.poison=2"},
        {"", "play sp_overgrow_clover 3:3",
         "ally.shield=1 ally.strength=1 hero.shield=1 hero.strength=1 mana=4 shaped=10"},
        {"", "play sp_briar_burst_perennial 3:3", "mana=3 near.health=7"},
        {"", "play sp_briar_burst_strangling 3:3", "mana=3 near.health=7 near.kw_rooted=1 shaped=4"},
        {"", "play sp_entangle_thicket 3:3",
         "far.kw_rooted=1 far.weakness=2 mana=4 near.kw_rooted=1 near.weakness=2 shaped=7 weak.kw_rooted=1 "
         "weak.weakness=2"},
        {"", "play sp_entangle_wring 3:3", "mana=4 near.facing=2 near.kw_rooted=1 near.weakness=2"},
        {"move hero 1:4 1", "play sp_barkskin_grove 2:3", "ally.kw_thorns=1 ally.shield=3 hero.shield=2 mana=4"},
        {"play sk_lifetouch 3:4", "play sp_root_tunnel_upheaval 3:4 1",
         "hero.at=3:4 hero.facing=1 hero.strength=1 near.health=8 weak.health=1"},
        {"", "play sp_wake_saplings_stout 1:4 1", "mana=3 tk_sapling@0:5=2/3 tk_sapling@1:4=2/3 tk_sapling@1:5=2/3"},
        {"", "play sp_thorn_cage_barbed 3:3", "far.health=8 mana=3 near.at=gone tk_thorn_cage@3:3=0/4 weak.health=1"},
        {"", "play sp_foxfire_tame 3:3", "far.health=8 mana=3 near.health=8 weak.health=1"},
        {"", "play sp_scatter_coals_blinding 3:3",
         "far.health=9 far.weakness=2 hero.embers=5 mana=4 near.health=9 near.weakness=2 weak.health=2 "
         "weak.weakness=2"},
        {"", "play sp_temper_edge 2:3", "ally.attack=3 ally.health=9 ally.strength=3 hero.embers=0 mana=4"},
        {"", "play sp_smoke_screen_cinders 3:3", "hero.embers=4 mana=3 near.kw_dazed=1"},
        {"", "play sp_eruption_shock 3:3", "far.at=5:1 far.health=5 hero.embers=0 mana=2 near.health=5 weak.at=gone"},
        {"", "play sp_slow_fuse_short 4:2, end", "far.health=5 mana=2 near.health=5 weak.at=gone"},
        {"", "play sp_stoke_hearth 2:4", "hero.embers=0 hero.health=19 mana=7"},
        {"", "play sp_blazing_leap_comet 3:4 1",
         "hero.at=3:4 hero.facing=1 mana=3 near.at=3:2 near.health=7 weak.at=gone"},
        {"", "play sp_gust_cutting 3:3 1", "mana=4 near.at=3:0 near.health=6"},
        {"", "play sp_changeover_far 4:3", "hero.at=4:3 weak.at=2:4 weak.exposed=2"},
        {"", "play sp_pile_on_roaring 3:3", "mana=3 near.health=4"},
        {"", "play sp_standing_stone_ward 3:4",
         "hero.shield=2 mana=4 near.at=3:2 tk_standing_stone@3:4=0/5 weak.at=5:2"},
        {"", "play sp_undertow_rip 2:4 1",
         "far.at=4:0 far.health=6 mana=2 near.at=3:0 near.health=8 weak.at=4:1 weak.health=1"},
        {"give near kw_wearying, hit ally near", "play sp_mend_deep 2:3",
         "ally.fatigue=0 ally.health=6 ally.regen=2 mana=4"},
        {"", "play sp_mend_circle 2:3", "ally.health=8 ally.regen=2 hero.health=18 mana=4"},
        {"", "play sp_vanish_long 3:3, end, end, end", "mana=7 near.at=gone"},
        {"", "play sp_vanish_long 3:3, end, end, end, end, end", "mana=7 near.exposed=4"},
        {"", "play sk_lifetouch_wide 2:4", "hero.health=19 mana=4 shaped=8"},
        {"move hero 3:4 2", "play sk_bough_sweeping 4:3", "mana=4 shaped=6 weak.at=6:1 weak.health=1"},
        {"", "play sk_pole_vault_blazing 3:4 1", "hero.at=3:4 hero.facing=1 hero.strength=2 mana=4"},
    });
}

// In a plain exchange from the starting hexes, ally and near take 2 from each other, leaving 3 and
// 8. From 3:2 the ally is not struck back, so rows that move it there show an effect without the
// return blow. The vigilant row turns that around: near answers even from there, and the ally
// drops to 3.
TEST(Descriptions, KeywordsInAFight) {
    // Foes can strike only in their own turn, hence the `end` in `Given` wherever near or far
    // attacks. Several rows prove a keyword by a missing reading: with `kw_bodyguard` the ally
    // loses the 2 health and the hero none, with `kw_surefooted` near is absent from what
    // `sk_bough` does, and with `kw_tireless` no fatigue appears, although `kw_wearying` gave 1 in
    // its own row.
    Check({
        {"give near kw_thorns", "hit ally near", "ally.health=2 near.health=8"},
        {"give ally kw_cleave, move ally 3:2 4", "hit ally near", "far.health=8 near.health=8"},
        {"give hero kw_pierce", "hit hero near", "far.health=8 hero.health=13 near.health=8"},
        {"give ally kw_elusive", "hit ally near", "near.health=8"},
        {"give near kw_vigilant, move ally 3:2 4", "hit ally near", "ally.health=3 near.health=8"},
        {"give ally kw_venom", "hit ally near", "ally.health=3 near.health=8 near.poison=2"},
        {"give ally kw_knockback, move ally 3:2 4", "hit ally near", "near.at=3:4 near.health=8"},
        {"give ally kw_ambusher", "hit ally near", "ally.health=3 near.health=8"},
        {"give ally kw_ambusher, move ally 3:2 4", "hit ally near", "near.health=6"},
        {"give ally kw_lifesteal, move ally 3:2 4", "hit ally near", "ally.health=7 near.health=8"},
        {"give ally kw_sunder", "hit ally near", "ally.health=3 near.exposed=2 near.health=8"},
        {"give near kw_wearying", "hit ally near", "ally.fatigue=1 ally.health=3 near.health=8"},
        {"give hero kw_lamplighter, move hero 3:4 2", "hit hero weak", "hero.embers=4 weak.health=1"},
        {"give ally kw_riposte, end", "hit near ally", "ally.health=3 hero.strength=1 near.health=8"},
        {"give ally kw_stoked, end", "hit near ally", "ally.health=3 hero.embers=4 near.health=8"},
        {"give ally kw_bodyguard, end", "hit near hero", "ally.health=3 near.health=8"},
        {"give hero kw_seedshot, move hero 3:4 2", "hit hero weak", "shaped=6 weak.health=1"},
        {"give ally kw_molten_sting", "hit ally near", "ally.health=3 near.health=5"},
        {"give ally kw_sparkshot, move ally 2:2 3", "hit ally far", "dropped=1 far.health=8"},
        {"give near kw_swarm, foe wu_burr 2:2 4, end", "hit near ally", "ally.health=2 near.health=8"},
        {"give far kw_webshot, end", "hit far hero", "hero.health=13 hero.kw_rooted=1"},
        {"give far kw_harpoon, move ally 2:2 3, end", "hit far ally", "ally.at=3:2 ally.health=3"},
        {"give near kw_numbing", "hit ally near", "ally.health=3 ally.weakness=2 near.health=8"},
        {"give near kw_rage", "hit ally near", "ally.health=3 near.health=8 near.strength=1"},
        {"give near kw_scrap_shell", "hit ally near", "ally.health=3 near.health=9"},
        {"give near kw_scrap_shell, move ally 3:2 4", "hit ally near", "near.health=8"},
        {"give near kw_heart_knots, foe ob_root_node 6:0 4", "hit ally near", "ally.health=3 near.health=9"},
        {"give near kw_surefooted", "play sk_bough 3:3", "far.health=8 mana=4"},
        {"give near kw_brittle", "play sk_bough 3:3", "far.health=8 mana=4 near.health=5"},
        {"give near kw_moulting", "play sk_bough 3:3", "far.health=8 mana=4 near.health=6"},
        {"give near kw_immobile", "play sk_bough 3:3", "mana=4 near.health=8"},
        {"give hero kw_cutpurse, give hero kw_flourish, move hero 3:4 2, hit hero weak", "hit hero weak",
         "finds=1 hero.health=17 mana=6 weak.at=gone"},
        {"give ally kw_tireless, give near kw_wearying", "hit ally near", "ally.health=3 near.health=8"},
    });
}

// The place of `end` tells whose turn is being closed. For the hero's side a single `end` in
// `When` is enough. For a foe's keyword the first `end` stands in `Given`, so that `When` closes
// the foes' turn, and `mana=7` comes along as the hero's next turn begins.
TEST(Descriptions, KeywordsAtTheTurnOfARound) {
    // The tending row needs a wound to heal: the ally's blow takes near to 8 in `Given`, and the
    // end of the foes' turn brings it back to 10. Far itself gets no shield, only near and weak
    // do. `kw_barkskin` is given to both ally and hero, and the hero's missing shield is the point
    // of that row.
    Check({
        {"give ally kw_plated", "end", "ally.shield=2"},
        {"give ally kw_mending", "end", "ally.health=7"},
        {"give ally kw_crumbling", "end, end", "ally.health=3 mana=7"},
        {"give hero kw_greenstep", "end", "shaped=6"},
        {"give ally kw_dewfall", "end", "hero.health=17"},
        {"give ally kw_dewfall_2", "end", "ally.health=7 hero.health=17"},
        {"give ally kw_lullaby", "end", "near.weakness=2"},
        {"give ally kw_lullaby_2", "end", "far.weakness=2 near.weakness=2 weak.weakness=2"},
        {"give ally kw_barkskin, give hero kw_barkskin", "end", "ally.shield=2"},
        {"give hero kw_mossbed", "end", "ally.health=7"},
        {"give hero kw_canopy", "end", "ally.shield=1"},
        {"give ally kw_nursery", "end", "tk_sapling@1:5=1/2"},
        {"give ally kw_lamp_oil", "end", "hero.embers=4"},
        {"give far kw_blight, end", "end", "blighted=3 mana=7"},
        {"give far kw_gorging, end", "end", "far.attack=3 far.health=11 mana=7"},
        {"give far kw_tending, hit ally near, end", "end", "mana=7 near.health=10 near.shield=1 weak.shield=1"},
        {"foe wu_ram_spirit 5:4 6", "end, end", "hero.health=13 mana=7 wu_ram_spirit@5:4=gone"},
        {"foe ob_nest 6:0 4", "end, end, end, end, end, end", "hu_husk@5:0=2/3 mana=7"},
    });
}

// A stone, a nest or a knot is an object, no unit: healing passes it by and it keeps its wounds.
TEST(Descriptions, HealingPassesObjectsBy) {
    // The stone arrives with 5 health and is hurt for 2 in `Given`, so it has room to be healed.
    // Were it healed, a reading for `tk_standing_stone@1:4` would turn up and the row would fail.
    // Its price is also paid beforehand: `sp_mend_circle` finds 4 mana and leaves 3.
    Check({
        {"add er_pollen, play sp_standing_stone 1:4, hurt 1:4 2", "end", "ally.health=6 hero.health=16"},
        {"give ally kw_dewfall, play sp_standing_stone 1:4, hurt 1:4 2", "end", "hero.health=17"},
        {"put hex_spring 2:4, put hex_spring 1:4, play sp_standing_stone 1:4, hurt 1:4 2", "end", "hero.health=17"},
        {"play sp_standing_stone 1:4, hurt 1:4 2", "play sp_mend_circle 2:3",
         "ally.health=8 ally.regen=2 hero.health=18 mana=3"},
        {"give far kw_tending, foe ob_root_node 4:1 4, hurt 4:1 3, hit ally near, end", "end",
         "mana=7 near.health=10 near.shield=1 weak.shield=1"},
    });
    // A refused play cannot be a row of the table, as `Check` expects `When` not to throw. It gets
    // a battle of its own.
    ShippedBattle battle;
    battle.Do("play sp_standing_stone 1:4, hurt 1:4 2");
    // The stone may not even be chosen as a target. The preparation is a separate call above, so
    // an error in it cannot pass for the refusal expected here.
    EXPECT_THROW(battle.Do("play sp_mend 1:4"), std::invalid_argument);
}

// `sp_encore` serves to set off arrival effects on a unit that is already on the board: by itself
// it heals the ally by 2 and costs 1. In the row with `kw_thrifty` mana has no reading, since the
// cost is made good, and what remains are the gains of the other keywords.
TEST(Descriptions, KeywordsOfArrivalsMovesAndFarewells) {
    // Chance is removed by leaving a single target: in the `kw_flicker` row far and weak have
    // vanished, so near must be the one to lose 1 health. The powder beetle's blast takes 3 from
    // the hero, from 15 to 12, while near loses 4, as the beetle's own hit comes on top. The
    // thornling shows that a bonus can depend on the hex: it is 4/4 at 1:4 and 2/4 once it has
    // moved to 1:3.
    Check({
        {"", "play fc_sprig 3:4 1", "fc_sprig@3:4=1/3 mana=4 shaped=8"},
        {"", "play fc_thornling 1:4 1", "fc_thornling@1:4=4/4 mana=3"},
        {"", "play fc_snapvine 2:2 3", "far.at=3:2 far.health=8 fc_snapvine@2:2=3/4 mana=3"},
        {"", "play fc_antler_king 0:4 1", "fc_antler_king@0:4=6/9 mana=1 shaped=3"},
        {"", "play oc_bellows_toad 3:4 1", "hero.embers=4 mana=3 near.at=3:0 near.health=8 oc_bellows_toad@3:4=1/5"},
        {"", "play oc_furnace_golem 3:4 1", "hero.embers=0 mana=0 oc_furnace_golem@3:4=8/12"},
        {"", "play wc_hook_otter 3:4 1", "mana=3 near.facing=1 wc_hook_otter@3:4=3/4 weak.facing=2"},
        {"", "play wc_storm_ram 2:2 3", "far.health=5 mana=1 wc_storm_ram@3:2=5/6"},
        {"", "play wc_bridge_giant 3:4 1", "mana=0 near.at=3:2 wc_bridge_giant@3:4=6/11 weak.at=5:2"},
        {"play wc_star_owl 1:4 1", "play sp_impale 3:3", "mana=1 near.health=6"},
        {"give ally kw_warcry, give ally kw_legacy, give ally kw_thrifty", "play sp_encore 2:3",
         "ally.health=7 hero.health=18 hero.shield=2 hero.strength=2"},
        {"give ally kw_twin, give ally kw_stunning", "play sp_encore 2:3",
         "ally.health=7 mana=4 near.kw_dazed=1 tk_sapling@1:3=2/3"},
        {"give ally kw_fan_dance", "move ally 3:2 4", "ally.at=3:2 ally.facing=4 near.at=3:4"},
        {"give ally kw_fan_dance_2", "move ally 3:2 4", "ally.at=3:2 ally.facing=4 far.at=5:2 near.at=3:4"},
        {"give hero kw_grovewalk, give hero kw_momentum", "move hero 0:5 2", "hero.at=0:5 hero.strength=1 shaped=6"},
        {"give ally kw_firewalker", "play sk_kindle 2:3",
         "ally.attack=3 ally.health=6 ally.shield=1 hero.embers=4 mana=4"},
        {"give hero kw_flicker, play sp_vanish 4:2, play sp_vanish 4:3", "play sk_kindle 2:3",
         "ally.shield=1 hero.embers=4 mana=2 near.health=9"},
        {"give ally kw_briar_court", "play sk_lifetouch 4:3", "mana=4 shaped=6 weak.health=1"},
        {"give ally kw_radiance", "play sk_lifetouch 1:4, play sk_kindle 1:4", "dropped=1 mana=3 near.health=8"},
        {"give ally kw_resonance, give hero kw_annotate, give far kw_keen_ears", "play sp_impale 3:3",
         "ally.attack=3 ally.health=6 far.strength=2 hero.strength=1 mana=4 near.health=7"},
        {"give weak kw_quills", "play sp_firebrand 4:3",
         "far.health=8 hero.embers=0 mana=4 near.health=8 weak.at=gone"},
        {"give weak kw_geode", "play sp_firebrand 4:3", "finds=1 hero.embers=0 mana=4 weak.at=gone"},
        {"play oc_powder_beetle 3:4 1", "hit 3:4 near",
         "hero.health=12 near.health=6 oc_powder_beetle@3:4=gone weak.at=gone"},
        {"play oc_cinder_pup 3:4 1, end", "hit near 3:4", "dropped=2 near.health=8 oc_cinder_pup@3:4=gone"},
        {"play oc_ash_phoenix 3:4 4, end, hit near 3:4, hit near 3:4, hit near 3:4", "end",
         "mana=7 oc_ash_phoenix@3:4=4/5 tk_ember_egg@3:4=gone"},
        {"play fc_thornling 1:4 1, end, end", "move 1:4 1:3 1", "fc_thornling@1:3=2/4 fc_thornling@1:4=gone"},
        {"", "play fc_kusta 1:4 1", "fc_kusta@1:4=1/4 mana=3 tk_sporeling@0:5=1/1"},
        // Coming out of the amber is no second arrival.
        {"play wc_star_owl 1:4 1, leader bo_amber_queen 6:0 4, end, play es_entomb 1:4, end, move hero 1:5 1, "
         "hit hero 1:4, hit hero 1:4, move hero 2:4 2",
         "play sp_impale 3:3", "mana=6 near.health=6"},
    });
}

// A talisman is added in `Given`. Where it works at the start of the battle, `start` stands in
// `When` if that effect is what is read, and in `Given` if a later blow or spell is: with
// `enh_spyglass` the hero's hit then takes 3 from far instead of 2.
TEST(Descriptions, Talismans) {
    // Limits are tested as well as effects. With `enh_whetstone` the first alley cat arrives as
    // 3/3 and the second as a plain 1/2. With `enh_deep_well` two impales leave 4 mana, so the
    // second was free. With `enh_brimming_cup` the second mend finds the ally at 8 health: of its
    // 3 points, 2 take the health to 10 and the last becomes a shield.
    Check({
        {"add enh_seed_pouch", "start", "shaped=7"},
        {"add enh_tinderbox", "start, play sp_firebrand 4:3", "dropped=1 hero.embers=0 mana=4 weak.at=gone"},
        {"add enh_dew_flask", "play sk_lifetouch 2:3", "ally.health=7 ally.strength=1 mana=4"},
        {"add enh_slate_shard, give ally kw_defender", "end", "ally.shield=1 ally.strength=1"},
        {"add enh_ribbon", "play sp_gust 3:3 6", "mana=4 near.health=7"},
        {"add enh_soft_soles, move ally 3:2 4", "hit ally near", "near.health=7"},
        {"add enh_marginalia", "play sp_impale 3:3", "hero.shield=1 mana=4 near.health=7"},
        {"add enh_grave_spade, play oc_powder_beetle 1:5 1, end", "hit near 1:5",
         "hero.health=12 oc_powder_beetle@1:5=gone tk_sporeling@0:5=1/1"},
        // The Sporeling lands in a sinkhole too, and must not leave another.
        {"add enh_grave_spade, put hex_sinkhole 0:6, put hex_sinkhole 1:5, put hex_sinkhole 1:6, put hex_sinkhole 0:5, "
         "move hero 1:4 1",
         "play wc_alley_cat 0:6 1", "mana=4"},
        {"add enh_ferry_lantern", "play sk_ferry_song 4:3", "finds=1 hero.health=17 mana=3 weak.side=3"},
        {"add enh_whetstone", "play wc_alley_cat 1:4 1, play wc_alley_cat 1:5 1",
         "mana=3 wc_alley_cat@1:4=3/3 wc_alley_cat@1:5=1/2"},
        {"add enh_acorn_cap", "end, end, end", "hero.shield=2 mana=7"},
        {"add enh_spyglass, start", "hit hero far", "far.health=7"},
        {"add enh_wind_chime", "play sp_gust 3:3 1", "mana=4 near.at=3:0 near.health=8 near.weakness=3"},
        {"add enh_ferry_token, add enh_reed_crown, play wc_alley_cat 3:4 1", "hit 3:4 near", "near.health=8"},
        {"add enh_lodestone", "start", "finds=1"},
        {"add enh_salt_pouch, foe wu_tusker 3:4 4", "hit hero 3:4", "wu_tusker@3:4=4/2"},
        {"add enh_weathervane", "move ally 2:3 1", "ally.facing=1 ally.shield=1 ally.strength=1"},
        {"add enh_compost", "play sk_piercing_thorn 3:3", "hero.health=16 mana=4 near.health=8 shaped=4"},
        {"add enh_nettles", "play sk_lifetouch 4:3", "mana=4 shaped=6 weak.poison=1"},
        {"add enh_tongs, play sk_kindle 3:4, end", "move near 3:4 5", "dropped=0 near.at=3:4 near.health=8"},
        {"add enh_warm_stone, play sk_flare 3:3", "end, end, end, end", "hero.embers=1 mana=7"},
        {"add enh_spell_lens, start", "play sp_impale 3:3", "mana=4 near.health=6"},
        {"add enh_mourning_bell, play wc_alley_cat 1:5 4, end", "hit near 1:5",
         "ally.strength=2 hero.strength=2 wc_alley_cat@1:5=gone"},
        {"add enh_deep_well", "play sp_impale 3:3, play sp_impale 3:3", "mana=4 near.health=4"},
        {"add enh_brimming_cup, play sp_mend 2:3", "play sp_mend 2:3",
         "ally.health=10 ally.regen=4 ally.shield=1 mana=3"},
        {"add enh_prayer_beads, add enh_buckler", "play sk_kindle 2:3", "ally.shield=2 hero.embers=4"},
        {"add enh_mycelium, start, move hero 6:0 4", "play wc_alley_cat 0:5 1", "mana=4 wc_alley_cat@0:5=1/2"},
        {"add enh_salamander", "play sk_kindle 2:3",
         "ally.health=6 ally.shield=1 ally.strength=1 hero.embers=4 mana=4"},
        {"add enh_hunters_moon, move hero 3:4 2, hit hero weak", "hit hero weak",
         "hero.attack=3 hero.health=16 mana=6 weak.at=gone"},
        {"add enh_ribbon", "play sp_gust 2:3 3", "mana=4 near.health=7"},
        {"add enh_war_horn", "play sk_lifetouch 1:4, play sk_kindle 1:4",
         "ally.shield=2 ally.strength=2 dropped=1 hero.shield=2 hero.strength=2 mana=3"},
    });
}

// `special` and `marks` are counts of hexes and of marks on the board. They let rows such as those
// of `er_loose_scree` and `er_creeping_blight` say how many appeared without saying where.
TEST(Descriptions, RulesHexesAndMarks) {
    // A hex that is used up sets `special=0`, as the brambles do, while the sinkhole, mire and
    // resin rows have no such reading because the hex stays. Marks that strike read `marks=0`. For
    // `er_darkness` two hits share a row: the ally's close one takes 3 from near and the hero's
    // distant one takes 1 from far, although both have an attack of 2.
    Check({
        {"add er_hush", "end", "hero.fatigue=1"},
        {"add er_pollen", "end", "ally.health=6 hero.health=16"},
        {"add er_overgrowth, add er_loose_scree", "end, end", "mana=7 marks=3 special=1"},
        {"add er_high_wind", "end, end", "far.at=5:2 hero.at=3:4 mana=7 weak.at=5:3"},
        {"add er_tide", "end, end", "ally.at=1:3 far.at=3:2 hero.at=1:4 mana=7"},
        {"add er_sharp_rocks", "play sk_bough 3:3", "far.health=7 mana=4 near.health=7"},
        {"add er_creeping_blight, add er_miasma, put de_spores 2:3", "end, end",
         "ally.poison=4 blighted=4 hero.poison=1 mana=7 marks=0 shaped=3"},
        {"add er_golden_hour, play wc_alley_cat 3:4 1", "hit 3:4 near", "near.health=9"},
        {"add er_thick_air", "move ally 3:2 4", "ally.at=3:2 ally.facing=4 ally.weakness=1"},
        {"add er_frenzy, move hero 3:4 2, hit hero weak", "hit hero weak", "hero.attack=3 hero.health=16 weak.at=gone"},
        {"add er_darkness, move ally 3:2 4", "hit ally near, hit hero far", "far.health=9 near.health=7"},
        {"add er_dammed_light", "end, end", "hero.health=16 mana=7"},
        {"put hex_lumi_crystals 3:4", "move hero 3:4 2", "finds=1 hero.at=3:4 special=0"},
        {"put hex_brambles 3:4", "move hero 3:4 2", "hero.at=3:4 hero.health=13 special=0"},
        {"put hex_sinkhole 3:4", "move hero 3:4 2", "hero.at=3:4 hero.health=10"},
        {"put hex_mire 3:4", "move hero 3:4 2", "hero.at=3:4 hero.poison=2"},
        {"put hex_resin 3:4", "move hero 3:4 2", "hero.at=3:4 hero.shield=2 hero.weakness=2"},
        {"put hex_geyser 2:5", "end, end", "ally.health=3 hero.health=13 mana=7"},
        {"put hex_spring 2:4", "end, end", "hero.health=17 mana=7"},
        {"put hex_shrine_might 2:5, put hex_shrine_mending 2:2", "end", "ally.health=7 hero.strength=1"},
        {"put hex_shrine_insight 2:5", "play sp_impale 3:3", "near.health=7"},
        {"put hex_shrine_ward 2:5, play wc_alley_cat 3:4 1", "hit 3:4 near", "near.health=9"},
        {"put de_rockfall 3:3, put de_trample 2:3", "end", "ally.health=2 marks=0 near.health=7 shaped=4"},
        {"put de_amber_drop 2:3, put de_wave 3:3, put de_hush_palm 2:4", "end",
         "ally.health=2 ally.kw_rooted=1 hero.fatigue=1 hero.health=11 marks=0"},
    });
}

// A leader is put on the board to cast, and `end` in `Given` makes it the foes' turn, without
// which the spell could not be played. The hex after the spell's name is its target: the leader's
// own hex for spells such as `es_roar`, the hero's for those such as `es_hurl`.
TEST(Descriptions, EnemySpells) {
    // Spells that only announce a blow are read through `marks`, as no health changes yet.
    // `es_regrow` is played three times and yields two root nodes, which pins down its limit. For
    // `es_close_ranks` far and weak have vanished first, which leaves near as the one to be
    // strengthened. In the last row the ally, standing on the spores, takes 4 poison and the hero
    // 1.
    Check({
        {"leader bo_stag 5:0 4, end", "play es_trample 5:0", "marks=7"},
        {"leader el_mossjaw 3:4 6, end", "play es_roar 3:4", "ally.weakness=1 hero.weakness=1"},
        {"leader bo_roc 6:0 6, end", "play es_wingbeat 6:0", "ally.at=1:3 hero.at=1:4"},
        {"leader el_rockhurler 6:0 4, end", "play es_hurl 2:4", "marks=3"},
        {"leader el_gulper 5:4 6, end", "play es_tongue 2:4", "hero.at=4:4 hero.exposed=1"},
        {"leader bo_mire_owl 6:0 4, end", "play es_hunt 1:3 3", "bo_mire_owl@1:3=5/46 bo_mire_owl@6:0=gone"},
        {"leader el_hive_marshal 6:0 4, play sp_vanish 4:2, play sp_vanish 4:3, end", "play es_close_ranks 6:0",
         "near.shield=1 near.strength=1"},
        {"leader bo_amber_queen 6:0 4, end", "play es_entomb 2:3", "ally.at=gone ob_amber_block@2:3=0/4"},
        {"leader el_tide_caller 6:0 4, end", "play es_breaker 2:4, play es_ebb 6:0",
         "ally.at=2:2 ally.weakness=1 hero.at=2:3 hero.weakness=1 marks=5"},
        {"leader bo_leviathan 4:1 4, end", "play es_thrash 4:1", "ally.health=2"},
        {"leader el_silent_abbot 6:0 4, end", "play es_silence 2:4", "hero.health=14 hero.kw_voiceless=1"},
        {"leader el_brood_mother 6:0 4, end", "play es_brood_fierce 6:0", "wu_orbling_wild@5:0=2/5"},
        {"leader bo_stag 6:0 4, end", "play es_briars 2:4", "special=2"},
        {"leader bo_stag 6:0 4, end", "play es_scree 6:0", "marks=2"},
        {"leader el_wreck_hermit 5:4 6, end", "play es_anchor 2:4", "hero.health=13 hero.kw_rooted=1"},
        {"leader el_herd_horn 6:0 4, end", "play es_stampede 6:0", "wu_ram_spirit@0:4=0/2 wu_ram_spirit@6:3=0/2"},
        {"leader bo_heartworm 5:1 4, end", "play es_regrow 5:1, play es_regrow 5:1, play es_regrow 5:1",
         "ob_root_node@3:1=0/6 ob_root_node@3:2=0/6"},
        {"leader bo_mire_owl 6:0 4, put de_spores 2:3, end", "play es_fen_breath 6:0", "ally.poison=4 hero.poison=1"},
    });
}

} // namespace
} // namespace veyrun
