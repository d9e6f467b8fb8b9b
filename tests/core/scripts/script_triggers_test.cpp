/*
 * Pins down which events set scripts off, in what order, and what a script is told: target,
 * source, self, value and side. In the tables, a row names a trigger kind, the holder of the
 * script, an `Event` to play on a fresh `TriggerScene` and the text expected from `Recorded`,
 * which reads back the marks that `Recorder` left on the board. Single tests then cover passing
 * values on, owners, predictions, states nobody shows, endless chains, removal from the lists,
 * contexts and delayed effects. The pawns start on 3,5 (hero), 3,4 (ally), 3,3 (foe), 3,1 (far)
 * and 5,3 (stray).
 */
#include "core/battle/pawns/damage.h"
#include "core/commands/board/board_commands.h"
#include "core/commands/runaway_guard.h"
#include "core/scripts/triggers/script_set.h"
#include "support/base/log_capture.h"
#include "support/core/battle_audit.h"
#include "support/core/script_battle.h"

#include <fmt/ranges.h>

#include <functional>

namespace veyrun {
namespace {

using Kind = ScriptTrigger::Kind;

/// Leaves what it was told on the board, without causing any event of its own.
constexpr const char* Recorder = "set_hex_flag(target, custom_1); set_hex_flag(source, custom_2);"
                                 "set_hex_flag(self, custom_3); add_atk_only_bonus(coords(5,3), value);"
                                 "add_spellpower(neutral, 1);";

// The hero and the ally belong to the first player, the foe and the far pawn to the second, and
// the stray is neutral. A script is hung into the battle either as a rule, which no pawn holds, or
// as a keyword of one pawn.
struct TriggerScene : ScriptBattle {
    // Defined with the scene, since scripts in the tables name it and can compile only once it is
    // known.
    const KeywordId Brave = Db.AddKeyword("brave");

    // `Recorder` adds one to the neutral player's spell power in each run, which makes that number
    // the count of runs.
    int Runs() const { return State.NeutralPlayer().SpellPower; }

    /// "target source self value" as `Recorder` saw them, with the number of its runs if that is above one.
    std::string Recorded() const {
        // Keeps "never ran" apart from a run that was told no hexes at all, which reads "- - - 0".
        if (Runs() == 0) return "";
        std::string text;
        // Marks of several runs merge: runs on 3,1 and 3,3 read "3,1+3,3", and which target went
        // with which source is lost. The hexes come in the order of `BitBoard::Valid`, not in that
        // of the runs.
        for (const HexFlags flag : {HexFlags::Custom1, HexFlags::Custom2, HexFlags::Custom3}) {
            std::vector<std::string> hexes;
            for (const HexCoords hex : BitBoard::Valid) {
                if (State.BoardManager.HasFlag(hex, flag)) hexes.push_back(Text(hex));
            }
            text += hexes.empty() ? "- " : fmt::format("{} ", fmt::join(hexes, "+"));
        }
        // The stray's bonus is a sum over the runs, so two runs with the value 1 read "2 x2".
        return text + std::to_string(Stray.AttackOnlyBonus) + (Runs() > 1 ? fmt::format(" x{}", Runs()) : "");
    }

    void AddRule(const std::vector<TriggerText>& triggers) { Run<AddEnviroRuleCommand>(Db.AddRule("rule", triggers)); }

    // Scripts can name the new keyword as `keyword`; the row for `Removed` takes it off the foe
    // that way.
    void AddKeyword(Pawn& pawn, const std::vector<TriggerText>& triggers) {
        GiveKeyword(pawn, Db.AddKeyword("keyword", triggers));
    }

    // Goes straight to the delayed effects, so the turn itself does not pass and nothing else that
    // belongs to its start runs.
    void StartTurnOf(PlayerId side) {
        RunStep([side](BattleState& state, CommandContext& ctx) { state.DelayedEffectManager.OnStartTurn(side, ctx); });
    }
};

using Event = std::function<void(TriggerScene&)>;

// The hero casts and the foe is the target, so in these scripts `self` is 3,5, `target` is 3,3 and
// `front(self)` is the ally on 3,4. The text is kept by value, because the event outlives this
// call, and is handed over only when the event is played on a scene.
Event Casting(std::string script) {
    return [script](TriggerScene& scene) { scene.CastAtFoe(script); };
}

// Copies both events, as the result outlives the arguments and may be combined again.
Event Then(Event first, Event second) {
    return [=](TriggerScene& scene) {
        first(scene);
        second(scene);
    };
}

const Event Nothing = [](TriggerScene&) {};
// The foe answers this attack, so kinds of combat can run for both sides. `Blow` has the ally
// strike the same foe through a script, and there a rule for `Attack` runs just once.
const Event Melee = [](TriggerScene& s) { s.State.Actions().Attack(s.Ally, s.Foe); };
const Event Shot = Casting("attack(self, coords(3,1), true);");
const Event Blow = Casting("attack(front(self), target, true);");
// The foe has 5 health: the first script leaves it 1, and the ally's blow of 2 kills it.
const Event Slay = Then(Casting("mod_stats(target, 0, -4);"), Blow);
const Event Walk = [](TriggerScene& s) { s.State.Actions().Move(s.Ally, {2, 4}, Direction::Dir1); };
// The goal is the hex the ally already stands on, which makes this a turn in place.
const Event Turn = [](TriggerScene& s) { s.State.Actions().Move(s.Ally, {3, 4}, Direction::Dir2); };
const Event Shove = Casting("push(target, away);");
const Event Summoning = Casting("summon(dummy, coords(2,2), dir1);");
const Event PlayUnit = [](TriggerScene& s) { s.State.Actions().Spawn(s.GiveCard(PlayerId::One, s.Db.Dummy), {2, 5}); };
const Event Passing = [](TriggerScene& s) { s.State.Actions().EndTurn(); };
// Two health are lost and three offered back, so `BeforeHeal` is told 3, `Healed` 2 and `Overheal`
// 1.
const Event Heal = Casting("damage(target, 2); heal(target, 3);");
// The `str` stack is there to be passed over. The trigger in the tables asks for `Shield`, so
// `GainedStacks` runs once, with the value 3.
const Event Shield = Casting("add_stacks(target, str, 1); add_stacks(target, shd, 3); remove_stacks(target, shd, 3);");
// These embers appear under the ally, who consumes them; those of `Trample` appear under the foe
// and are destroyed.
const Event Collect = Casting("create_embers(front(self), 2);");
const Event Trample = Casting("create_embers(target, 2);");
// Both skills are given before either is used, and they aim at different hexes. So the row for the
// first skill reads 2,2, the one for the last reads 4,4, and the one for any skill reads both with
// two runs.
const Event BothSkills = [](TriggerScene& s) {
    const SkillId first = s.Db.AddSkill("wave", "");
    const SkillId last = s.Db.AddSkill("bow", "");
    s.GiveSkill(PlayerId::One, first);
    s.GiveSkill(PlayerId::One, last);
    s.State.Actions().HeroSkill(first, {2, 2});
    s.State.Actions().HeroSkill(last, {4, 4});
};

// The second player has no hero in the scene, so one is placed on 5,1 before the card is played,
// and that hex becomes the source of the spell.
Event Spell(PlayerId side) {
    return [side](TriggerScene& s) {
        s.SetTurn(side);
        if (side == PlayerId::Two) s.PlaceHero(side, {5, 1});
        s.State.Actions().AttackCard(s.GiveCard(side, s.Db.AddSpell("wave", "")), {2, 2});
    };
}

struct TriggerCase {
    Kind When;
    /// The pawn whose keyword holds the script; null for a rule.
    Pawn& (*Holder)(TriggerScene&);
    Event Happening;
    // The expected `Recorded`, which is empty where the script must not run.
    const char* Seen;
    TargetMask Mask = TargetMask::Any;
};

constexpr std::nullptr_t Rule = nullptr;
// The tables are written before any scene exists, so a row names its pawn by a function that finds
// it in the scene made later.
Pawn& Hero(TriggerScene& scene) {
    return scene.Hero;
}
Pawn& Ally(TriggerScene& scene) {
    return scene.Ally;
}
Pawn& Foe(TriggerScene& scene) {
    return scene.Foe;
}
Pawn& Far(TriggerScene& scene) {
    return scene.Far;
}
Pawn& Stray(TriggerScene& scene) {
    return scene.Stray;
}

/// Each case on a shown state and on one that nobody shows, where the hooks pass over more before they run anything.
void ExpectSeen(std::initializer_list<TriggerCase> cases) {
    for (const TriggerCase& test : cases) {
        for (const bool unseen : {false, true}) {
            // Flags, bonus and spell power pile up on a state, so a row needs a new scene for each
            // of its two passes.
            TriggerScene scene;
            scene.State.Unseen = unseen;
            // The modifier and the keyword go into the trigger of every row, though they matter
            // just to the kinds about stacks and new-style keywords; the others run regardless of
            // them.
            const TriggerText trigger{test.When, Recorder, test.Mask, Modifier::Kind::Shield, scene.Brave};
            // Hanging the script in is an event too: the rows for `Added` see it with `Nothing`
            // happening afterwards.
            test.Holder ? scene.AddKeyword(test.Holder(scene), {trigger}) : scene.AddRule({trigger});
            test.Happening(scene);
            EXPECT_EQ(scene.Recorded(), test.Seen) << "row " << &test - cases.begin() + 1 << (unseen ? ", unseen" : "");
        }
    }
}

// The striker is the source and the pawn struck the target. For a keyword, self is its holder. A
// rule has none, so self is the pawn that the kind is about: the striker on 3,4 for `Attack`, the
// pawn struck on 3,3 for `BeforeAttacked`. Damage of 3 against one `shd` stack is told as 3 in
// `BeforeDamageTaken` and as 2 in `DamageTaken`, since the stack takes its share in between.
TEST(ScriptTriggers, Combat) {
    ExpectSeen({
        {Kind::BeforeAttack, Ally, Blow, "3,3 3,4 3,4 2"},
        {Kind::BeforeAttacked, Rule, Blow, "3,3 3,4 3,3 2", TargetMask::Friendly},
        {Kind::AttackOrder, Ally, Melee, "3,3 3,4 3,4 2"},
        {Kind::AttackOrder, Rule, Blow, ""},
        {Kind::Attack, Rule, Blow, "3,3 3,4 3,4 2"},
        {Kind::Attacked, Foe, Blow, "3,3 3,4 3,3 2"},
        {Kind::Shoot, Hero, Shot, "3,1 3,5 3,5 2"},
        {Kind::Shoot, Rule, Blow, ""},
        {Kind::Shoot, Rule, Shot, "3,1 3,5 3,1 2"},
        {Kind::AnyAction, Ally, Blow, "3,3 3,4 3,4 2"},
        {Kind::BeforeDamageDone, Ally, Blow, "3,3 3,4 3,4 2"},
        {Kind::DamageDone, Rule, Blow, "3,3 3,4 3,4 2"},
        {Kind::AfterDamageDone, Rule, Casting("damage(target, 1);"), ""},
        {Kind::AfterDamageDone, Hero, Casting("damage_triggering_slay(target, 1);"), "3,3 3,5 3,5 1"},
        {Kind::BeforeDamageTaken, Foe, Casting("add_stacks(target, shd, 1); damage(target, 3);"), "3,3 3,5 3,3 3"},
        {Kind::DamageTaken, Foe, Casting("add_stacks(target, shd, 1); damage(target, 3);"), "3,3 3,5 3,3 2"},
        {Kind::AfterDamageTaken, Rule, Casting("damage_and_fatigue(target, 1);"), "3,3 - 3,3 1"},
        {Kind::Outsmart, Ally, Then(Casting("rotate(target, dir1);"), Melee), "3,3 3,4 3,4 2"},
        {Kind::NotOutsmart, Ally, Melee, "3,3 3,4 3,4 2"},
        {Kind::Kill, Ally, Slay, "3,3 3,4 3,4 0"},
        {Kind::Death, Foe, Slay, "3,3 3,4 3,3 0"},
    });
}

// The target is the hex moved to and the source the hex left, so a walk reads "2,4 3,4".
// `AfterCommandedMove` no longer has a source. In `AllyMove` the ally is one of the first player's
// pawns, whoever holds the script: the far pawn belongs to the second player and still hears the
// ally walk.
TEST(ScriptTriggers, Movement) {
    ExpectSeen({
        {Kind::BeforeCommandedMove, Ally, Walk, "2,4 3,4 2,4 0"},
        {Kind::CommandedMove, Rule, Walk, "2,4 3,4 2,4 0"},
        {Kind::AfterCommandedMove, Ally, Walk, "2,4 - 2,4 0"},
        {Kind::CommandedMove, Rule, Shove, ""},
        {Kind::CommandedRotateInPlace, Ally, Turn, "3,4 3,4 3,4 0"},
        {Kind::AnyMove, Rule, Shove, "3,2 3,3 3,2 0"},
        {Kind::AnyAction, Ally, Walk, "2,4 3,4 2,4 0"},
        {Kind::ForcedMove, Foe, Shove, "3,2 3,3 3,2 0"},
        {Kind::Pushed, Foe, Shove, "3,2 3,3 3,2 0"},
        {Kind::Collision, Foe, Casting("push(target, towards);"), "3,4 3,3 3,3 2"},
        {Kind::AllyMove, Far, Walk, "2,4 3,4 3,1 0"},
        {Kind::AllyMove, Ally, Walk, ""},
        {Kind::EnemyMove, Hero, Shove, "3,2 3,3 3,5 0"},
    });
}

// `Passing` ends the first player's turn, so the ally hears `EndTurn` and the foe `StartTurn`,
// both without target or source. In the second row for `UnitCast` another rule kills the unit as
// soon as it is created; the kind still runs after that, with the unit's hex and as a friendly
// event.
TEST(ScriptTriggers, TurnsCardsAndPawns) {
    ExpectSeen({
        {Kind::EndTurn, Ally, Passing, "- - 3,4 0"},
        {Kind::EndTurn, Foe, Passing, ""},
        {Kind::StartTurn, Foe, Passing, "- - 3,3 0"},
        {Kind::UnitCreated, Rule, Summoning, "2,2 - 2,2 0"},
        {Kind::Summoned, Rule, Summoning, "2,2 - 2,2 0"},
        {Kind::AfterSummoned, Rule, Summoning, "2,2 - 2,2 0"},
        {Kind::Summoned, Rule,
         [](TriggerScene& s) {
             s.PlaceHero(PlayerId::Two, {2, 2});
         },
         ""},
        {Kind::AllySummoned, Foe, Summoning, "2,2 - 3,3 0"},
        {Kind::EnemySummoned, Hero, Casting("summon_enemy(dummy, coords(2,2), dir1);"), "2,2 - 3,5 0"},
        {Kind::UnitCast, Far, PlayUnit, "2,5 - 3,1 0"},
        {Kind::UnitCast, Rule,
         Then(
             [](TriggerScene& s) {
                 s.AddRule({{Kind::UnitCreated, "kill(target);"}});
             },
             PlayUnit),
         "2,5 - 2,5 0", TargetMask::Friendly},
        {Kind::PlayerSpellCast, Foe, Spell(PlayerId::One), "2,2 3,5 3,3 0"},
        {Kind::EnemySpellCast, Rule, Spell(PlayerId::Two), "2,2 5,1 5,1 0"},
        {Kind::FirstPlayerSkillUsed, Rule, BothSkills, "2,2 3,5 3,5 0"},
        {Kind::PlayerSkillUsed, Ally, BothSkills, "2,2+4,4 3,5 3,4 0 x2"},
        {Kind::LastPlayerSkillUsed, Rule, BothSkills, "4,4 3,5 3,5 0"},
        {Kind::BeforeHeal, Rule, Heal, "3,3 - - 3"},
        {Kind::Healed, Foe, Heal, "3,3 - 3,3 2"},
        {Kind::Overheal, Foe, Heal, "3,3 - 3,3 1"},
        {Kind::OnSing, Rule, Casting("builtin_sing(target);"), "3,3 - 3,3 0"},
        {Kind::Empower, Far, Casting("builtin_boss_shama(coords(3,1), 0); builtin_boss_shama_death(target, 1);"),
         "3,1 3,1 3,1 0"},
        {Kind::GainedStacks, Rule, Shield, "3,3 - 3,3 3"},
        {Kind::LostStacks, Foe, Shield, "3,3 - 3,3 3"},
        {Kind::LostStacks, Rule, Shield, "3,3 - 3,3 3"},
        {Kind::LostAllStacks, Foe, Shield, "3,3 - 3,3 3", TargetMask::None},
        {Kind::LostAllStacks, Rule, Shield, ""},
        {Kind::NewStyleKeywordAdded, Rule, Casting("add_kw(target, brave); add_kw(self, blank_keyword);"),
         "3,3 - 3,3 0"},
        {Kind::NewStyleKeywordRemoved, Rule, Casting("add_kw(target, brave); remove_kw(target, brave);"),
         "3,3 - 3,3 0"},
        {Kind::Added, Foe, Nothing, "3,3 - 3,3 0"},
        {Kind::Added, Rule, Nothing, "- - - 0"},
        {Kind::Removed, Foe, Casting("remove_kw(target, keyword);"), "3,3 - 3,3 0"},
    });
}

TEST(ScriptTriggers, Ground) {
    // Shapes 2,4 and 3,4, the two hexes of the walk. The ally enters ally ground when its own hex
    // is shaped beneath it, hence the single run on 3,4. The step to 2,4 leads from one ally hex
    // to the next and is neither an entry nor a departure.
    const Event shapeAndMove = Then(Casting("shape(area([2-3:4]), ally);"), Walk);
    // Shapes the foe's hex for the first player and then for the second. Ally and enemy ground go
    // by the side of the pawn standing there, so the foe leaves an enemy hex here without moving.
    // `HexShaped` and `HexConverted` run once each over the two steps.
    const Event convert = Casting("shape(target, ally); shape(target, enemy);");
    const Event consume = Casting("shape(target, ally); cast(target, wipe);");
    // The script in `consume` names `wipe`, so the effect has to be in the scene's own database
    // before that script is cast.
    const Event clear = Then([](TriggerScene& s) { s.Db.AddEffect("wipe", "clear_shape(target);"); }, consume);
    ExpectSeen({
        {Kind::EnterAllyHex, Ally, shapeAndMove, "3,4 - 3,4 0"},
        {Kind::LeaveAllyHex, Ally, shapeAndMove, ""},
        {Kind::LeaveAllyHex, Ally, Then(Casting("shape(front(self), ally);"), Walk), "2,4 - 2,4 0"},
        {Kind::EnterEnemyHex, Foe,
         Casting("shape(front(target), enemy); shape(back(target), ally); push(target, away);"), "3,2 - 3,2 0"},
        {Kind::LeaveEnemyHex, Foe, convert, "3,3 - 3,3 0"},
        {Kind::EnterAllyHex, Stray, Casting("shape(coords(5,3), ally);"), ""},
        {Kind::HexShaped, Far, convert, "3,3 - 3,1 0"},
        {Kind::HexConverted, Rule, convert, "3,3 - - 0", TargetMask::Friendly},
        {Kind::HexShapeRemoved, Foe, clear, "3,3 - 3,3 0"},
        {Kind::PlayerHexCleared, Rule, clear, "3,3 - - 0"},
        {Kind::EmberCreated, Rule, Casting("create_embers(coords(2,2), 1);"), "2,2 - - 0"},
        {Kind::EmberConsumed, Far, Collect, "3,4 - 3,1 2"},
        {Kind::ConsumesEmber, Ally, Collect, "3,4 - 3,4 2"},
        {Kind::EmberDestroyed, Rule, Trample, "3,3 - - 2"},
        {Kind::DestroysEmber, Foe, Trample, "3,3 - 3,3 2"},
    });
}

// Sides are seen from the first player, even by a keyword on an enemy pawn: to the foe's own
// script, damage to the foe is an enemy event and not a friendly one. For kinds of attack the
// striker's side decides, so the foe's answer to a melee counts as `Enemy` although it hits the
// ally.
TEST(ScriptTriggers, MasksNameSidesAsThePlayerSeesThem) {
    const Event hurtAll = Casting("damage(board, 1);");
    ExpectSeen({
        {Kind::DamageTaken, Rule, hurtAll, "3,1+3,3 3,5 3,1+3,3 2 x2", TargetMask::Enemy},
        {Kind::DamageTaken, Rule, hurtAll, "5,3 3,5 5,3 1", TargetMask::Neutral},
        {Kind::DamageTaken, Foe, hurtAll, "", TargetMask::Friendly},
        {Kind::DamageTaken, Stray, hurtAll, "", TargetMask::Enemy},
        // A blow and its answer each fire the rules of the striker's side.
        {Kind::BeforeAttack, Rule, Melee, "3,3 3,4 3,4 2", TargetMask::Friendly},
        {Kind::BeforeAttack, Rule, Melee, "3,4 3,3 3,3 2", TargetMask::Enemy},
        {Kind::Attacked, Rule, Melee, "3,4 3,3 3,4 2", TargetMask::Enemy},
        {Kind::Kill, Rule, Slay, "", TargetMask::Enemy},
        {Kind::Death, Rule, Slay, "", TargetMask::Friendly},
        {Kind::Death, Rule, Slay, "3,3 3,4 3,3 0", TargetMask::Enemy},
        {Kind::Death, Rule, Casting("kill(board);"), "5,3+3,4+3,5 - 5,3+3,4+3,5 0 x3",
         TargetMask::Friendly | TargetMask::Neutral},
        // An event of no side reaches only scripts that accept every side.
        {Kind::PlayerSkillUsed, Rule, BothSkills, "", TargetMask::Friendly},
    });
}

TEST(ScriptTriggers, SpecialHexesAndTotems) {
    struct HexCase {
        SpecialHexTrigger When;
        SpecialHexType Type;
        HexCoords At;
        Event Happening;
        const char* Seen;
    };
    using enum SpecialHexTrigger;
    using enum SpecialHexType;
    // A field acts on its own hex, a totem on hexes beside it: the ally stepping onto 2,4 sets off
    // the totem on 1,4, which is then the source. An `Enter` field laid under the ally on 3,4 runs
    // at once, without a move. All slots accept friendly events alone, so the foe pushed onto 3,2
    // does not count.
    const HexCase cases[] = {
        {Created, Field, {2, 2}, Nothing, "2,2 2,2 2,2 0"},
        {Disable, Field, {2, 2}, Casting("remove_special_hex(coords(2,2));"), "- - 2,2 0"},
        {Enter, Field, {3, 4}, Nothing, "3,4 - 3,4 0"},
        {Enter, Field, {2, 4}, Walk, "2,4 - 2,4 0"},
        {Enter, Field, {3, 2}, Shove, ""},
        {Enter, Totem, {1, 4}, Walk, "2,4 1,4 2,4 0"},
        {Leave, Field, {3, 4}, Walk, "2,4 3,4 2,4 0"},
        {Death, Field, {3, 4}, Casting("kill(front(self));"), "3,4 - 3,4 0"},
        {Summon, Field, {2, 2}, Summoning, "2,2 - 2,2 0"},
        {BeforeSpellCast, Field, {3, 5}, Spell(PlayerId::One), "2,2 3,5 3,5 0"},
        {SpellCast, Totem, {3, 6}, Spell(PlayerId::One), "2,2 3,6 3,5 0"},
        {EndTurnPlayer, Field, {2, 2}, Passing, "2,2 2,2 2,2 0"},
        {EndTurnEnemy, Field, {2, 2}, Passing, ""},
    };
    for (const HexCase& test : cases) {
        TriggerScene scene;
        const SpecialHexId hex = scene.Db.AddSpecialHex(
            "ours", {.Slots = {{test.When, TargetMask::Friendly, scene.Db.Compile(Recorder)}}, .Type = test.Type});
        scene.Run<CreateSpecialHexCommand>(hex, test.At);
        test.Happening(scene);
        EXPECT_EQ(scene.Recorded(), test.Seen) << "row " << &test - cases + 1;
    }
}

TEST(ScriptTriggers, ScriptsOfOneEventHandTheValueOnFromRulesToKeywords) {
    TriggerScene scene;
    scene.AddKeyword(scene.Far, {{Kind::DamageTaken, "set_value(value * 3);"}});
    scene.AddRule({{Kind::DamageTaken, "set_value(value + 1);"}});
    scene.CastAtFoe("damage(coords(3,1), 1);");
    // The rule goes first although it was added last: (1 + 1) * 3 = 6 off 10 health leaves 4. In
    // the other order 1 * 3 + 1 = 4 would leave 6.
    EXPECT_EQ(scene.Far.Health, 4);
}

// A summoned pawn belongs to the side its script acts for, so the owners on 2,2 and 4,4 tell the
// two sides apart after a single death.
TEST(ScriptTriggers, KeywordsRunForTheirOwnerAndRulesForThePlayer) {
    TriggerScene scene;
    scene.AddKeyword(scene.Foe, {{Kind::Death, "summon(dummy, coords(2,2), dir1);"}});
    scene.AddRule({{Kind::Death, "summon(dummy, coords(4,4), dir1);"}});
    scene.CastAtFoe("kill(target);");
    ASSERT_TRUE(scene.PawnAt({2, 2}) && scene.PawnAt({4, 4}));
    EXPECT_EQ(scene.PawnAt({2, 2})->Owner, PlayerId::Two);
    EXPECT_EQ(scene.PawnAt({4, 4})->Owner, PlayerId::One);
}

TEST(ScriptTriggers, APreventedAttackDealsNothingAndFiresNothingMore) {
    TriggerScene scene;
    scene.AddKeyword(scene.Foe, {{Kind::BeforeAttacked, "if (is_attack()) { prevent(); }"}});
    // Both kinds run in a blow that goes through, as the combat table has it, so zero runs here
    // means the attack ended before either.
    scene.AddKeyword(scene.Ally, {{Kind::Attack, Recorder}, {Kind::AnyAction, Recorder}});
    Blow(scene);
    EXPECT_EQ(scene.Foe.Health, 5);
    EXPECT_EQ(scene.Runs(), 0);
}

TEST(ScriptTriggers, AShotThatDoesNotLandShowsItsRulesTheShooterAsSelf) {
    TriggerScene scene;
    // Setting the value to 0 before the attack takes its damage away. The rule for `Shoot` is then
    // told the shooter on 3,5 as self, whereas for a shot that lands, in the combat table, self is
    // the pawn hit on 3,1.
    scene.AddRule({{Kind::BeforeAttacked, "set_value(0);"}, {Kind::Shoot, Recorder}});
    Shot(scene);
    EXPECT_EQ(scene.Recorded(), "3,1 3,5 3,5 0");
}

TEST(ScriptTriggers, ACopyKeepsItsOwnRulesAndAPredictionRecordsHighlights) {
    TriggerScene scene;
    // The rule lowers the damage to 1 and asks to be highlighted. The enhancement below waits for
    // the same kind but never asks, so it must not be recorded.
    const EnviroRuleId rule = scene.Db.AddRule("armour", {{Kind::DamageTaken, "set_value(1); highlight();"}});
    const EnhancementId quiet = scene.Db.AddEnhancement("quiet", {{Kind::DamageTaken, Recorder}});
    scene.State.GameStateManager.AddRule(rule);
    scene.State.GameStateManager.AddEnhancement(quiet);
    // Taken while the rule is in force; removing it from the original afterwards must not reach
    // the copy. The original's blow then takes the full 2, from 5 to 3, while in the copy the far
    // pawn loses just 1, from 10 to 9.
    const auto prediction = scene.State.CopyForPrediction();

    scene.State.GameStateManager.RemoveRule(rule);
    Blow(scene);
    EXPECT_EQ(scene.Foe.Health, 3);
    EXPECT_EQ(scene.Runs(), 1);

    // The scene's pawns belong to the original state, and attacking with them would act on the
    // wrong battle. Their handles find the same pawns in the copy.
    Pawn& far = *scene.Far.Handle.Get(*prediction);
    prediction->Actions().Attack(*scene.Ally.Handle.Get(*prediction), far);
    EXPECT_EQ(far.Health, 9);
    EXPECT_EQ(prediction->PredictionLog->TriggeredEnviroRules, std::vector{rule});
    EXPECT_TRUE(prediction->PredictionLog->TriggeredEnhancements.empty());
}

TEST(ScriptTriggers, APredictionRecordsEachEnhancementThatARunAsksToShow) {
    TriggerScene scene;
    // It has no triggers, so an entry for it can come only from the rule that names it.
    const EnhancementId glint = scene.Db.AddEnhancement("glint", {});
    scene.State.GameStateManager.AddRule(
        scene.Db.AddRule("gleam", {{Kind::DamageTaken, "highlight_enh(glint); set_value(1);"}}));
    const auto prediction = scene.State.CopyForPrediction();

    Blow(scene);
    EXPECT_EQ(scene.Foe.Health, 4);
    Pawn& far = *scene.Far.Handle.Get(*prediction);
    prediction->Actions().Attack(*scene.Ally.Handle.Get(*prediction), far);
    prediction->Actions().Attack(*scene.Ally.Handle.Get(*prediction), far);
    EXPECT_EQ(far.Health, 8);
    // Repeats are kept: two attacks, two entries. The earlier blow on the original adds none to
    // the copy's log.
    EXPECT_EQ(prediction->PredictionLog->TriggeredEnhancements, (std::vector{glint, glint}));
}

TEST(ScriptTriggers, WhereNobodyShowsTheStateAKindWhoseRulesOnlyShowIsPassedOverAndTheBattleEndsTheSame) {
    std::string ends[2];
    for (const bool unseen : {false, true}) {
        TriggerScene scene;
        // The parser refuses an effect that is not defined, so `glow` has to be registered before
        // the rules are compiled.
        scene.Db.Data().VFX.FieldVFX.push_back({"glow", "glow"});
        scene.State.Unseen = unseen;
        // The three rules differ in what skipping them would change. The first does nothing but
        // show. The second draws a random hex for its effect, and without that draw later random
        // results would shift. The third may show an effect or flag a hex, depending on the value,
        // so it has to run to find out.
        scene.AddRule({{Kind::AfterDamageTaken, "if (value >= 1) { vfx(target, glow); highlight(); }"},
                       {Kind::DamageTaken, "vfx(random(adjacent(target), 1), glow);"},
                       {Kind::Death, "if (value) { vfx(self, glow); } else { set_hex_flag(self, custom_1); }"}});
        const auto heard = [&](Kind kind) {
            return scene.State.Scripts().GlobalsWaitFor(TriggerKinds::Of({kind}), unseen);
        };
        EXPECT_EQ(heard(Kind::AfterDamageTaken), !unseen);
        EXPECT_TRUE(heard(Kind::DamageTaken)) << "its rule draws";
        EXPECT_TRUE(heard(Kind::Death)) << "its rule may flag a hex";
        Slay(scene);
        // A death is told the value 0, so the third rule takes its `else` branch and flags the
        // foe's hex.
        EXPECT_TRUE(scene.State.BoardManager.HasFlag({3, 3}, HexFlags::Custom1));
        ends[unseen] = DescribeState(scene.State);
    }
    EXPECT_EQ(ends[0], ends[1]);
}

TEST(ScriptTriggers, AChainOfRunsThatOnlyMakeEmbersIsCutShortAlikeShownOrNot) {
    // Each ember that the rule makes sets the rule off again. A run that only schedules its commands beside the one
    // being executed, as embers are, still counts towards the chain, and as many times where nobody shows the state.
    std::string ends[2];
    for (const bool unseen : {false, true}) {
        TriggerScene scene;
        scene.State.Unseen = unseen;
        scene.AddRule({{Kind::EmberCreated, "create_embers(target, 1);"}});
        const LogCapture log;
        Casting("create_embers(coords(2,2), 1);")(scene);
        EXPECT_TRUE(log.Contains("Scripts keep setting each other off"));
        // No pawn stands on 2,2 to consume or destroy the embers, so they pile up and count the
        // chain: one from the cast and one from each run.
        const int embers = scene.State.BoardManager.Embers[Board::CoordsToIdx({2, 2})];
        EXPECT_GT(embers, 1);
        EXPECT_LE(embers, RunawayGuard::MaxScripts + 2);
        ends[unseen] = DescribeState(scene.State);
    }
    EXPECT_EQ(ends[0], ends[1]);
}

TEST(ScriptTriggers, AChainOfRunsThatEachActManyTimesIsCutShortByTheirActions) {
    // Each run makes twenty embers, each of which sets the rule off again: counted by its actions, the chain stops
    // after about as many embers as one of single runs, rather than twenty times as many.
    constexpr int Actions = 20;
    std::string rule;
    for (int i = 0; i < Actions; ++i)
        rule += "create_embers(target, 1);";
    std::string ends[2];
    for (const bool unseen : {false, true}) {
        TriggerScene scene;
        scene.State.Unseen = unseen;
        scene.AddRule({{Kind::EmberCreated, rule}});
        const LogCapture log;
        Casting("create_embers(coords(2,2), 1);")(scene);
        EXPECT_TRUE(log.Contains("Scripts keep setting each other off"));
        const int embers = scene.State.BoardManager.Embers[Board::CoordsToIdx({2, 2})];
        // The chain may stop up to one run of 20 embers short of the limit or beyond it; the extra
        // 1 in the upper bound is the ember of the cast.
        EXPECT_GT(embers, RunawayGuard::MaxScripts - Actions);
        EXPECT_LE(embers, RunawayGuard::MaxScripts + Actions + 1);
        ends[unseen] = DescribeState(scene.State);
    }
    EXPECT_EQ(ends[0], ends[1]);
}

TEST(ScriptTriggers, ARunWhoseKeywordsActivatedInTurnOnlyShowSomethingCountsTowardsAChainShownOrNot) {
    // The second rule only activates a keyword that activates another, which shows an effect: where nobody shows the
    // state the effect is left out, and the rule's run still counts, as it does where its effect is made. Were it
    // not counted, the chain would be cut after twice as many embers.
    std::string ends[2];
    for (const bool unseen : {false, true}) {
        TriggerScene scene;
        scene.Db.Data().VFX.FieldVFX.push_back({"glow", "glow"});
        scene.State.Unseen = unseen;
        scene.AddKeyword(scene.Hero, {{.Script = "activate(self, awake);", .Flag = TriggerFlag::Trait},
                                      {.Script = "vfx(self, glow);", .Flag = TriggerFlag::Awake}});
        // An ember now sets off two runs, one that makes the next ember and one that activates.
        // The limit on scripts is thus used up after about half as many embers, which the bound
        // below checks.
        scene.AddRule(
            {{Kind::EmberCreated, "create_embers(target, 1);"}, {Kind::EmberCreated, "activate(board, trait);"}});
        const LogCapture log;
        Casting("create_embers(coords(2,2), 1);")(scene);
        EXPECT_TRUE(log.Contains("Scripts keep setting each other off"));
        EXPECT_LE(scene.State.BoardManager.Embers[Board::CoordsToIdx({2, 2})], RunawayGuard::MaxScripts / 2 + 2);
        ends[unseen] = DescribeState(scene.State);
    }
    EXPECT_EQ(ends[0], ends[1]);
}

TEST(ScriptTriggers, ATriggerOfAKindPastTheTableIsLeftOutAndTheRestRun) {
    TriggerScene scene;
    // Has to start before the rule is added, since the unknown kind is reported at that point and
    // not when an event happens.
    const LogCapture log;
    scene.AddRule({{Kind{67}, Recorder}, {Kind::DamageTaken, Recorder}});
    EXPECT_TRUE(log.Contains("Trigger kind 67 is unknown"));
    Blow(scene);
    EXPECT_EQ(scene.Runs(), 1);
}

TEST(ScriptTriggers, ARuleTakesItsScriptsOutOfTheKeywordAndModifierListsAndLeavesThoseOfOthers) {
    TriggerScene scene;
    const std::vector<TriggerText> watching{
        {Kind::NewStyleKeywordAdded, Recorder, TargetMask::Any, Modifier::Kind::Unknown, scene.Brave},
        {Kind::GainedStacks, Recorder, TargetMask::Any, Modifier::Kind::Shield},
    };
    const EnviroRuleId gone = scene.Db.AddRule("gone", watching);
    scene.State.GameStateManager.AddRule(gone);
    scene.State.GameStateManager.AddRule(scene.Db.AddRule("kept", watching));
    scene.State.GameStateManager.RemoveRule(gone);
    // Neither another keyword nor another modifier reaches the lists.
    scene.CastAtFoe("add_kw(target, blank_keyword); add_stacks(target, str, 1); add_kw(target, brave);"
                    "add_stacks(target, shd, 1);");
    // One run for `brave` and one for `shd`, both from the rule that was kept. Four would mean
    // that the removed rule still listens, and none that the removal took the other rule's scripts
    // as well.
    EXPECT_EQ(scene.Runs(), 2);
}

TEST(ScriptTriggers, ARemovalReachesOnlyTheListsThatItsTriggersChoose) {
    TriggerScene scene;
    const EnviroRuleId rule = scene.Db.AddRule("both", {{Kind::DamageTaken, Recorder}, {Kind::Death, Recorder}});
    scene.State.GameStateManager.AddRule(rule);
    // These triggers tell the removal which lists to look in, and the rule's id tells it whose
    // entries to take out of them.
    const ScriptTriggers hurt = scene.Db.CompileTriggers({{Kind::DamageTaken, Recorder}});
    scene.State.GameStateManager.ScriptManager.RemoveGlobalScriptTriggers(hurt, rule, scene.State.Cards());
    // The foe drops from 5 to 3 health and lives, so the death script has no occasion to run yet.
    Blow(scene);
    EXPECT_EQ(scene.Runs(), 0);
    scene.CastAtFoe("kill(target);");
    EXPECT_EQ(scene.Runs(), 1) << "the rule's death script is in a list the removal did not name";
}

TEST(ScriptTriggers, AKeywordRunPutsSelfAndItsSideBackAndHandsOnTheValue) {
    TriggerScene scene;
    scene.AddKeyword(scene.Foe, {{Kind::DamageTaken, "set_hex_flag(self, custom_3); summon(dummy, coords(2,2), dir1);"
                                                     "set_value(value + 4);"}});
    int value = 0;
    scene.RunStep([&](BattleState& state, CommandContext& cmd) {
        ScriptContext ctx = ScriptManager::MakeCtx(state, TargetMask::Any);
        // Differs from the foe's hex, 3,3, so that the check after the run can tell whether self
        // was put back. The owner serves the same end: it is the first player outside the run and
        // the second within it.
        ctx.SelfCoords() = {1, 1};
        ctx.Value = 3;
        value = ScriptManager::RunKeywordScripts(scene.Foe, Kind::DamageTaken, ctx, cmd);
        EXPECT_EQ(ctx.SelfCoords(), HexCoords(1, 1));
        EXPECT_EQ(ctx.OwnerPlayer(), PlayerId::One);
        EXPECT_EQ(ctx.Value, 7);
    });
    EXPECT_EQ(value, 7);
    // While it ran, the script stood on the foe's hex and acted for the foe's side.
    EXPECT_TRUE(scene.State.BoardManager.HasFlag({3, 3}, HexFlags::Custom3));
    ASSERT_NE(scene.PawnAt({2, 2}), nullptr);
    EXPECT_EQ(scene.PawnAt({2, 2})->Owner, PlayerId::Two);
}

TEST(ScriptTriggers, ContextsTellWhereAnEventComesFrom) {
    TriggerScene scene;
    BattleState& state = scene.State;
    DamageInstance fromAnAttacker(&scene.Foe, 3, PlayerId::One, &scene.Ally, {}, DamageFlags::Attack);
    DamageInstance fromAHex(&scene.Foe, 2, PlayerId::One, HexCoords{1, 2});
    DamageInstance fromNowhere(&scene.Foe, 1, PlayerId::Neutral);
    struct ContextCase {
        ScriptContext Context;
        const char* Seen;
    };
    // Writes mask, source, target, self and value in that order; the mask reads 1 for friendly, 2
    // for neutral and 4 for enemy.
    const auto text = [](const ScriptContext& ctx) {
        return fmt::format("{} {} {} {} {}{}", static_cast<int>(ctx.TargetMask), TriggerScene::Text(ctx.SourceCoords()),
                           TriggerScene::Text(ctx.TargetCoords()), TriggerScene::Text(ctx.SelfCoords()), ctx.Value,
                           ctx.HasFlag(ScriptContextFlags::IsAttack) ? " attack" : "");
    };
    // A context made without a source reads 0,0 there, while damage from nowhere puts its source
    // off the board at -1,-1. The mask follows the pawn handed in, but the owner stays the first
    // player even for the foe: the side changes only while a keyword runs.
    const ContextCase cases[] = {
        {ScriptManager::MakeCtx(state, TargetMask::Neutral), "2 0,0 0,0 0,0 0"},
        {ScriptManager::MakeCtx(state, scene.Foe), "4 0,0 3,3 3,3 0"},
        {ScriptManager::MakeCtx(state, scene.Stray, 5), "2 0,0 5,3 0,0 5"},
        {ScriptManager::MakeDamageCtx(state, scene.Ally, fromAnAttacker), "1 3,4 3,3 3,4 3 attack"},
        {ScriptManager::MakeDamageCtx(state, scene.Foe, fromAHex), "4 1,2 3,3 3,3 2"},
        {ScriptManager::MakeDamageCtx(state, scene.Foe, fromNowhere), "4 -1,-1 3,3 3,3 1"},
        {ScriptManager::MakeMoveCtx(state, scene.Ally, {3, 4}, {2, 4}), "1 3,4 2,4 3,4 0"},
    };
    for (const ContextCase& test : cases) {
        EXPECT_EQ(text(test.Context), test.Seen) << "row " << &test - cases + 1;
        EXPECT_EQ(test.Context.OwnerPlayer(), PlayerId::One);
    }
    const LogCapture log;
    EXPECT_EQ(ScriptManager::ToTargetMask(PlayerId::Invalid), TargetMask::Any);
    EXPECT_TRUE(log.Contains("Unknown player id 3"));
}

TEST(ScriptTriggers, AHexGivesTheScriptsOfItsSpecialHexAndOfTheTotemCoveringIt) {
    TriggerScene scene;
    const Script script = scene.Db.Compile(Recorder);
    const SpecialHexId field =
        scene.Db.AddSpecialHex("field", {.Slots = {{SpecialHexTrigger::Enter, TargetMask::Any, script}}});
    const SpecialHexId totem =
        scene.Db.AddSpecialHex("totem", {.Slots = {{SpecialHexTrigger::Enter, TargetMask::Any, script},
                                                   {SpecialHexTrigger::Leave, TargetMask::Any, script}},
                                         .Type = SpecialHexType::Totem});
    scene.Run<CreateSpecialHexCommand>(field, HexCoords{2, 2});
    scene.Run<CreateSpecialHexCommand>(totem, HexCoords{1, 4});

    // With no totem the coordinates are 0,0, so they mean something only when the list of totem
    // scripts is not empty.
    const auto nowhere = ScriptManager::GetSpecialHexes(OffBoard, scene.State);
    EXPECT_TRUE(nowhere.Field.empty() && nowhere.Totem.empty());
    EXPECT_EQ(nowhere.TotemCoords, HexCoords(0, 0));
    // The hex next to the totem gets both of its scripts, together with the totem's own position
    // rather than the hex asked about.
    const auto besideTheTotem = ScriptManager::GetSpecialHexes({2, 4}, scene.State);
    EXPECT_TRUE(besideTheTotem.Field.empty());
    EXPECT_EQ(besideTheTotem.Totem.size(), 2);
    EXPECT_EQ(besideTheTotem.TotemCoords, HexCoords(1, 4));
    EXPECT_EQ(ScriptManager::GetSpecialHexes({2, 2}, scene.State).Field.size(), 1);
}

TEST(ScriptTriggers, AnEndOfTurnOfNoKnownSideRunsNoHexScripts) {
    TriggerScene scene;
    const SpecialHexId hex = scene.Db.AddSpecialHex(
        "clock", {.Slots = {{SpecialHexTrigger::EndTurn, TargetMask::Any, scene.Db.Compile(Recorder)}}});
    scene.Run<CreateSpecialHexCommand>(hex, HexCoords{2, 2});
    // A player made by hand that belongs to no side. The hex accepts `Any`, so it is not the mask
    // that keeps its script from running.
    Player nobody;
    nobody.PlayerId = PlayerId::Invalid;
    const LogCapture log;
    scene.RunStep([&](BattleState& state, CommandContext& cmd) { state.Scripts().OnEndTurn(state, nobody, cmd); });
    EXPECT_TRUE(log.Contains("Invalid player id 3"));
    EXPECT_EQ(scene.Runs(), 0);
}

TEST(DelayedEffects, CountTheEnemysTurnsAndFireForTheEnemyLastPlacedFirst) {
    TriggerScene scene;
    scene.Db.AddDelayedEffect("seed", "summon(dummy, coords(2,2), dir1);");
    scene.Db.AddDelayedEffect("egg", "summon(soldier, coords(2,2), dir1); damage(target, 1);");
    // Both effects count down from 2 and summon onto 2,2, so the pawn found there in the end tells
    // which of them fired first.
    scene.CastAtFoe("spawn_delayed(self, seed, 2); spawn_delayed(target, egg, 2);");

    // Three turns start, but only the second player's counts. Had either of the others counted
    // too, the effects would have fired by now.
    for (const PlayerId side : {PlayerId::Two, PlayerId::Neutral, PlayerId::One})
        scene.StartTurnOf(side);
    EXPECT_EQ(scene.PawnAt({2, 2}), nullptr);

    scene.StartTurnOf(PlayerId::Two);
    const Pawn* hatched = scene.PawnAt({2, 2});
    ASSERT_NE(hatched, nullptr);
    // The egg was placed last and fires first, taking the hex with its soldier before the seed can
    // put a dummy there.
    EXPECT_EQ(hatched->Data->StringId, "soldier");
    EXPECT_EQ(hatched->Owner, PlayerId::Two);
    // The egg's target is the hex it was laid on, which is the foe's: 5 - 1 = 4.
    EXPECT_EQ(scene.Foe.Health, 4);
    EXPECT_TRUE(scene.State.DelayedEffectManager.Effects.empty());
}

} // namespace
} // namespace veyrun
