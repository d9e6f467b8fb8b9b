/*
 * Checks how marked-up text is parsed, broken into lines, translated, typed out and edited. Show
 * puts a label on the fixture's screen and steps one frame, after which a test can ask it for
 * lines, carets and links. The driver also collects layout problems from the whole screen, so
 * labels shown earlier in a test still count.
 */
#include <gmock/gmock.h>

#include "engine/text/text_field.h"
#include "engine/text/typewriter.h"
#include "support/engine/driver.h"

namespace veyrun::engine {
namespace {

using testing::ElementsAre;

struct TextTest : testing::Test {
    Driver driver{{1280, 720}};
    Widget& screen = driver.Root().Add<Widget>("Screen");

    // Any placement passed in is made an anchored one. The returned label belongs to the screen
    // and stays there when the next is shown.
    Label& Show(std::string_view text, Placement place = {}, const TextStyle& style = {}) {
        place.Anchored = true;
        auto& label = screen.Add<Label>("Label", place, text, style);
        driver.Step();
        return label;
    }
};

TEST(RichText, KnownTagsVanishAndAnythingElseStays) {
    // Tags may overlap or stay open. A known tag with a bad value vanishes too, while an unknown
    // one and a lone '<' are kept as text.
    const std::pair<const char*, const char*> cases[] = {
        {"<b>a<i>b</b>c</i><br>d", "abc\nd"},      {"1 < 2 <x> 3 >", "1 < 2 <x> 3 >"}, {"</b><color=#f00>open", "open"},
        {"a<sprite name=\"hex\">b<wait=1>", "ab"}, {"<size=x>a<link=>b<", "ab<"},      {"<></>", "<></>"},
    };
    for (const auto& [markup, plain] : cases)
        EXPECT_EQ(RichText::Parse(markup).PlainText(), plain);

    const RichText text = RichText::Parse("<color=#ff0000>a<color=#00ff00><b>b</color>c</b></color>");
    // Span 2 is the letter c. Closing the inner colour brings back the red around it, while the
    // bold opened inside that colour goes on.
    EXPECT_EQ(text.Spans[2].Color, Color::Hex(0xff0000));
    EXPECT_TRUE(text.Spans[2].Bold);
}

TEST_F(TextTest, LinesBreakAtBlanksBetweenIdeographsAndInsideWordsOnlyIfTheyMust) {
    EXPECT_EQ(Show("one two\nthree").LineCount(), 2);
    Label& words = Show("carved figures", Width(110));
    // Index 7 is the f of "figures", and x = 0 means that it begins a line.
    EXPECT_EQ(words.CaretPosition(7).x, 0.0f);
    // The full stop may not begin a line, so it takes its neighbour along.
    Label& ideographs = Show("森の守り手。石の盤", Width(24 * 5));
    // Five characters would fit, leaving the full stop to begin the next line. So character 4
    // moves down with it, which splits the nine into four and five.
    EXPECT_EQ(ideographs.CaretPosition(4).x, 0.0f);
    EXPECT_EQ(ideographs.LineCount(), 2);
    EXPECT_GT(Show("Donaudampfschifffahrt", Width(80)).LineCount(), 2);
    // Only the long word is reported; the breaks at blanks and between ideographs are no problem.
    EXPECT_THAT(driver.TextProblems(), ElementsAre(testing::HasSubstr("fahrt\" breaks inside a word")));
}

TEST_F(TextTest, ATextShrinksToFitOnlyWhenAllowed) {
    const char* text = "A description that is far too long for its little box";
    Show(text, Sized(220, 64), TextStyle().ShrinkingTo(12));
    EXPECT_THAT(driver.TextProblems(), testing::IsEmpty());
    Show(text, Sized(220, 64));
    // The shrunken label is still on the screen, so the one problem comes from the label that may
    // not shrink.
    EXPECT_EQ(driver.TextProblems().size(), 1u);
}

TEST_F(TextTest, LinksAreListedAndFoundUnderThePointer) {
    Label& label = Show("<link=\"push\">Push</link> and <link=stun>stun</link>, <link=push>again</link>");
    // "push" is linked twice but listed once, in the order of first appearance.
    EXPECT_THAT(label.Links(), ElementsAre("push", "stun"));
    // Carets count plain characters: 10 lies inside "stun" and 6 inside "and". The offset of 8
    // moves from the caret's own height onto the letters.
    EXPECT_EQ(label.LinkAt(label.CaretPosition(10) - glm::vec2(0, 8)), "stun");
    EXPECT_EQ(label.LinkAt(label.CaretPosition(6) - glm::vec2(0, 8)), "");
}

TEST_F(TextTest, ATermFollowsTheLanguageUntilATextReplacesIt) {
    int language = 0;
    // A changed revision tells the label to translate its term again, which happens in the next
    // step.
    driver.Engine.Text.Revision = [&] { return language; };
    driver.Engine.Text.Translate = [&](std::string_view term) { return std::string(term) + std::to_string(language); };
    Label& label = Show("");
    label.SetTerm({"play"}, [](std::string text) { return text + "!"; });
    EXPECT_EQ(label.Text(), "play0!");
    language = 1;
    driver.Step();
    EXPECT_EQ(label.Text(), "play1!");
    // Setting a text drops the term, so the later change of language has nothing left to
    // translate.
    label.SetText("fixed");
    language = 2;
    driver.Step();
    EXPECT_EQ(label.Text(), "fixed");
}

TEST_F(TextTest, TheTypewriterWaitsWhereToldAndCanBeSkipped) {
    auto& line = screen.Add<Typewriter>("Line", TextStyle());
    int shown = 0;
    line.OnTextShown = [&] { ++shown; };
    line.Type("<b>abc</b><wait=1>def");
    driver.Wait(0.9);
    // At 0.9 s the three bold letters are out and the wait of 1 s holds the count at exactly 3. By
    // 1.3 s the rest has followed.
    EXPECT_EQ(line.VisibleCharacters, 3.0f);
    driver.Wait(0.4);
    EXPECT_TRUE(line.AllLettersShown());

    line.Type("again");
    line.Skip();
    line.Skip();
    // One call for each of the two texts: the second Skip finds nothing left to finish.
    EXPECT_EQ(shown, 2);
}

TEST_F(TextTest, AFieldIsEditedByCharactersWhileItHasTheKeyboard) {
    auto& field = screen.Add<TextField>("Field", At(Anchor::Center).Width(400), BoxStyle(), TextStyle());
    std::vector<std::string> submitted;
    field.OnSubmit = [&](const std::string& text) { submitted.push_back(text); };
    field.Accepts = [](char32_t character) { return character != U'!'; };

    driver.Type("ignored");
    driver.Click(field);
    driver.Type("<b>żółw!");
    driver.Press(Key::Left);
    // The caret stands before the w, so this removes the whole ł, though it takes two bytes in
    // UTF-8.
    driver.Press(Key::Backspace);
    // The line break is dropped when pasting, as the submitted text shows.
    driver.Window.Clipboard = "森\n";
    driver.SetKey(Key::Control, true);
    driver.Press(Key::V);
    driver.Press(Key::Enter);
    // Enter has taken the keyboard away from the field, so this goes nowhere.
    driver.Type("ignored");
    EXPECT_THAT(submitted, ElementsAre("<b>żó森w"));
    EXPECT_EQ(driver.VisibleText(), "<b>żó森w");

    driver.Tap(field);
    driver.SetKey(Key::Escape, true);
    EXPECT_FALSE(field.IsFocused());
    // The field uses up the key that closes it, so other code does not see Escape as pressed in
    // the same frame.
    EXPECT_FALSE(GetInput().Keys.WasPressed(Key::Escape));
}

} // namespace
} // namespace veyrun::engine
