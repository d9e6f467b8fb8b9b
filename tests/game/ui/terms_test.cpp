/*
 * Holds the text file of each language against the source code, against English and against the
 * fonts. English is the first entry of Languages and serves as the reference. One test scans the
 * sources for terms; the others run once per language, English included, and read the tables anew
 * through TermsOf.
 */
#include "base/files.h"
#include "base/paths.h"
#include "base/strings.h"
#include "core/data/localization.h"
#include "core/import/content/text_file.h"
#include "engine/text/fonts.h"

#include <gmock/gmock.h>

#include <regex>
#include <set>

namespace veyrun {
namespace {

// A read error is recorded as a failure but does not stop the test, so callers may get an
// incomplete or empty table.
TermTable TermsOf(const Language& language) {
    std::string errors;
    TermTable terms = ReadTextFile(ContentFolder() / fmt::format("text/{}.toml", language.Code), errors);
    EXPECT_EQ(errors, "");
    return terms;
}

// Group 0 collects whole matches and group 1 the part in parentheses. A multiset ignores order but
// counts repeats: a translation may move a placeholder, but not drop one of two equal ones.
std::multiset<std::string> MatchesIn(const std::string& text, const std::regex& pattern, int group = 0) {
    return {std::sregex_token_iterator(text.begin(), text.end(), pattern, group), std::sregex_token_iterator()};
}

/// What the game fills in or acts on: formulas, tokens, tags, and the breaks that part a title from its text.
std::multiset<std::string> PlaceholdersIn(const std::string& text) {
    static const std::regex placeholder(R"(\{[^}]*\}|<[^>]*>|\$[A-Za-z0-9]+|%[A-Z]%|\n)");
    return MatchesIn(text, placeholder);
}

// The terms that records need are checked with the content, by ReportMissingTexts.
TEST(Terms, EveryOneThatTheCodeNamesHasAText) {
    // A literal that ends in an underscore or holds a brace is only part of a term, and does not match.
    const std::regex literal(
        R"re("((?:UI_|(?:UI|Tutorial|Terms|Keywords|SpecialFields|Spells|Levels)/)\w*[A-Za-z0-9])")re");
    const TermTable english = TermsOf(Languages.front());
    std::set<std::string> named;
    for (const auto& file : std::filesystem::recursive_directory_iterator(ResourceFolder() / "test_sources")) {
        // Group 1 leaves out the quotes, and merging into a set keeps one copy of a term however
        // often it is named.
        if (file.path().extension() == ".cpp") named.merge(MatchesIn(ReadFile(file.path()).value(), literal, 1));
    }
    // Guards against a wrong folder or pattern, with which the loop below would have nothing to
    // check and would pass.
    ASSERT_GT(named.size(), 100u);
    // Leaving this one out hides its button.
    named.erase("UI_menu_invite_url");
    for (const std::string& term : named)
        EXPECT_TRUE(english.contains(term) || english.contains("UI/" + term) || english.contains("Tutorial/" + term))
            << term;
}

class TermsByLanguage : public testing::TestWithParam<Language> {};

TEST_P(TermsByLanguage, AreThoseOfEnglishWithTheSamePlaceholders) {
    const TermTable english = TermsOf(Languages.front());
    const TermTable translated = TermsOf(GetParam());
    ASSERT_FALSE(translated.empty());
    for (const auto& [term, text] : english) {
        const auto found = translated.find(term);
        // An empty text counts as missing, just like an absent term.
        if (found == translated.end() || found->second.empty())
            ADD_FAILURE() << term << " is missing";
        else
            EXPECT_EQ(PlaceholdersIn(found->second), PlaceholdersIn(text)) << term;
    }
    for (const auto& [term, text] : translated)
        EXPECT_TRUE(english.contains(term)) << term << " is not an English term";
}

TEST_P(TermsByLanguage, HaveAGlyphForEveryCharacter) {
    TermTable texts = TermsOf(GetParam());
    // The names of all languages are added to each table, so every language's fonts must be able
    // to write them too.
    for (const Language& language : Languages)
        texts.emplace(language.Internal, language.Displayed);
    std::map<char32_t, std::string> firstUses;
    for (const auto& [term, text] : texts) {
        // The loop has no step of its own: DecodeUtf8 moves the offset past the character it
        // reads. As emplace keeps the first entry, each character is checked once and reported
        // with one term that uses it.
        for (size_t offset = 0; offset < text.size();)
            firstUses.emplace(DecodeUtf8(text, offset), term);
    }

    std::vector<engine::ShapedGlyph> glyphs;
    for (const auto& [character, term] : firstUses) {
        for (const engine::Font font : {engine::Font::Body, engine::Font::Heading}) {
            const engine::FontChoice choice{.Font = font, .Japanese = GetParam().Code == "ja"};
            engine::ShapeRun(engine::FaceFor(choice, character), {&character, 1}, false, glyphs);
            // Glyph 0 is what a font gives for a character that it lacks.
            EXPECT_TRUE(!glyphs.empty() && glyphs.front().Id != 0)
                << fmt::format("U+{:04X} in {}", uint32_t(character), term);
        }
    }
}

// The codes become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(, TermsByLanguage, testing::ValuesIn(Languages),
                         [](const auto& test) { return std::string(test.param.Code); });

} // namespace
} // namespace veyrun
