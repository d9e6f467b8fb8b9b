/*
 * Checks that the effect script parser compiles sound text, names the fault in damaged text, works
 * out which directions the player may choose and stops at bottomless nesting. The tests share a
 * fixture that owns the parser and the two tables it finds names in; its `Parse` gives the outcome
 * twice, as the returned optional and as the message in `Error`. A second fixture builds on the
 * first and holds the scripting guide against the parser: the guide's examples have to compile,
 * and the words in the parser's tables have to be mentioned.
 */
#include "base/files.h"
#include "base/paths.h"
#include "base/random.h"
#include "core/data/presentation_refs.h"
#include "core/import/id_allocator.h"
#include "core/scripts/parser/effect_script_parser.h"
#include "core/scripts/parser/script_words.h"
#include "core/util/arrays.h"
#include "support/base/log_capture.h"

#include <gtest/gtest.h>

namespace veyrun {
namespace {

class ScriptParser : public testing::Test {
protected:
    // The body runs after `Parser` has been built, so these names reach it only because it looks
    // them up while parsing. Names that a test expects to be unknown, such as ghost or glow, have
    // to stay out of the tables.
    ScriptParser() {
        _ids.Units.Add("soldier");
        _ids.SpellEffects.Add("spark");
        _vfx.FieldVFX = {{"smoke", ""}, {"dust", ""}};
    }

    // A message left by an earlier call would pass for one of this call, and the tests also read
    // meaning into an empty `Error`.
    std::optional<Script> Parse(std::string_view text) {
        Error.clear();
        return Parser.TryParseScript(text, Error);
    }

private:
    VFXData _vfx;
    IdAllocator _ids;

protected:
    // Members are built in the order of their declaration, so both tables have to stand above the
    // parser that is given them.
    EffectScriptParser Parser{_vfx, _ids};
    std::string Error;
};

std::string Repeat(std::string_view text, int times) {
    std::string result;
    while (times-- > 0)
        result += text;
    return result;
}

TEST_F(ScriptParser, NamesTheFaultFirst) {
    const std::pair<const char*, const char*> cases[] = {
        {"smite(target);", "Unknown command smite"},
        {"if (1) { if (1) { kill(target); } }", "Unknown command if"},
        {"kill(target)", "Wrong token, expected Semicolon"},
        {"if (1) { kill(target);", "Wrong token, expected String"},
        {"damage(target, );", "Wrong token, expected Integer"},
        {"damage(target, spellpower(1));", "Wrong token, expected Float"},
        {"let t = self; let t = target;", "The name t is already defined"},
        {"kill(self); let self = target;", "The name self is already defined"},
        {"kill_no_farewell(target);", "kill_no_farewell is reserved and no action"},
        {"kill(everyone);", "Unknown pawn selector everyone"},
        {"damage(target, lots);", "lots is not a valid value descriptor"},
        {"push(target, dir7);", "dir7 is not a valid direction"},
        {"push(target, up);", "Unknown direction specifier up"},
        {"push(self, direction(any)); push(self, direction(free));",
         "requested two different direction selection modes"},
        {"kill(hexes(board, others));", "Unknown faction specifier"},
        {"kill(could_be_in_los(self, any));", "Invalid could_be_in_los faction any"},
        {"set_flag(self, winged);", "Undefined flag winged"},
        {"set_hex_flag(self, custom_5);", "Invalid hex flag custom_5"},
        {"add_stacks(self, luck, -1);", "Unknown modifier luck"},
        {"add_kw(self, brave);", "Unknown keyword brave"},
        {"summon(ghost@2, target, dir1);", "Invalid unit id ghost"},
        {"add_spellpower(nobody, 2);", "Unknown faction nobody"},
        {"vfx(self, glow);", "VFX glow is not defined"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_FALSE(Parse(text)) << text;
        EXPECT_TRUE(Error.starts_with(message)) << text << "\n" << Error;
    }
}

TEST_F(ScriptParser, AnUnknownSpellEffectIsReportedAsItsKeywordHasIt) {
    struct Case {
        const char* Text;
        // Start of the expected message; an empty one demands that `Error` stays empty.
        const char* Error;
        bool Logged = false;
    };
    const Case cases[] = {
        {"push_until_blocked(target, away, fizzle);", "Spell effect fizzle not found"},
        {"damage_and_apply(target, 1, fizzle);", "", true},
        {"damage_and_if_kill(target, 1, fizzle);", "", true},
        {"damage_and_overkill(target, 1, fizzle);", "", true},
        {"drain_and_if_kill(target, 1, fizzle);", "", true},
        {"cast(target, fizzle);", ""},
        {"cast_from(self, fizzle, everyone);", ""},
        {"try_move_or_cast_if_occupied(self, target, away, fizzle);", ""},
        {"move_nearest_and_cast_if_occupied(self, target, away, fizzle);", ""},
        {"phase_out(target, target, 1, fizzle);", ""},
        {"phase_out_force(target, target, 1, fizzle);", ""},
        {"phase_out_to_nearby(target, target, 1, fizzle);", ""},
        {"cast_random(target, spark:1, fizzle:2);", "Wrong token, expected Paren_Right"},
        {"cast_random(target, spark:1, fizzle);", "Wrong token, expected Colon"},
    };
    for (const auto& [text, error, logged] : cases) {
        const LogCapture log;
        EXPECT_FALSE(Parse(text)) << text;
        // Any text starts with an empty string, so the second half is what turns an empty
        // expectation into "no message at all".
        EXPECT_TRUE(Error.starts_with(error) && (*error || Error.empty())) << text << "\n" << Error;
        EXPECT_EQ(log.Contains("Spell effect fizzle not found"), logged) << text;
    }
    // `none` is accepted in a place where `fizzle` was refused, so the refusal came from the
    // unknown name and not from the shape of the call.
    EXPECT_TRUE(Parse("phase_out(target, target, 1, none); cast_random(target, spark:1);")) << Error;
}

TEST_F(ScriptParser, TellsWhichDirectionsThePlayerMayChoose) {
    const auto plain = Parse("push(target, away); rotate(target, dir);");
    ASSERT_TRUE(plain) << Error;
    EXPECT_FALSE(plain->RequiresDirection);

    const auto aimed =
        Parse("push(target, direction(free)); rotate(self, direction(free)); repeat_last_spell(target);");
    ASSERT_TRUE(aimed) << Error;
    EXPECT_TRUE(aimed->RequiresDirection);
    EXPECT_EQ(aimed->DirFilter, DirectionFilter::Required | DirectionFilter::Free | DirectionFilter::BasedOnLastSpell);

    // The hunt follows the chosen direction, so its word only asks for one and is kept in no slot.
    const auto hunt = Parse("rotate(self, dir2); builtin_swamp_boss_hunt(direction(occupied), dust);");
    ASSERT_TRUE(hunt) << Error;
    EXPECT_EQ(hunt->DirFilter, DirectionFilter::Required | DirectionFilter::Occupied);
    ASSERT_EQ(hunt->ValueDefinitions.Directions.size(), 2u);
    const ScriptAction::ActionArguments& args = hunt->ActionBlocks.at(0).Actions.at(1).Args;
    EXPECT_EQ(std::tuple(args.Selector, args.Arg1, args.Arg2), std::tuple(0, 1, 0));
}

TEST_F(ScriptParser, RefusesBottomlessNesting) {
    constexpr int Depth = 50'000;
    // The texts that stay unclosed may do so, as the limit has to be met long before their end.
    // They take different ways down: nested selectors, nested values, a long sum without inner
    // brackets, and selectors alternating with values.
    for (const std::string& text :
         {"kill(" + Repeat("nearby(", Depth), "add_mana(" + Repeat("not(", Depth),
          "add_mana(" + Repeat("1 + ", Depth) + "1);", "kill(" + Repeat("random(board, count(", Depth)}) {
        EXPECT_FALSE(Parse(text));
        EXPECT_TRUE(Error.starts_with("Script is nested more than")) << text.substr(0, 30);
        // The first text alone has 50,000 times the 7 characters of `nearby(`, some 350,000 in
        // all, so the message must not quote the script whole.
        EXPECT_LT(Error.size(), 1000u);
    }
}

TEST_F(ScriptParser, AnyDamagedTextCompilesOrSaysWhyNot) {
    // The only word for casting here is `cast_random`, which leaves a message when its effect is
    // unknown. `cast` refuses such an effect without one and would break the equality checked
    // below.
    const std::string sound =
        "let a = random(sum(area([1-3:3; 4:4]), line(self, direction(any), 2)), and(1, 2, round));"
        "int n = -2; if (count(a) >= spellpower(0.5) * 2 | n) { add_stacks(a, shd, n); none(); }"
        "else { summon(soldier@1, pawns(a, ally|neutral), away); cast_random(a, spark:1); }";
    ASSERT_TRUE(Parse(sound)) << Error;

    constexpr std::string_view Junk = "(){}[];:,@|-=.$9a \xff";
    const LogCapture flippedModifiers;
    Random random(7);
    // The first rounds try the prefixes of the sound text, from nothing up to all but its last
    // character. Later rounds take the whole text and overwrite up to three characters, 1 + round
    // % 3 times. The fixed seed makes a failure repeatable.
    for (int round = 0; round < 3000; ++round) {
        std::string text = round < Count(sound) ? sound.substr(0, round) : sound;
        for (int edits = round < Count(sound) ? 0 : 1 + round % 3; edits > 0; --edits) {
            const int at = random.NextInt(Count(text));
            text[at] = Junk[random.NextInt(Count(Junk))];
        }
        const bool compiled = Parse(text).has_value();
        ASSERT_EQ(compiled, Error.empty()) << text;
    }
}

// The path is resolved before its parent is taken, since the parent of the link itself would be a
// folder of the build.
class ScriptingGuide : public ScriptParser {
protected:
    /// The guide sits beside the content folder, which a build reaches through a link.
    const std::string Guide =
        ReadFile(std::filesystem::canonical(ContentFolder()).parent_path() / "docs/scripting.md").value();

    // Collects the text between an opening fence and the next three backticks. The line break in
    // the fence keeps `script` from matching a longer language name. The search can go on from the
    // start of an example, because its closing fence does not carry the language.
    std::vector<std::string> Examples(const std::string& language) const {
        const std::string fence = "```" + language + "\n";
        std::vector<std::string> examples;
        for (auto start = Guide.find(fence); start != std::string::npos; start = Guide.find(fence, start)) {
            start += fence.size();
            examples.push_back(Guide.substr(start, Guide.find("```", start) - start));
        }
        // With no examples the callers' loops would check nothing and their tests would pass.
        EXPECT_FALSE(examples.empty());
        return examples;
    }

    template <class Table>
    void ExpectDocumented(Table table) const {
        for (const auto& row : table) {
            // A word has to follow a backtick directly and end at a backtick or an opening
            // bracket, so an entry for `cast_from` does not stand in for `cast`.
            const std::string quoted = "`" + std::string(row.Text);
            EXPECT_TRUE(Guide.find(quoted + "`") != std::string::npos || Guide.find(quoted + "(") != std::string::npos)
                << row.Text;
        }
    }
};

TEST_F(ScriptingGuide, ExamplesCompile) {
    for (const std::string& example : Examples("script"))
        EXPECT_TRUE(Parse(example)) << example << Error;
    for (const std::string& example : Examples("selector"))
        EXPECT_TRUE(Parser.TryParseSelector(example, Error)) << example << Error;
}

TEST_F(ScriptingGuide, MentionsEveryWord) {
    ExpectDocumented(ScriptWords::Actions());
    ExpectDocumented(ScriptWords::Selectors());
    ExpectDocumented(ScriptWords::Values());
    ExpectDocumented(ScriptWords::Directions());
    ExpectDocumented(ScriptWords::PawnFlagWords());
    ExpectDocumented(ScriptWords::HexFlagWords());
}

} // namespace
} // namespace veyrun
