/*
 * Checks what script selectors and integer expressions yield on a small prepared battle, and that
 * the shortcut ways of working them out agree with full evaluation. The early tests compile a
 * text, run it against a scene and compare the hexes or the number with a table of cases. The
 * later ones compile whole scripts, check the flags the compiler put on their value definitions,
 * then compare shortcut and evaluated results over many boards and placings. Those comparisons are
 * themselves tested by breaking a shortcut on purpose and expecting mismatches. Random numbers
 * live in the scene's state, so tests that compare draws put the generator back first.
 */
#include "core/scripts/actions/script_run.h"
#include "core/scripts/script_engine.h"
#include "core/scripts/values/script_value_set.h"
#include "support/base/log_capture.h"
#include "support/core/script_battle.h"

#include <fmt/ranges.h>

#include <limits>

namespace veyrun {
namespace {

// A battle in which selector and expression texts can be evaluated directly. The cases place the
// player's hero on 3,5, an allied soldier on 3,4, enemies on 3,1 and 3,3, and a neutral pawn on
// 5,3; many expected results rest on that layout.
struct ValueScene : ScriptBattle {
    explicit ValueScene(std::string_view setup = "") {
        // The names are registered before the setup is cast, because setups such as add_kw(target,
        // brave) or create_er(storm) refer to them.
        Db.AddKeyword("brave");
        Db.AddRule("storm");
        Db.AddSpecialHex("moss");
        Db.AddDelayedEffect("fuse", "");
        CastAtFoe(setup);
    }

    // Source, target and self sit on the ally, the enemy and the hero of the layout. The context
    // works on the scene's own State, so draws made during an evaluation advance State.Rand, which
    // the random tests read back.
    ScriptContext Context(PlayerId side = One) {
        return {.State = State,
                .Values = {.Source = {3, 4}, .Target = {3, 3}, .Self = {3, 5}, .Direction = Dir3, .ThisPlayer = side},
                .Value = 7};
    }

    // Returns the hexes in the order the selector gives them, as "x,y" joined by single spaces. An
    // empty selection gives an empty string, so a case can expect "" for nothing selected.
    std::string Select(std::string_view selector, PlayerId side = One) {
        std::vector<std::string> hexes;
        for (const HexCoords hex : Db.CompileSelector(selector).Evaluate(Context(side)))
            hexes.push_back(Text(hex));
        return fmt::format("{}", fmt::join(hexes, " "));
    }

    // Wraps the expression in set_value and reads the result back from the context, which starts
    // at 7. None of the integer cases expects 7, so an expression that never reached set_value
    // could not pass by accident.
    int Compute(std::string_view expression, std::string_view definitions = "") {
        ScriptContext context = Context();
        // The definitions go in front of set_value so that the expression can use the names they
        // declare.
        ScriptEngine::RunIntoCommandLists(Db.Compile(fmt::format("{} set_value({});", definitions, expression)),
                                          context);
        return context.Value;
    }
};

// One table row, unpacked in this order by the loops. Setup is a script cast before the evaluation
// and may be left out.
template <class Result>
struct ValueCase {
    const char* Text;
    Result Expected;
    const char* Setup = "";
};

// The expected texts fix the order as well as the set. The board is walked by the second
// coordinate and then the first, so 5,3 comes before 3,4. A sum appends its second selection to
// its first: enemy hexes followed by ally hexes give 4,4 2,2, although 2,2 comes earlier on the
// board.
TEST(ScriptSelectors, YieldTheirHexesInOrder) {
    constexpr const char* Shapes = "shape(coords(2,2), ally); shape(coords(4,4), enemy);";
    // A selection may repeat a hex: area([1-2:3; 1:3]) gives 1,3 twice, while sub gives it once
    // from an area that names it twice. The pattern forms keep hexes outside the grid, such as
    // -1,4 beside 0,3, which adjacent and nearby drop. select counts from 0 and gives nothing past
    // the end. A line of length 0 still gives its first hex, and a longer one stops at the edge,
    // as 3,5 3,6 shows for length 5.
    const ValueCase<const char*> cases[] = {
        {"sum(sum(target, source), sum(player_hero, enemy_hero))", "3,3 3,4 3,5"},
        {"area([1-2:3; 1:3])", "1,3 2,3 1,3"},
        {"sub(area([1-3:3; 1:3]), target)", "1,3 2,3"},
        {"select(adjacent(target), 1)", "4,2"},
        {"select(target, 1)", ""},
        {"adjacent(coords(0,3))", "1,2 1,3 0,4"},
        {"adjacent_pattern(coords(0,3))", "0,2 1,2 1,3 0,4 -1,4 -1,3"},
        {"sub(adjacent_pattern(area([0:3-4])), on_board(nearby_pattern(coords(0,3))))", "0,2 -1,4 -1,3 0,3 -1,5"},
        {"nearby(coords(0,3))", "1,2 1,3 0,4 0,5 1,4 2,3 2,2 2,1"},
        {"within_distance(coords(0,3), 1)", "0,3 1,2 1,3 0,4"},
        {"within_distance(target, -1)", "3,3"},
        {"at_distance(coords(0,3), 1)", "1,2 1,3 0,4"},
        {"at_distance(target, 0)", ""},
        {"sum(front(target), back(target))", "3,4 3,2"},
        {"frontal_arc(source)", "2,4 3,3 4,3"},
        {"rear_arc(source)", "3,5", "set_flag(coords(3,4), vigilant);"},
        {"front_line(self, 9)", "3,4 3,3 3,2 3,1 3,0"},
        {"front_lines(self, 1)", "3,4 2,5 4,4"},
        {"front_lines(self, 1)", "3,4 2,5 4,4 2,6 4,5", "set_flag(self, vigilant);"},
        {"line(target, direction(any), 3)", "3,3 4,3 5,3"},
        {"line(target, away, 0)", "3,3"},
        {"line(self, opposite_self, 5)", "3,5 3,6"},
        {"pawns(all_lines(target), any)", "3,3 3,1 5,3 3,4 3,5"},
        {"pawns(los(self), any)", "3,4 3,3 5,3"},
        {"pawns(could_be_in_los(self, ally), any)", "3,4 3,3 5,3"},
        {"pawns(could_be_in_los(self, enemy), any)", "3,4 5,3"},
        {"raycast_unit(target, dir1)", "3,1"},
        {"raycast_units6(target)", "3,1 5,3 3,4"},
        {"hex_in_direction(area([1:3; 3:1]), away)", "2,3 3,2"},
        {"select(border(dir4), 0)", "6,0"},
        {"pawns(board, ally)", "3,4 3,5"},
        {"pawns(board, others)", "3,1 3,3 5,3"},
        {"pawns(sum(board, area([7:7])), others)", "3,1 5,3", "hide(target);"},
        {"pawns(board, ally|neutral)", "5,3 3,4 3,5"},
        {"sum(enemy_pawns(board), player_pawns(board))", "3,1 3,3 3,4 3,5"},
        {"unoccupied(line(target, dir1, 3))", "3,2"},
        {"occupied_by(board, soldier)", "3,3 3,4"},
        {"unoccupied_by(line(target, dir1, 3), soldier)", "3,2 3,1"},
        {"sum(highest_hp(board), lowest_hp(board))", "3,5 3,3 3,4"},
        {"sum(lowest_atk(board), highest_atk(board))", "3,1 5,3 3,3 3,4 3,5"},
        {"units_with_health_under(board, get_hp(coords(3,1)))", "3,3 3,4"},
        {"damaged(board)", "3,3", "damage(target, 1);"},
        {"movable(enemy_pawns(board))", "3,1", "set_flag(target, ensnared);"},
        {"pawns_with_keyword(board, brave)", "3,3", "add_kw(target, brave);"},
        {"units_with_flag(board, object)", "3,3", "set_flag(target, object);"},
        {"units_without_flag(enemy_pawns(board), cleave)", "3,1", "set_flag(target, cleave);"},
        {"hexes_with_flag(board, custom_2)", "3,3", "set_hex_flag(target, custom_2); set_hex_flag(self, custom_1);"},
        {"sum(hexes(board, enemy), hexes(board, ally))", "4,4 2,2", Shapes},
        {"sum(hexes(board, neutral), shaped_for(board, any))", "", Shapes},
        {"shaped_for(area([2:2; 3:3; 4:4]), neutral)", "3,3", Shapes},
        {"special_hex(board, moss)", "2,2",
         "create_special_hex(coords(2,2), moss); create_special_hex(self, blank_hex);"},
        {"any_special_hex(nearby_pattern(coords(0,3)))", "2,2", "create_special_hex(coords(2,2), moss);"},
        {"no_delayed_effects(sum(target, self))", "3,5", "spawn_delayed(target, fuse, 1);"},
        {"player_hero", "3,5", "entomb(self, dummy, enemy);"},
        {"expand_shama(sum(target, self))", "3,1 3,3 3,5",
         "builtin_boss_shama(coords(3,1), 0); builtin_boss_shama(target, 1);"},
    };
    // Each case gets a scene of its own, so flags, damage or shapes from one setup cannot leak
    // into the next.
    for (const auto& [selector, hexes, setup] : cases)
        EXPECT_EQ(ValueScene(setup).Select(selector), hexes) << selector;
}

// In pawns and hexes, ally means the side of the script's owner, so for player Two it picks the
// pawns on 3,1 and 3,3 and the hex 4,4. In shaped_for it stays tied to the first player's side and
// still gives 2,2.
TEST(ScriptSelectors, RelativeSidesFollowTheScriptsOwnerAndFixedOnesDoNot) {
    ValueScene scene("shape(coords(2,2), ally); shape(coords(4,4), enemy);");
    EXPECT_EQ(scene.Select("pawns(board, ally)", PlayerId::Two), "3,1 3,3");
    EXPECT_EQ(scene.Select("hexes(board, ally)", PlayerId::Two), "4,4");
    EXPECT_EQ(scene.Select("shaped_for(board, ally)", PlayerId::Two), "2,2");
}

// The number of draws must depend on neither the amount kept nor the branch taken; otherwise a
// change in one script would shift the random results of whatever comes after it.
TEST(ScriptSelectors, RandomDrawsAlikeWhateverItKeepsAndEvenInAnUntakenBranch) {
    ValueScene scene;
    const Random start = scene.State.Rand;
    // Asking for 99 keeps all the neighbours, so this text shows the whole drawn order.
    const std::string all = scene.Select("random(adjacent(target), 99)");
    const Random afterDraws = scene.State.Rand;
    // Guards the checks below: if the drawn order matched the plain one, they could not tell a
    // draw from no draw.
    EXPECT_NE(all, scene.Select("adjacent(target)"));

    scene.State.Rand = start;
    // Keeping one hex must give the last of the full drawn order. Three characters are enough to
    // cut it out because the neighbours of 3,3 have one-digit coordinates, as in "4,2".
    EXPECT_EQ(scene.Select("random(adjacent(target), 1)"), all.substr(all.size() - 3));
    EXPECT_EQ(scene.State.Rand, afterDraws);

    scene.State.Rand = start;
    // The branch is not taken and would keep no hex, yet the generator must move as far as before,
    // since selections are worked out without regard to the branch.
    scene.CastAtFoe("if (0) { kill(random(adjacent(target), 0)); }");
    EXPECT_EQ(scene.State.Rand, afterDraws);
}

// The plain selector gives one hex and the reach selector two, so the size of the result tells
// which of them was used.
TEST(ScriptSelectors, SpellTargetsHonourReachAndRequirements) {
    ValueScene scene;
    SpellEffect effect{.TargetSelector = scene.Db.CompileSelector("front(self)"),
                       .ReachTargetSelector = scene.Db.CompileSelector("front_line(self, 2)"),
                       .Requirements = SpellEffect::RequirementKind::HeroMovable};
    // Captures the effect by reference, so the change to HasReach further down takes effect in
    // later calls.
    const auto targets = [&](PlayerFlags reach) {
        return effect.EvaluateTargets(scene.State, PlayerId::One, reach).size();
    };

    // The player now has reach for spells but not for skills, so the same effect gives two hexes
    // or one depending on the flag it is asked with.
    scene.CastAtFoe("set_player_flag(spells_have_reach);");
    EXPECT_EQ(targets(PlayerFlags::SpellsHaveReach), 2u);
    EXPECT_EQ(targets(PlayerFlags::SkillsHaveReach), 1u);
    // Reach on the effect itself is enough, whatever the player's flags say.
    effect.HasReach = true;
    EXPECT_EQ(targets(PlayerFlags::SkillsHaveReach), 2u);
    // An ensnared hero fails the HeroMovable requirement, and then no target is left even though
    // the effect has reach.
    scene.CastAtFoe("set_flag(self, ensnared);");
    EXPECT_EQ(targets(PlayerFlags::SkillsHaveReach), 0u);
}

// Operators do not group as in C++: 1 < 2 + 5 is (1 < 2) + 5, which is 6, where C++ would give 1.
// Comparisons and logical functions yield 0 or 1, so they can be added up.
TEST(ScriptIntegers, ComputeTheirValues) {
    // Division truncates towards zero, so -7 / 2 is -3, and dividing by zero gives 0. Overflow
    // wraps: 2147483647 + 1 becomes -2147483648. set_value holds a large result to 100,000, so the
    // overflow cases divide by 65536 and expect -32768 instead. spellpower(0.5) of 3 is 1.5 and
    // comes out as 2. Pawn sums count a pawn once per call, however often its hex is named, while
    // two separate calls each count it.
    const ValueCase<int> cases[] = {
        {"1 + 2 * 3", 9},
        {"2 * 3 + 4", 14},
        {"10 - 4 - 3", 9},
        {"1 < 2 + 5", 6},
        {"2 = 2 & 3 != 3 | 4 >= 4", 1},
        {"2 <= 1 | 1 > 1", 0},
        {"and(1, -2, 0) + or(0, 0, 5) + not(0)", 2},
        {"sub(max(3, 9), min(4, mul(2, add(1, 2))))", 5},
        {"-7 / 2", -3},
        {"div(7, 0)", 0},
        {"div(-2147483648 / -1, 65536)", -32768},
        {"div(2147483647 + 1, 65536)", -32768},
        {"2147483647", 100'000},
        {"value + round + get_mana() + spell_cost + is_attack()", 15},
        {"spellpower(0.5)", 2, "add_spellpower(player, 3);"},
        {"enemy_spellpower - player_spellpower", 3, "add_spellpower(enemy, 4); add_spellpower(ally, 1);"},
        {"count(board)", 37},
        {"distance(self, coords(3,1)) + distance(self, enemy_hero)", 4},
        {"get_hp(enemy_pawns(board))", 14, "damage(target, 1);"},
        {"get_max_hp(area([3:3; 3:3]))", 5, "damage(target, 1);"},
        {"get_atk(target) * get_atk_base(target)", 10, "add_stacks(target, str, 3);"},
        {"get_cost(enemy_pawns(board))", 2},
        {"get_stacks(target, psn) - get_stacks_total(target, reg)", 6, "add_stacks(target, psn, 3);"},
        {"has_kw(board, brave) + has_kw(self, brave)", 1, "add_kw(target, brave);"},
        {"has_flag(target, immune_to_sing) + has_flag(target, cleave_line)", 1, "set_flag(target, immune_to_sing);"},
        {"is_players(board) + is_players(target)", 1},
        {"er_active(storm) + er_active(blank_rule)", 1, "create_er(storm);"},
        {"get_counter(_internal_objective_hexes) + get_counter(unheard_of)", 5,
         "inc_objective_hex(); add_counter(_internal_objective_hexes, 4); add_counter(unheard_of, 9);"},
        {"enemy_cards_count()", 2, "add_card_enemy(soldier); add_card_enemy2(dummy, archer);"},
        {"has_mastery(diff_hard_enviro)", 0},
        {"playing_as_lady() + playing_as_vuzo()", 1},
        // An entombed hero is still the hero, not what stands on its hex.
        {"get_hp(player_hero)", 20, "entomb(self, dummy, enemy);"},
        // An attachment stands for its parent, once.
        {"get_hp(area([2:3; 4:3]))", 5, "summon_attachment(area([2:3; 4:3]), dummy, target, dir1);"},
        {"get_hp(coords(4,3)) + get_hp(target)", 10, "summon_attachment(area([2:3; 4:3]), dummy, target, dir1);"},
    };
    for (const auto& [expression, value, setup] : cases)
        EXPECT_EQ(ValueScene(setup).Compute(expression), value) << expression;
}

// Each name refers to the one before it, so resolving them by plain recursion would go 30,000
// levels deep.
TEST(ScriptIntegers, ALongChainOfNamesDoesNotExhaustTheStack) {
    std::string definitions = "int n0 = 0;";
    for (int i = 1; i <= 30'000; ++i)
        definitions += fmt::format("int n{} = n{} + 1;", i, i - 1);
    // n30000 works out to 30,000, far more than the board holds, so random keeps all 37 hexes. A
    // chain broken early would give a small number and a smaller count.
    EXPECT_EQ(ValueScene().Compute("count(random(board, n30000))", definitions), 37);
}

TEST(ScriptModel, AConditionOfAnUnknownKindIsLoggedAndNeverHolds) {
    using Kind = ScriptCondition::Kind;
    // Index 0 holds a negative value and index 1 a zero. AlwaysTrue is tried on index 1, where
    // NonZero fails, to show that it ignores the value.
    const std::array ints{-3, 0};
    EXPECT_TRUE((ScriptCondition{Kind::NonZero, 0}.Evaluate(ints))) << "a negative value is not zero";
    EXPECT_FALSE((ScriptCondition{Kind::NonZero, 1}.Evaluate(ints)));
    EXPECT_TRUE((ScriptCondition{Kind::AlwaysTrue, 1}.Evaluate(ints)));
    const LogCapture log;
    // Kind{2} is no named kind. Such a condition must fail and log rather than hold, so a damaged
    // script does not run its branch.
    EXPECT_FALSE((ScriptCondition{Kind{2}, 0}.Evaluate(ints)));
    EXPECT_TRUE(log.Contains("Invalid operator 2"));
}

TEST(ScriptModel, TheContextsAttackFlagIsWhatIsAttackReads) {
    ValueScene scene;
    // Both settings are tried, so an is_attack that always gave the same answer would fail one of
    // them.
    for (const ScriptContextFlags flags : {ScriptContextFlags::None, ScriptContextFlags::IsAttack}) {
        ScriptContext context = scene.Context();
        context.Flags = flags;
        ScriptEngine::RunIntoCommandLists(scene.Db.Compile("set_value(is_attack());"), context);
        EXPECT_EQ(context.Value, flags == ScriptContextFlags::IsAttack ? 1 : 0);
    }
}

// Values are written through the context's accessors and read back by compiled scripts, which
// proves that both sides use the same storage. Each point is moved off the scene's default, so a
// stale value would show.
TEST(ScriptModel, WhatTheContextsPropertiesSetIsWhatItsSelectorsAndValuesRead) {
    ValueScene scene;
    // The power goes to player Two, who becomes the owner below, so the 4 expected later can only
    // come from following the owner.
    scene.State.GetPlayer(PlayerId::Two).SpellPower = 4;
    ScriptContext context = scene.Context();
    context.SourceCoords() = {1, 3};
    context.TargetCoords() = {2, 3};
    context.SelfCoords() = {4, 3};
    context.Direction() = Direction::Dir4;
    context.OwnerPlayer() = PlayerId::Two;

    std::vector<HexCoords> hexes;
    // The last hex is derived from two settings at once: one step from self on 4,3 in Dir4 is 4,4.
    for (const HexCoords hex :
         scene.Db.CompileSelector("sum(sum(source, target), hex_in_direction(self, dir))").Evaluate(context))
        hexes.push_back(hex);
    EXPECT_EQ(hexes, (std::vector<HexCoords>{{1, 3}, {2, 3}, {4, 4}}));
    ScriptEngine::RunIntoCommandLists(scene.Db.Compile("set_value(spellpower(1.0));"), context);
    EXPECT_EQ(context.Value, 4) << "the spell power is the owner's";
    // OffBoard stands for having no source. The selection then skips it and gives just the target,
    // not an off-grid hex.
    context.SourceCoords() = OffBoard;
    const HexList sourceless = scene.Db.CompileSelector("sum(source, target)").Evaluate(context);
    EXPECT_EQ(std::vector<HexCoords>(sourceless.begin(), sourceless.end()), (std::vector<HexCoords>{{2, 3}}))
        << "a run without a source selects nothing there";
}

// Constants, including named ones, and the bare points keep a script straight. A branch breaks
// that even when its condition is a constant, and so does a selection that must be worked out,
// such as front(self).
TEST(ScriptModel, OnlyAPlainScriptWithoutBranchesRunsStraight) {
    const std::pair<const char*, bool> cases[] = {
        {"int n = -2; damage(source, 3); add_stacks(self, shd, n);", true},
        {"int n = 4; if (n) { add_mana(n); }", false},
        {"damage(front(self), 1);", false},
    };
    ValueScene scene;
    for (const auto& [text, straight] : cases)
        EXPECT_EQ(scene.Db.Compile(text).Straight, straight) << text;
}

// Branches, counts and reads of the board are fine as long as the actions merely display. Changing
// a counter, a hex flag or the value is not, in whichever branch it stands.
TEST(ScriptModel, OnlyAScriptThatCanDoNoMoreThanShowSomethingOnlyShows) {
    const std::pair<const char*, bool> cases[] = {
        {"if (value >= 12) { complete_achievement(feat); }", true},
        {"if (count(occupied_by(board, dummy)) >= 4) { complete_achievement(feat); } else { vfx(target, glow); "
         "highlight(); }",
         true},
        // A draw moves every draw after it.
        {"vfx(random(adjacent(self), 1), glow);", false},
        {"complete_achievement(feat); inc_achievement_counter(tally, 1);", false},
        {"if (value) { highlight(); } else { set_hex_flag(target, custom_1); }", false},
        {"vfx(self, glow); set_value(value + 1);", false},
    };
    ValueScene scene;
    AchievementsData& achievements = scene.Db.Data().Achievements;
    // The achievement comes first because the counter refers to it by id. These entries and the
    // effect are in place before any case is compiled, since the texts use their names.
    const AchievementId feat = achievements.Add({.StringId = "feat"});
    achievements.Counters.push_back({"tally", AchievementCounter::ResetType::None, 3, feat});
    scene.Db.Data().VFX.FieldVFX.push_back({"glow", "glow"});
    for (const auto& [text, showsOnly] : cases)
        EXPECT_EQ(scene.Db.Compile(text).ShowsOnly, showsOnly) << text;
}

// Unlike Straight, Plain allows branches: what counts is that each selection is a bare point and
// each integer a constant. value and round are read at run time, so they rule it out.
TEST(ScriptModel, APlainScriptReadsItsPointsAndConstantsAsAnEvaluationWould) {
    const std::pair<const char*, bool> cases[] = {
        {"int n = -2; damage(source, 3); add_stacks(self, shd, n); push(target, away);", true},
        {"int n = 4; if (n) { add_mana(n); }", true},
        {"damage(front(self), 1);", false},
        {"set_value(value + 1);", false},
        {"add_mana(round);", false},
    };
    ValueScene scene;
    for (const auto& [text, plain] : cases) {
        const Script script = scene.Db.Compile(text);
        EXPECT_EQ(script.ValueDefinitions.Plain, plain) << text;
        if (!plain) continue;
        // The source is also tried off the board, where the direct reading must come out as empty
        // as the evaluated one.
        for (const HexCoords source : {HexCoords{3, 4}, OffBoard}) {
            ScriptContext context = scene.Context();
            context.SourceCoords() = source;
            const ScriptValueSet values = script.ValueDefinitions.Evaluate(context);
            // The run keeps a pointer to values, so values has to outlive it. The second run gets
            // a null pointer and must read points and constants from the script itself.
            const ScriptRun evaluated{script, context, scene.State, &values, 0, 0};
            const ScriptRun read{script, context, scene.State, nullptr, 0, 0};
            for (int i = 0; i < std::ssize(script.ValueDefinitions.Selectors); ++i) {
                EXPECT_TRUE(std::ranges::equal(read.Hexes(i), evaluated.Hexes(i))) << text << " selector " << i;
                EXPECT_EQ(read.Pawns(i), evaluated.Pawns(i)) << text << " selector " << i;
            }
            for (int i = 0; i < std::ssize(script.ValueDefinitions.IntValues); ++i)
                EXPECT_EQ(read.RawInt(i), evaluated.RawInt(i)) << text << " integer " << i;
        }
    }
}

// OnlyPoints is wider than Plain: integers may be computed from the board and the context, as long
// as the selections are bare points. The long sum selects nothing and is still refused.
TEST(ScriptModel, AScriptThatSelectsOnlyItsPointsWorksOutItsIntegersAsAnEvaluationWould) {
    const std::pair<const char*, bool> cases[] = {
        {"if (value >= 12) { add_mana(1); }", true},
        {"int hurt = get_hp(target) + get_atk(source); if (is_attack()) { set_value(value - hurt); }", true},
        {"add_stacks(self, shd, count(source) * 3 + distance(source, target) + get_stacks(target, shd));", true},
        {"set_value(value + has_kw(target, brave) + is_players(self) + round);", true},
        {"damage(front(self), value);", false},
        {"add_mana(1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + value);", false},
    };
    // The setup gives the target stacks and a keyword, so the cases that read them do not merely
    // compare zero with zero.
    ValueScene scene("add_stacks(target, shd, 2); add_kw(target, brave);");
    for (const auto& [text, onlyPoints] : cases) {
        const Script script = scene.Db.Compile(text);
        EXPECT_EQ(script.ValueDefinitions.OnlyPoints, onlyPoints) << text;
        if (!onlyPoints) continue;
        for (const HexCoords source : {HexCoords{3, 4}, OffBoard}) {
            ScriptContext context = scene.Context();
            context.SourceCoords() = source;
            const ScriptValueSet values = script.ValueDefinitions.Evaluate(context);
            // The integers go into a fixed array of FewInts entries, so only scripts that fit may
            // take this path; the check of OnlyPoints above comes first for that reason.
            std::array<int, ScriptValueDefinitions::FewInts> ints{};
            script.ValueDefinitions.EvaluateInts(context, ints);
            const ScriptRun evaluated{script, context, scene.State, &values, 0, 0};
            ScriptRun read{script, context, scene.State, nullptr, 0, 0};
            // Without a value set the run reads its integers through this pointer, so the array
            // must stay alive as long as the run.
            read.Ints = ints.data();
            for (int i = 0; i < std::ssize(script.ValueDefinitions.Selectors); ++i)
                EXPECT_EQ(read.Pawns(i), evaluated.Pawns(i)) << text << " selector " << i;
            for (int i = 0; i < std::ssize(script.ValueDefinitions.IntValues); ++i)
                EXPECT_EQ(read.RawInt(i), evaluated.RawInt(i)) << text << " integer " << i;
        }
    }
}

/// A board on which the flat forms of counts must read as the evaluated tables do.
struct FlatCountBoard {
    const char* Setup;
    // Runs after the setup, for states that a script cast does not bring about here. The default
    // does nothing.
    void (*Change)(ValueScene& scene) = [](ValueScene&) {};
};

/// Hidden, dead and object pawns, a vigilant foe, a flagged hex, a pawn on an edge hex whose neighbours leave the
/// grid, a hidden pawn left on its hex, and hexes that are not walkable, under a pawn and behind the foe.
const FlatCountBoard FlatCountBoards[] = {
    {""},
    {"hide(coords(3,4));"},
    {"kill(coords(3,4));"},
    {"set_flag(coords(3,4), object); set_flag(target, vigilant);"},
    {"set_hex_flag(coords(3,3), custom_3); summon(soldier, coords(0,3), dir2);"},
    {"hide(coords(3,4));",
     [](ValueScene& scene) {
         // Hiding comes first, in the setup; the move then puts the hidden pawn on 3,4, so the hex
         // is taken by a pawn that selections should not see.
         scene.Ally.Move({3, 4}, Direction::Dir1);
     }},
    {"",
     [](ValueScene& scene) {
         BitBoard& walkable = scene.State.BoardManager.Walkable;
         // Clears the bits of 3,4 and 3,2 and leaves the rest as they were, so one hex that is not
         // walkable has a pawn on it and the other is free.
         walkable = BitBoard(walkable.Bits() & ~(BitBoard(HexCoords{3, 4}).Bits() | BitBoard(HexCoords{3, 2}).Bits()));
     }},
};

/// The sum of `mismatches(scene, context)` over every board above and every placing of the target, self and source on
/// hexes beside pawns of each side, on an edge hex, and for the source off the board.
template <class Mismatches>
int MismatchesOverPlacings(Mismatches mismatches) {
    // The indices used for the source below refer to this order: 0, 1, 3 and 7 are 3,3, 3,4, 2,4
    // and 3,2.
    constexpr HexCoords Points[] = {{3, 3}, {3, 4}, {3, 5}, {2, 4}, {0, 3}, {4, 3}, {5, 3}, {3, 2}};
    int sum = 0;
    for (const FlatCountBoard& board : FlatCountBoards) {
        // One scene serves all the placings of a board, so the callback must leave the board as it
        // found it. Only the random generator may move on.
        ValueScene scene(board.Setup);
        board.Change(scene);
        // Target and self may share a hex. Eight targets, eight selves and five sources make 320
        // contexts per board, or 2,240 over the seven boards.
        for (const HexCoords target : Points) {
            for (const HexCoords self : Points) {
                for (const HexCoords source : {Points[0], Points[1], Points[3], Points[7], OffBoard}) {
                    ScriptContext context = scene.Context();
                    context.Values.Target = target;
                    context.Values.Self = self;
                    context.SourceCoords() = source;
                    sum += mismatches(scene, context);
                }
            }
        }
    }
    return sum;
}

/// How many integers of the script its flat forms give otherwise than its evaluated tables, over the placings above.
int FlatCountMismatches(const Script& script) {
    // The script is evaluated in scenes other than the one that compiled it, which relies on each
    // ValueScene being set up alike.
    return MismatchesOverPlacings([&](ValueScene&, ScriptContext& context) {
        const ScriptValueSet values = script.ValueDefinitions.Evaluate(context);
        // Has room for FewInts integers, and the loop below indexes it by the script's own count,
        // so the script must not have more than that.
        std::array<int, ScriptValueDefinitions::FewInts> ints{};
        script.ValueDefinitions.EvaluateInts(context, ints);
        int mismatches = 0;
        for (int i = 0; i < std::ssize(script.ValueDefinitions.IntValues); ++i)
            mismatches += values.Int(i) != ints[static_cast<std::size_t>(i)];
        return mismatches;
    });
}

/// Each miswiring of a flat form must show on the boards above, or they could not catch a wrong one: compiles each
/// case, applies its miswiring to every flat form that `forEachFlat` hands it, and expects `mismatches` to tell.
template <class Flat, std::size_t N, class ForEachFlat>
void ExpectEveryMiswiringToShow(const std::pair<const char*, void (*)(Flat&)> (&cases)[N], ForEachFlat forEachFlat,
                                int (*mismatches)(const Script&)) {
    ValueScene scene;
    for (const auto& [text, miswire] : cases) {
        // A fresh copy is compiled for each case, since the miswiring changes the script in place.
        Script script = scene.Db.Compile(text);
        forEachFlat(script.ValueDefinitions, miswire);
        // One differing placing is enough. Zero would mean that the boards cannot tell the broken
        // form from the right one.
        EXPECT_GT(mismatches(script), 0) << text;
    }
}

TEST(ScriptModel, ACountOfACommonShapeReadsTheBoardAsItsEvaluatedSelectionWould) {
    const std::pair<const char*, FlatCount::Shape> cases[] = {
        {"if (not(count(sub(source, rear_arc(target))))) { set_value(value + 2); }", FlatCount::Shape::OutsideRearArc},
        {"set_value(count(sub(target, rear_arc(self))));", FlatCount::Shape::OutsideRearArc},
        {"set_value(value + count(sub(pawns(adjacent(target), ally), self)));", FlatCount::Shape::PawnsAround},
        {"add_stacks(self, psn, count(pawns(adjacent(source), enemy|neutral)));", FlatCount::Shape::PawnsAround},
        {"if (not(count(hexes_with_flag(coords(3, 3), custom_3)))) { add_mana(1); }", FlatCount::Shape::FlagAt},
        {"if (count(occupied_by(board, soldier)) >= 2) { add_mana(1); }", FlatCount::Shape::UnitOnBoard},
    };
    ValueScene scene;
    for (const auto& [text, shape] : cases) {
        const Script script = scene.Db.Compile(text);
        // Finds the first integer that is a count, as a script may hold others, such as the not
        // around it or the sum it belongs to.
        const auto flat = std::ranges::find(script.ValueDefinitions.IntValues, IntValueDefinition::Kind::Count,
                                            &IntValueDefinition::Type);
        // Stops the test here, since the next line would otherwise read past the end of the list.
        ASSERT_NE(flat, script.ValueDefinitions.IntValues.end()) << text;
        EXPECT_EQ(flat->Flat.Type, shape) << text;
        EXPECT_TRUE(script.ValueDefinitions.OnlyPoints) << text;
        EXPECT_EQ(FlatCountMismatches(script), 0) << text;
    }
}

TEST(ScriptModel, AFlatCountThatReadsTheWrongThingIsToldApartFromItsEvaluation) {
    // Each case breaks one field: the two points swapped, the excluded point dropped, the side
    // mask widened, or another flag or unit read. The flag case shows on the board whose setup
    // sets custom_3 on 3,3.
    const std::pair<const char*, void (*)(FlatCount&)> cases[] = {
        {"set_value(count(sub(source, rear_arc(target))));", [](FlatCount& flat) { std::swap(flat.A, flat.B); }},
        {"set_value(count(sub(pawns(adjacent(target), ally), self)));",
         [](FlatCount& flat) { flat.B = FlatCount::NoPoint; }},
        {"set_value(count(pawns(adjacent(target), ally)));",
         [](FlatCount& flat) { flat.C = static_cast<int>(TargetMask::Any); }},
        {"set_value(count(hexes_with_flag(coords(3, 3), custom_3)));", [](FlatCount& flat) { flat.B = 4; }},
        {"set_value(count(occupied_by(board, soldier)));", [](FlatCount& flat) { flat.A = 0; }},
    };
    ExpectEveryMiswiringToShow(
        cases,
        [](ScriptValueDefinitions& definitions, auto miswire) {
            // Integers without a flat form are skipped, as changing their unused fields would
            // prove nothing.
            for (IntValueDefinition& definition : definitions.IntValues)
                if (definition.Flat.Type != FlatCount::Shape::None) miswire(definition.Flat);
        },
        FlatCountMismatches);
}

// A flat count replaces the selection it counts. That does not work when an action needs the same
// hexes, or when the script draws: random(adjacent(target), 0) keeps nothing but still has to move
// the generator.
TEST(ScriptModel, ACountWhoseSelectionIsAlsoActedOnOrDrawsIsEvaluated) {
    const char* const cases[] = {
        "add_stacks(pawns(adjacent(self), enemy), psn, count(pawns(adjacent(self), enemy)));",
        "if (not(count(hexes_with_flag(coords(3, 3), custom_3)))) { set_hex_flag(coords(3, 3), custom_3); }",
        "set_value(count(occupied_by(board, soldier))); kill(random(adjacent(target), 0));",
    };
    ValueScene scene;
    for (const char* text : cases)
        EXPECT_FALSE(scene.Db.Compile(text).ValueDefinitions.OnlyPoints) << text;
}

/// How many of the selections and integers that the script's flat selections give differ from those of its evaluated
/// tables, or leave the random numbers otherwise, over the placings of `MismatchesOverPlacings`.
int FlatSelectionMismatches(const Script& script) {
    // A copy with flat selections turned off serves as the reference; the script itself keeps them
    // on.
    ScriptValueDefinitions evaluated = script.ValueDefinitions;
    evaluated.FlatSelections = false;
    return MismatchesOverPlacings([&](ValueScene& scene, ScriptContext& context) {
        const Random start = scene.State.Rand;
        const ScriptValueSet flat = script.ValueDefinitions.Evaluate(context);
        const Random afterFlat = scene.State.Rand;
        // Both evaluations must start from the same generator state, or their random picks would
        // differ for no fault of the flat form.
        scene.State.Rand = start;
        const ScriptValueSet expected = evaluated.Evaluate(context);
        // A difference in the generator counts as a mismatch of its own, since it would change
        // later draws even where the hexes agree.
        int mismatches = scene.State.Rand != afterFlat;
        // Compares just the selections listed in Resolved, not every selector of the script.
        for (const int index : script.ValueDefinitions.Resolved)
            mismatches += !std::ranges::equal(flat.Selector(index).Hexes, expected.Selector(index).Hexes);
        mismatches += !std::ranges::equal(flat.Ints, expected.Ints);
        // The third way applies only to scripts whose selections give one hex at most, so the
        // others end here.
        if (!script.ValueDefinitions.OneHexes) return mismatches;
        // The same selections and integers in the run's own room, with the same draws.
        scene.State.Rand = start;
        std::array<int, ScriptValueDefinitions::FewInts> room{};
        OneHexSelections picked;
        // The result is read through the returned pointer, and room and picked must stay alive
        // while it is used.
        const int* const ints = script.ValueDefinitions.EvaluateOneHexes(context, room, picked);
        mismatches += scene.State.Rand != afterFlat;
        for (const int index : script.ValueDefinitions.Resolved)
            mismatches += !std::ranges::equal(picked.Of(index), expected.Selector(index).Hexes);
        for (std::size_t index = 0; index < expected.Ints.size(); ++index)
            mismatches += ints[index] != expected.Ints[index];
        return mismatches;
    });
}

TEST(ScriptModel, ASelectionOfACommonShapeThatAnActionReadsComesOutAsItsEvaluation) {
    const char* const cases[] = {
        "create_embers(on_board(target), 1); highlight();",
        "create_embers(on_board(front(self)), 1);",
        "add_stacks(pawns(adjacent(self), enemy), psn, 1);",
        "if (not(count(hexes_with_flag(coords(3, 3), custom_3)))) { set_hex_flag(coords(3, 3), custom_3); "
        "summon(soldier, random(unoccupied(adjacent(target)), 1), dir1); }",
        "summon(soldier, random(unoccupied(adjacent(self)), count(pawns(adjacent(self), enemy))), dir1);",
        "damage(adjacent(self), 2); push(pawns(front(self), enemy), away);",
        "kill(random(adjacent_pattern(source), 3)); kill(random(nearby(target), 2));",
        "damage(pawns(nearby_pattern(self), ally|neutral), 1); damage(unoccupied(back(target)), 1);",
        "kill(random(target, 1)); damage(pawns(coords(0, 3), ally), 1);",
    };
    ValueScene scene;
    for (const char* text : cases) {
        const Script script = scene.Db.Compile(text);
        EXPECT_TRUE(script.ValueDefinitions.FlatSelections) << text;
        // With an empty list the comparison would look at no selection and report zero mismatches
        // whatever the flat forms did.
        EXPECT_FALSE(script.ValueDefinitions.Resolved.empty()) << text;
        EXPECT_EQ(FlatSelectionMismatches(script), 0) << text;
    }
}

// What matters is the largest number of hexes possible, judged when compiling. front, back and a
// single point give one at most, and so does random with a constant 0 or 1. All neighbours, a
// constant 2 or a computed amount may give more, and one such selection rules out the whole
// script.
TEST(ScriptModel, ARunWhoseSelectionsGiveAHexAtMostKeepsThemInItsOwnRoom) {
    const std::pair<const char*, bool> cases[] = {
        {"create_embers(on_board(target), 1); highlight();", true},
        {"create_embers(on_board(front(self)), 1);", true},
        {"push(pawns(front(self), enemy), away); damage(unoccupied(back(target)), 1);", true},
        {"add_stacks(pawns(coords(0, 3), ally), psn, count(pawns(adjacent(source), enemy)));", true},
        {"damage(back(source), 2); heal(self, 1);", true},
        {"kill(random(target, 1));", true},
        {"if (not(count(hexes_with_flag(coords(3, 3), custom_3)))) { set_hex_flag(coords(3, 3), custom_3); "
         "summon(soldier, random(unoccupied(adjacent(target)), 1), dir1); }",
         true},
        {"summon(soldier, random(unoccupied(nearby(self)), 1), dir1); kill(random(adjacent(source), 0));", true},
        {"add_stacks(pawns(adjacent(self), enemy), psn, 1);", false},
        {"summon(soldier, random(unoccupied(adjacent(target)), 2), dir1);", false},
        {"summon(soldier, random(unoccupied(adjacent(self)), count(pawns(adjacent(self), enemy))), dir1);", false},
        {"damage(adjacent(self), 2); push(pawns(front(self), enemy), away);", false},
    };
    ValueScene scene;
    for (const auto& [text, oneHexes] : cases) {
        const Script script = scene.Db.Compile(text);
        EXPECT_TRUE(script.ValueDefinitions.FlatSelections) << text;
        EXPECT_EQ(script.ValueDefinitions.OneHexes, oneHexes) << text;
        EXPECT_EQ(FlatSelectionMismatches(script), 0) << text;
    }
}

TEST(ScriptModel, AFlatSelectionThatReadsTheWrongThingIsToldApartFromItsEvaluation) {
    using Step = FlatSelection::Step;
    using Keep = FlatSelection::Keep;
    // Each case changes one part: the start, the step, the filter, the side mask or the draw.
    // Dropping the draw also shows in the generator. Adjacent in place of the pattern shows at
    // 0,3, where three of the six neighbours lie outside the grid.
    const std::pair<const char*, void (*)(FlatSelection&)> cases[] = {
        {"create_embers(on_board(target), 1);", [](FlatSelection& flat) { flat.Kept = Keep::All; }},
        {"create_embers(on_board(front(self)), 1);", [](FlatSelection& flat) { flat.Then = Step::Back; }},
        {"add_stacks(pawns(adjacent(self), enemy), psn, 1);", [](FlatSelection& flat) { flat.Mask = TargetMask::Any; }},
        {"add_stacks(pawns(adjacent(self), enemy), psn, 1);",
         [](FlatSelection& flat) { flat.Kept = Keep::Unoccupied; }},
        {"summon(soldier, random(unoccupied(adjacent(target)), 1), dir1);",
         [](FlatSelection& flat) { flat.Random = FlatSelection::NoRandom; }},
        {"summon(soldier, random(unoccupied(adjacent(target)), 1), dir1);",
         [](FlatSelection& flat) { flat.Then = Step::AdjacentPattern; }},
        {"kill(random(adjacent(target), 2));", [](FlatSelection& flat) { flat.Then = Step::Nearby; }},
        {"damage(adjacent(source), 1);", [](FlatSelection& flat) { flat.From = FlatSelection::Start::Fixed; }},
        {"damage(adjacent_pattern(coords(0, 3)), 1);", [](FlatSelection& flat) { flat.Then = Step::Adjacent; }},
    };
    ExpectEveryMiswiringToShow(
        cases,
        [](ScriptValueDefinitions& definitions, auto miswire) {
            // Selectors without a flat form are left alone, as in the count test.
            for (HexSelector& selector : definitions.Selectors)
                if (selector.Flat.From != FlatSelection::Start::None) miswire(selector.Flat);
        },
        FlatSelectionMismatches);
}

// Sums, steps taken from other steps and lines have no flat form, and a drawn selection that an
// integer reads cannot use one. A single such selection sends the whole script to evaluation: in
// the last case adjacent(self) alone would qualify, but the line beside it does not.
TEST(ScriptModel, ASelectionOfAnotherShapeOrOneThatAnIntegerReadsIsEvaluated) {
    const char* const cases[] = {
        "kill(random(sum(adjacent(self), target), 1));",
        "kill(pawns(adjacent(adjacent(self)), enemy));",
        "damage(adjacent(self), count(random(adjacent(target), 1)));",
        "damage(adjacent(self), get_hp(random(adjacent(target), 1)));",
        "damage(adjacent(self), 1); kill(random(line(self, dir1, 2), 1));",
    };
    ValueScene scene;
    for (const char* text : cases)
        EXPECT_FALSE(scene.Db.Compile(text).ValueDefinitions.FlatSelections) << text;
}

TEST(ScriptModel, AnActionsArgumentsAreSlotsZeroToFive) {
    ScriptAction::ActionArguments args;
    // Gives each slot a value of its own, 10 to 15, so a mixed-up slot shows in the checks below.
    for (int slot = 0; slot < 6; ++slot)
        args.Set(slot, 10 + slot);
    EXPECT_EQ(std::tuple(args.Selector, args.Arg1, args.Arg5), std::tuple(10, 11, 15));
    EXPECT_EQ(args[3], 13);
    for (const int slot : {-1, 6}) {
        // A new capture for each slot keeps the errors of -1 and 6 apart.
        const LogCapture log;
        args.Set(slot, 99);
        EXPECT_EQ(args[slot], 0);
        // One error comes from the write and one from the read on the line above, which also
        // yields 0 instead of the 99.
        EXPECT_EQ(log.Errors().size(), 2u);
        EXPECT_TRUE(log.Contains(fmt::format("ERROR: requested arg {}", slot)));
    }
    // The rejected writes must not have spilled into a neighbouring slot, so all six are checked
    // again.
    EXPECT_EQ(std::tuple(args.Selector, args.Arg1, args.Arg2, args.Arg3, args.Arg4, args.Arg5),
              std::tuple(10, 11, 12, 13, 14, 15));
}

} // namespace
} // namespace veyrun
