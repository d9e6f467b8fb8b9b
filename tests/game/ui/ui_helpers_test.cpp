/*
 * Checks the helpers behind the interface's texts and lists: expanding descriptions, changing
 * fonts, reusing displays and scrolling a grid. The first test works on plain strings; the others
 * build widgets under a new driver and step it where labels must catch up before they are
 * measured.
 */
#include <gmock/gmock.h>

#include "game/ui/description_preprocessor.h"
#include "game/ui/display_array.h"
#include "game/ui/font_manager.h"
#include "game/ui/ui_utility.h"
#include "support/game/ui_driver.h"

namespace veyrun {
namespace {

TEST(DescriptionPreprocessor, ExpandsEmberSumsAndHexesAndLeavesTheRest) {
    MatchFactions factions(Faction::Sands, Faction::Forest, Faction::Wilds);
    factions.Embers = 3;
    // With 3 embers, {embers+-5} is 3 - 5 = -2. An unknown word ends the sum, so the + 1 after
    // \"many\" is not added. Braces without embers, or never closed, stay as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"{embers} { 1 + embers } {embers+-5}", "3 4 -2"},
        {"{embers + many + 1} {remembers}", "3 0"},
        {"{0} of {embers+2}", "{0} of 5"},
        {"{embers} {embers", "3 {embers"},
        {"<allied_hex><PLAYER_HEX>", R"(<sprite name="hex" color=#ffab83><sprite name="hex" color=#83ff8c>)"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(DescriptionPreprocessor::Preprocess(text, factions), expected);
}

struct UiHelpersTest : testing::Test {
    UiDriver driver;
    Widget& screen = driver.Root().Add<Widget>("Screen");
};

TEST_F(UiHelpersTest, TheFontPresetReachesOldAndNewLabelsAndCanBeUndone) {
    const TextStyle style{.Font = Font::Heading, .Size = 30};
    auto& before = screen.Add<Label>("Before", style);
    auto& apart = screen.Add<Label>("Apart", style);
    apart.Get<FontChanger>()->DontRegister = true;
    // One that shrinks to fit between 18 and 12 moves both bounds by their own offsets, whatever the floor.
    const TextStyle shrinking{.Font = Font::Heading, .Size = 18, .MinSize = 12};
    auto& fitted = screen.Add<Label>("Fitted", shrinking);
    driver.Step();
    // The size is first raised to the floor of 34 and then offset, so 30 becomes 34 + 2 = 36. The
    // shrinking label skips the floor: 18 + 3 = 21 and 12 + 1 = 13.
    FontManager::SetFont({.Font = Font::Body, .MinSize = 34, .SizeOffset = 2, .MaxSizeOffset = 3, .MinSizeOffset = 1});
    auto& after = screen.Add<Label>("After", style);
    driver.Step();
    EXPECT_EQ(before.Style, (TextStyle{.Font = Font::Body, .Size = 36}));
    EXPECT_EQ(after.Style, before.Style);
    EXPECT_EQ(apart.Style, style);
    EXPECT_EQ(fitted.Style, (TextStyle{.Font = Font::Body, .Size = 21, .MinSize = 13}));

    after.Destroy();
    driver.Step();
    // An empty preset brings back the first sizes. Taking the offset off again would not do: 36 -
    // 2 is 34 and not 30.
    FontManager::SetFont({});
    EXPECT_EQ(before.Style, style);
    EXPECT_EQ(fitted.Style, shrinking);
}

TEST_F(UiHelpersTest, AFaceScaleWidensOnlyTheTextsOfItsFont) {
    auto& number = screen.Add<Label>("Number", At(Anchor::Top), "1234567890", theme::Number);
    auto& text = screen.Add<Label>("Text", At(Anchor::Top), "1234567890", theme::Text);
    driver.Step();
    const float numberWidth = number.Size().x, textWidth = text.Size().x;
    FontManager::SetFaceScale(Font::Numbers, 1.3f);
    driver.Step();
    EXPECT_NEAR(number.Size().x, numberWidth * 1.3f, 2.0f);
    EXPECT_EQ(text.Size().x, textWidth);
}

TEST_F(UiHelpersTest, ADisplayArrayReusesItsDisplaysAndKeepsThemInOrder) {
    DisplayArray<Widget> pool(screen, "Row");
    pool.PrepareDisplays(4);
    pool.PrepareDisplays(3);
    // Row0 is switched off and goes behind the others, so the next call for three wakes Row3 and
    // needs no new display.
    pool.DisableActive(0);
    pool.PrepareDisplays(3);
    std::string order;
    for (const Node& row : screen.Children())
        order += row.Name + (row.IsActive() ? "+" : "-");
    EXPECT_EQ(order, "Row1+Row2+Row3+Row0-");
}

TEST_F(UiHelpersTest, AGridScrollsByWholeRowsToTheFocusedElement) {
    auto& view = screen.Add<ScrollView>("View", Sized(300, 200), Grid(3, {100, 100}));
    DisplayArray<Widget>(view.Content, "Cell").PrepareDisplays(19);
    struct Move {
        int From, To, TopRow;
    };
    // Three columns make 7 rows of 19 cells, two of them in view. A move down to a hidden row puts
    // it on top (7 is in row 2), a move up puts it at the bottom (12 is in row 4, so the top is
    // 3), and the top row stays within 0 and 5.
    for (const Move move : {Move{0, 5, 0}, {5, 7, 2}, {7, 10, 2}, {10, 18, 5}, {18, 12, 3}, {12, 2, 0}}) {
        UiUtility::EnsureElementVisibility(view, move.To, move.From, 2, 19);
        EXPECT_EQ(view.Offset(), 100.0f * float(move.TopRow)) << move.To;
    }
}

} // namespace
} // namespace veyrun
