/*
 * Checks gamepad input at two levels. GamepadActionsTest feeds raw stick and button states into
 * GamepadInputActions, one Update per frame, and looks at the ticks, presses and holds that come
 * out. NavigationTest builds leaves from a pattern, connects them, and checks both the stored
 * links and the lookups that walk along them.
 */
#include <gmock/gmock.h>

#include "support/game/ui_driver.h"

namespace veyrun {
namespace {

using testing::ElementsAre;

struct GamepadActionsTest : testing::Test {
    UiDriver driver;
    GamepadInputActions actions;

    /// The frames, of a hundredth of a second, on which the stick ticks.
    std::vector<int> Ticks(float push, int frames) {
        // Slightly more than a hundredth, so that rounding can't delay a tick by a frame: 25
        // frames add up to 0.2525 seconds and ten to 0.101.
        driver.Clock.FrameSeconds = 0.0101;
        std::vector<int> ticks;
        for (int frame = 0; frame < frames; ++frame) {
            driver.SetStick({push, 0.0f});
            actions.Update();
            if (actions.Navigate.ConsumeTick()) ticks.push_back(frame);
        }
        return ticks;
    }
};

// The four runs share one state. A push of 0.4 is too weak to start, while 0.5 ticks at once,
// again at frame 25 and then every ten frames. At 0.31 the stick still counts as held: the last
// tick was at 45 of 50 frames, so the next falls on frame 5 of the new run. At 0.29 it is
// released.
TEST_F(GamepadActionsTest, TheStickTicksAtOnceThenRepeatsUntilWellReleased) {
    EXPECT_THAT(Ticks(0.4f, 5), ElementsAre());
    EXPECT_THAT(Ticks(0.5f, 50), ElementsAre(0, 25, 35, 45));
    EXPECT_THAT(Ticks(0.31f, 10), ElementsAre(5));
    EXPECT_THAT(Ticks(0.29f, 30), ElementsAre());

    driver.SetStick({1.0f, 0.0f});
    // After ClearAll, a stick that is still pushed over gives no ticks for these 50 frames.
    actions.ClearAll();
    EXPECT_THAT(Ticks(1.0f, 50), ElementsAre());
}

// Confirm is reported ahead of the others, and consuming its press ends its hold too. Start is
// still pressed when GetAnyButtonPressed returns null, so the menu button isn't among those it
// reports. After the next Update the press has passed, though the button is still down.
TEST_F(GamepadActionsTest, APressIsConsumedOnceAndTakesItsHoldAlong) {
    for (const PadButton button : {PadButton::Start, PadButton::RightTrigger, PadButton::South})
        driver.SetButton(button, true);
    actions.Update();
    EXPECT_EQ(actions.GetAnyButtonPressed(), &actions.Confirm);
    EXPECT_TRUE(actions.Confirm.ConsumePress());
    EXPECT_FALSE(actions.Confirm.TryGetHoldProgress());
    EXPECT_TRUE(actions.SkillSelect.ConsumePress());
    EXPECT_EQ(actions.GetAnyButtonPressed(), nullptr);

    actions.Update();
    EXPECT_FALSE(actions.MenuButton.GetPress());
    EXPECT_TRUE(actions.MenuButton.IsDown());
}

struct NavigationTest : testing::Test {
    UiDriver driver;
    Widget& root = driver.Root().Add<Widget>("Root");
    GamepadNavigation::Nodes nodes;

    /// One leaf to a character, in a row; 'x' is one that cannot be selected.
    void AddLeaves(std::string_view pattern) {
        for (const char kind : pattern) {
            // The position comes from the count before the push, so leaf 3 stands at x 300. An 'x'
            // leaf is inactive but keeps its index and its place.
            Widget& widget = root.Add("Leaf", At(Anchor::TopLeft, {100.0f * float(nodes.size()), 0.0f}).Sized(10));
            widget.SetActive(kind != 'x');
            nodes.push_back(&widget.AddComponent<GamepadNavigationLeaf>());
        }
    }

    /// The index that each node links to, or '-'.
    std::string Links(Handle<GamepadNavigationNode> GamepadNavigationNode::*link) const {
        std::string links;
        // One character per node, so this reads correctly for up to ten leaves.
        for (const GamepadNavigationNode* node : nodes)
            links += node->*link ? char('0' + (std::ranges::find(nodes, (node->*link).Get()) - nodes.begin())) : '-';
        return links;
    }
};

TEST_F(NavigationTest, ALookupSkipsWhatCannotBeSelectedClimbsToTheGroupAndNeverLoops) {
    AddLeaves("oxxo");
    GamepadNavigation::ConnectRow(nodes);
    EXPECT_EQ(nodes[0]->GetRight(), nodes[3]);
    // Linking node 2 back to 0 makes a loop through the start; linking it to 1 makes one that
    // never returns there. Both lookups must end with null.
    for (const size_t backTo : {0, 1}) {
        nodes[2]->Right = nodes[backTo];
        EXPECT_EQ(nodes[0]->GetRight(), nullptr);
    }

    auto& group = root.AddComponent<GamepadNavigationGroup>();
    group.Add(*nodes[0]);
    group.Right = nodes[3];
    // Destroying node 2 breaks the row, so the lookup from node 0 climbs to its group and takes
    // the group's right link. The pointer left in nodes[2] must not be used afterwards.
    nodes[2]->Owner().Destroy();
    EXPECT_EQ(nodes[0]->GetRight(), nodes[3]);
}

TEST_F(NavigationTest, AGroupOffersItsFirstOrItsClosestSelectableOption) {
    AddLeaves("xooo");
    auto& group = root.AddComponent<GamepadNavigationGroup>();
    for (GamepadNavigationNode* node : nodes)
        group.Add(*node);
    EXPECT_EQ(group.GetDefault({300, 0}), nodes[1]);
    group.SelectClosestWhenNavigating = true;
    EXPECT_EQ(group.GetDefault({300, 0}), nodes[3]);
    // Leaves are 10 wide, so the centres of 2 and 3 lie at 205 and 305. The point 255 is 50 from
    // each, and the earlier leaf wins.
    EXPECT_EQ(group.GetDefault({255, 0}), nodes[2]);
}

TEST_F(NavigationTest, AShortLastRowIsReachedFromEveryColumn) {
    AddLeaves("ooooooo");
    GamepadNavigation::ConnectGrid(nodes, 3);
    EXPECT_EQ(Links(&GamepadNavigationNode::Right), "12-45--");
    EXPECT_EQ(Links(&GamepadNavigationNode::Left), "-01-34-");
    EXPECT_EQ(Links(&GamepadNavigationNode::Down), "345666-");
    EXPECT_EQ(Links(&GamepadNavigationNode::Up), "---0123");
}

// Leaf 7 sits in the middle column, equally far from 0 and 2. Both link down to it, while its own
// up link goes to 0, the lower column.
TEST_F(NavigationTest, MergingClosesGapsAndPrefersTheLowerColumn) {
    AddLeaves("oxo"
              "xxx"
              "xo");
    GamepadNavigation::ConnectGrid(nodes, 3);
    GamepadNavigation::MargeSelectableLeafs(nodes, 3);
    EXPECT_EQ(Links(&GamepadNavigationNode::Right), "2-------");
    EXPECT_EQ(Links(&GamepadNavigationNode::Down), "7-7-----");
    EXPECT_EQ(Links(&GamepadNavigationNode::Up), "-------0");
}

} // namespace
} // namespace veyrun
