/*
 * Moves a pointer over refusal prompts, tooltips and hover popups, lets time pass, and checks
 * which box is up and where it stands. Each test gets a new driver with one screen and one prompt,
 * so no text or timer carries over. Boxes are found by widget name, while the prompt is also asked
 * directly which kind it shows. Many expectations hold only at their moment in the sequence of
 * waits.
 */
#include <gmock/gmock.h>

#include "core/data/localization.h"
#include "game/ui/popups/error_prompt.h"
#include "game/ui/popups/tooltips.h"
#include "support/game/ui_driver.h"

namespace veyrun {
namespace {

using enum ErrorPromptKind;

struct PopupsTest : testing::Test {
    UiDriver driver;
    Widget& screen = driver.Root().Add<Widget>("Screen");
    ErrorPrompt& prompt = screen.Add<ErrorPrompt>("Prompt");

    // Cutting the area to the canvas gives the same area back only if it lies wholly inside; a box
    // that sticks out over one edge comes back smaller and fails.
    bool IsOnCanvas(std::string_view path) {
        const Rect area = driver.Get(path).CanvasRect();
        return area.Intersection({{}, CanvasSize()}) == area;
    }
};

TEST_F(PopupsTest, EveryRefusalHasATextThatFitsOnTheScreen) {
    // The kinds are made from plain integers, so MovedAndFoeNotInFront has to stay the last one: a
    // kind added after it would go unchecked.
    for (int kind = 1; kind <= int(MovedAndFoeNotInFront); ++kind) {
        // Odd kinds are shown at the top right and even ones at the bottom left, so that the loop
        // crowds the prompt against all four edges.
        driver.Hover(kind % 2 ? glm::vec2(1915, 5) : glm::vec2(5, 1075));
        prompt.Hide();
        prompt.Show(ErrorPromptKind(kind));
        driver.Step(2);
        EXPECT_NE(driver.VisibleText(), "") << kind;
        EXPECT_TRUE(IsOnCanvas("Prompt")) << kind;
    }
}

TEST_F(PopupsTest, NearTheRightEdgeARefusalMovesLeftByItsMargin) {
    prompt.RightScreenMargin = 300;
    // Shifted by the whole margin, not stopped at it: from 1700 the prompt would otherwise stand at 1620.
    for (const auto& [pointer, left] :
         {std::pair{1900.0f, 1620.0f}, std::pair{1700.0f, 1420.0f}, std::pair{1000.0f, 1020.0f}}) {
        // With room the prompt starts 20 right of the pointer, 1000 giving 1020. Near the edge the
        // margin comes off that: 1900 + 20 - 300 = 1620.
        driver.Hover(glm::vec2(pointer, 500));
        prompt.Hide();
        prompt.Show(NotEnoughMana);
        driver.Step(2);
        EXPECT_FLOAT_EQ(driver.Get("Prompt").CanvasRect().Min.x, left) << pointer;
    }
}

TEST_F(PopupsTest, ASecondRefusalWaitsOutTheFirstOnesMinimumTime) {
    prompt.Show(NotEnoughMana);
    driver.Wait(0.3);
    // Asking for None does not cut the first text short: at 0.3 seconds it is still within its
    // minimum time.
    prompt.Show(None);
    EXPECT_EQ(prompt.ShownKind(), NotEnoughMana);
    prompt.Show(ThisIsEnemy);
    // At 0.9 seconds in all the first text has gone and the second is not up yet; at 1.1 it is.
    driver.Wait(0.6);
    EXPECT_EQ(prompt.ShownKind(), None);
    driver.Wait(0.2);
    EXPECT_EQ(prompt.ShownKind(), ThisIsEnemy);
}

TEST_F(PopupsTest, ARefusalShownWhileHidingDropsTheOneThatWasWaiting) {
    for (const ErrorPromptKind kind : {NotEnoughMana, ThisIsEnemy, NoValidTarget})
        prompt.Show(kind);
    EXPECT_EQ(prompt.ShownKind(), NoValidTarget);
    // The wait is long enough for the third text to run out by itself, so the None below also
    // shows that nothing took its place.
    EXPECT_FALSE(driver.WaitUntil([&] { return prompt.ShownKind() == ThisIsEnemy; }, 8.0));
    EXPECT_EQ(prompt.ShownKind(), None);
}

TEST_F(PopupsTest, ARefusalGoesWhenTheMouseStraysButNotInGamepadMode) {
    for (const ButtonMode mode : {ButtonMode::MouseAndKeyboard, ButtonMode::Gamepad}) {
        prompt.SetControlsMode(mode);
        driver.Hover(glm::vec2(400, 800));
        prompt.Show(NotEnoughMana);
        driver.Hover(glm::vec2(1400, 800));
        driver.Wait(1.1);
        EXPECT_EQ(prompt.ShownKind(), mode == ButtonMode::Gamepad ? NotEnoughMana : None);
    }
    // The gamepad pass has to come last, because its prompt is still up here: it stands at the
    // middle of the canvas and not by the pointer at 1400.
    EXPECT_EQ(prompt.CanvasCenter().x, 960.0f);
}

TEST_F(PopupsTest, TooltipsWaitInRealTimeAndHoverPopupsInGameTime) {
    Widget& corner = screen.Add("Corner", At(Anchor::TopRight).Sized(40));
    corner.AddComponent<TooltipHandler>("UI_error_no_mana", 0.5f);
    corner.AddComponent<PopupHandler>("UI_error_los");
    // With no delay this one could appear even while game time stands still, so the child count of
    // 0 below also shows that a term without a text brings up no box.
    corner.AddComponent<PopupHandler>("UI_without_a_text").PopupDisplayDelay = 0.0f;
    driver.Engine.Time.Scale = 0.0f;
    // Two visits of 0.4 seconds add up to more than the tooltip's 0.5, so the count must start
    // again whenever the pointer leaves.
    for (int visit = 0; visit < 2; ++visit) {
        driver.Hover(glm::vec2(5, 500));
        driver.Hover(corner);
        driver.Wait(0.4);
        EXPECT_EQ(corner.ChildCount(), 0);
    }
    driver.Wait(3.0);
    EXPECT_EQ(driver.VisibleText(), "Not enough mana.");
    driver.Engine.Time.Scale = 1.0f;
    driver.Wait(2.1);
    EXPECT_TRUE(IsOnCanvas("Tooltip") && IsOnCanvas("Popup"));
    driver.Hover(glm::vec2(5, 500));
    EXPECT_EQ(corner.ChildCount(), 0);
}

TEST_F(PopupsTest, ABoxIsLiftedAboveTheBottomEdgeSettlesBackAndIsNeverLowered) {
    Widget& box = screen.Add("Box", At(Anchor::TopLeft).Sized(200, 300));
    box.AddComponent<KeepOnScreen>(0.0f);
    // The box's own top, and where it is to be seen.
    const std::pair<glm::vec2, glm::vec2> cases[] = {
        {{500, 900}, {500, 780}},   // lifted just enough
        {{500, 400}, {500, 400}},   // with room it is where it was put
        {{500, -50}, {500, -50}},   // above the top it is left alone
        {{1800, 400}, {1720, 400}}, // past the side it is brought in
    };
    // One box goes through all the cases. The first lifts it by 900 + 300 - 1080 = 120, and the
    // second shows that this lift is not kept.
    for (const auto& [top, seen] : cases) {
        box.Place.Offset = top;
        driver.Step(2);
        EXPECT_EQ(box.CanvasRect().Min, seen) << top.x << ", " << top.y;
    }
}

TEST_F(PopupsTest, AHoverPopupStandsOnTheCanvasWithACornerAtThePointerAndGoesWhenThePointerLeavesItsWidget) {
    Widget& area = screen.Add("Area", Fill());
    area.AddComponent<DrawCardPopupHandler>("UI_error_los").PopupDisplayDelay = 0.5f;
    // Where the pointer rests, and the corner of the popup that is there.
    const std::pair<glm::vec2, glm::vec2> cases[] = {
        {{300, 600}, Anchor::BottomLeft}, {{1900, 600}, Anchor::BottomRight}, {{300, 10}, Anchor::TopLeft}};
    for (const auto& [pointer, corner] : cases) {
        driver.Hover(pointer);
        driver.Wait(0.4);
        EXPECT_FALSE(driver.FindActive("Popup"));
        driver.Wait(0.3);
        ASSERT_TRUE(driver.IsVisible("Popup"));
        // The popup opens up and to the right of the pointer. At 1900 it has no room on the right
        // and at 10 none above, so another of its corners takes the pointer's place.
        EXPECT_EQ(driver.Get("Popup").CanvasRect().At(corner), pointer);
        EXPECT_EQ(driver.Get("Popup").ParentWidget(), &screen);
        driver.Hover(glm::vec2(-10, -10));
        EXPECT_FALSE(driver.FindActive("Popup"));
    }
    // Onto the popup is off its widget.
    driver.Hover(glm::vec2(300, 600));
    driver.Wait(0.6);
    driver.Hover(driver.Get("Popup").CanvasCenter());
    EXPECT_FALSE(driver.FindActive("Popup"));

    Widget& note = screen.Add("Note", At(Anchor::TopLeft).Sized(100));
    note.AddComponent<CloseOnClick>();
    driver.Click(note);
    // Closing only deactivates the widget, so the reference to it can still be read.
    EXPECT_FALSE(note.IsActive());
}

} // namespace
} // namespace veyrun
