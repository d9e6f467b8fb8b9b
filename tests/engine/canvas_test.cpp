/*
 * Drives the canvas through a simulated window and checks layout, pointer events, scrolling,
 * batching and drawn pixels. Tests add widgets under one screen widget, let the driver step frames
 * or act as mouse and finger, and then compare canvas areas or the recorded event names. The
 * window starts at 1280 by 720 pixels while the canvas measures 1920 by 1080, so one pixel covers
 * 1.5 canvas units.
 */
#include <gmock/gmock.h>

#include "engine/canvas/box.h"
#include "engine/canvas/image.h"
#include "engine/canvas/scroll_view.h"
#include "engine/text/label.h"
#include "support/engine/driver.h"

namespace veyrun::engine {
namespace {

using testing::ElementsAre;

struct CanvasTest : testing::Test {
    // Declared before the driver and so destroyed after it, which keeps the list alive for as long
    // as the driver's widgets can hold handlers that write to it.
    std::vector<std::string> events;
    Driver driver{{1280, 720}, true};
    Widget& screen = driver.Root().Add<Widget>("Screen");

    /// Left, top, width and height.
    std::array<int, 4> AreaOf(std::string_view path) {
        // A frame is stepped first so that the area includes changes made since the last layout.
        driver.Step();
        const Rect area = driver.Get(path).CanvasRect();
        return {int(std::lround(area.Min.x)), int(std::lround(area.Min.y)), int(std::lround(area.Width())),
                int(std::lround(area.Height()))};
    }

    Widget& Watch(Widget& widget, std::initializer_list<PointerEvent> watched) {
        // Indexed by the event's numeric value, so the order must match the PointerEvent
        // enumerators.
        static constexpr const char* Names[] = {"enter", "exit", "down", "up", "click", "begin", "drag", "end"};
        for (const PointerEvent event : watched)
            widget.On(event, [this, event, &widget] { events.push_back(widget.Name + " " + Names[int(event)]); });
        return widget;
    }
};

TEST_F(CanvasTest, AnchorsFollowTheEdgesOfWindowsOfAnyShape) {
    screen.Add("Corner", At(Anchor::BottomRight, {-32, -32}).Sized(100, 50));
    screen.Add("Bar", Between(Anchor::TopLeft, Anchor::TopRight).Margins(10).Height(40));
    screen.Add("Marker", At(Anchor::Bottom).Sized(20)).Follows = [] { return glm::vec2(500, 400); };
    EXPECT_THAT(AreaOf("Corner"), ElementsAre(1788, 998, 100, 50));
    // The followed point (500, 400) becomes the middle of the marker's bottom edge: 500 - 10 is
    // 490 and 400 - 20 is 380.
    EXPECT_THAT(AreaOf("Marker"), ElementsAre(490, 380, 20, 20));

    // The canvas never drops below 1920 by 1080 in these cases and grows along the longer side.
    // This window gives 2400 by 1080, so the corner starts at 2400 - 32 - 100 = 2268; the next one
    // gives 1920 by 1440.
    driver.Window.Pixels = {1200, 540};
    EXPECT_THAT(AreaOf("Corner"), ElementsAre(2268, 998, 100, 50));
    EXPECT_THAT(AreaOf("Bar"), ElementsAre(10, 10, 2380, 40));
    driver.Window.Pixels = {1024, 768};
    EXPECT_THAT(AreaOf("Corner"), ElementsAre(1788, 1358, 100, 50));
}

TEST_F(CanvasTest, RowsColumnsAndGridsSizeToTheirActiveChildren) {
    Widget& panel = screen.Add("Panel", At(Anchor::TopLeft).Width(500), Column(10).Padded(20));
    Widget& row = panel.Add("Row", Row(10));
    row.Add("Fixed", Sized(100, 60));
    row.Add("Hidden", Sized(100, 200)).SetActive(false);
    row.Add("One", Grow(1).Height(20));
    row.Add("Three", Grow(3).Height(20));
    Widget& grid = panel.Add("Grid", Grid(2, {100, 50}, {10, 10}).Justified(Align::Center));
    for (const char* name : {"A", "B", "C"})
        grid.Add<Widget>(name);

    // Padding leaves 460 of the panel's 500. Taking off the fixed 100 and two gaps of 10 leaves
    // 340, shared 1 to 3 as 85 and 255. The hidden child adds neither width, gap nor height, so
    // the row stays 60 high and One is centred at 20 + 20 = 40.
    EXPECT_THAT(AreaOf("One"), ElementsAre(130, 40, 85, 20));
    EXPECT_THAT(AreaOf("Three"), ElementsAre(225, 40, 255, 20));
    EXPECT_THAT(AreaOf("B"), ElementsAre(255, 90, 100, 50));
    // The last grid row is centred by itself: 20 + (460 - 100) / 2 = 200.
    EXPECT_THAT(AreaOf("C"), ElementsAre(200, 150, 100, 50));
    EXPECT_THAT(AreaOf("Panel"), ElementsAre(0, 0, 500, 220));
}

TEST_F(CanvasTest, InACrowdedRowTheLongTextWrapsAndTheRowGrows) {
    Widget& row = screen.Add("Row", At(Anchor::TopLeft).Width(300), Row(10));
    auto& goal = row.Add<Label>("Goal", "Defeat every enemy before the last crystal breaks", TextStyle());
    auto& count = row.Add<Label>("Count", "2 / 5", TextStyle());
    driver.Step();
    EXPECT_GT(goal.LineCount(), 1);
    EXPECT_EQ(count.LineCount(), 1);
    // The short label keeps its single line and ends at the row's edge, so it is the long one that
    // gives way.
    EXPECT_NEAR(count.CanvasRect().Max.x, 300.0f, 0.1f);
    EXPECT_THAT(driver.TextProblems(), testing::IsEmpty());
}

TEST_F(CanvasTest, MouseAndTouchGiveTheSameEventsBeforeTheFramesUpdates) {
    using enum PointerEvent;
    // Inner records only enter and exit, so the press on it has to reach Outer for the expected
    // down, up and click to appear.
    Widget& outer = Watch(screen.Add("Outer", At(Anchor::Center).Sized(400)), {Enter, Exit, Down, Up, Click});
    Watch(outer.Add("Inner", Sized(100)), {Enter, Exit});
    const auto expected =
        ElementsAre("Inner enter", "Outer enter", "Outer down", "Outer up", "Outer click", "Inner exit", "Outer exit");

    driver.Click("Inner");
    // The mouse must move away to cause the exits, while a lifted finger causes them by itself.
    driver.Hover(glm::vec2(5, 5));
    EXPECT_THAT(std::exchange(events, {}), expected);
    driver.Tap("Inner");
    EXPECT_THAT(std::exchange(events, {}), expected);

    // A tap may begin and end within one slow frame.
    driver.Window.Queue([](Input& input) {
        input.TouchDown(3, {640, 360});
        input.TouchUp(3, {640, 360});
    });
    driver.Step(2);
    EXPECT_THAT(events, expected);
}

TEST_F(CanvasTest, HoverGoesOnDuringADragWhichEndsWithoutAClick) {
    using enum PointerEvent;
    Watch(screen.Add("Card", At(Anchor::Bottom).Sized(100)), {Click, BeginDrag, EndDrag});
    Watch(screen.Add("Slot", At(Anchor::Top).Sized(100)), {Enter, Click});
    driver.Drag("Card", "Slot");
    // The exact list also proves that neither the card nor the slot was clicked.
    EXPECT_THAT(events, ElementsAre("Card begin", "Slot enter", "Card end"));
}

TEST_F(CanvasTest, ThePointerRespectsShapesCoversClippingAndLayers) {
    Widget& frame = screen.Add("Frame", At(Anchor::TopLeft).Sized(100));
    auto& hex = frame.Add<Box>("Hex", Fill(), BoxStyle{.Shape = BoxShape::Hexagon});
    hex.BlocksPointer = true;
    driver.Step();
    // The hexagon reaches the middle of the top edge but not the corner of its rectangle, so the
    // second point hits nothing.
    EXPECT_EQ(driver.Engine.Canvas.WidgetAt({50, 5}), &hex);
    EXPECT_EQ(driver.Engine.Canvas.WidgetAt({5, 5}), nullptr);

    Widget& cover = screen.Add("Cover", Fill());
    cover.BlocksPointer = true;
    EXPECT_THROW(driver.Click(hex), std::runtime_error);
    // A widget that is not interactive lets the pointer through even though BlocksPointer is still
    // set.
    cover.Interactive = false;
    EXPECT_TRUE(driver.CanPress(hex));

    // The shift puts the hexagon outside its clipping frame and the cover is active again, yet the
    // raised layer frees it from both.
    cover.Interactive = frame.ClipsChildren = true;
    hex.Shift = {200, 0};
    hex.Layer = 1;
    EXPECT_TRUE(driver.CanPress(hex));
    cover.Destroy();
    // With the cover gone, only the frame's clipping can still make the hexagon unreachable.
    hex.Layer = 0;
    EXPECT_FALSE(driver.CanPress(hex));
}

TEST_F(CanvasTest, AWidgetMayBeDestroyedByItsOwnHandlers) {
    for (const PointerEvent event : {PointerEvent::Enter, PointerEvent::Down, PointerEvent::Drag, PointerEvent::Up}) {
        Widget& doomed = screen.Add("Doomed", At(Anchor::Center).Sized(200));
        doomed.On(event, [&] {
            // Adding a handler and then destroying the widget, both from inside a running handler,
            // must not upset the dispatch. The click recorder must stay silent in all four rounds.
            doomed.OnTap([] {});
            doomed.Destroy();
        });
        Watch(doomed, {PointerEvent::Click});
        driver.Drag("Doomed", glm::vec2(1000, 540));
        EXPECT_EQ(screen.ChildCount(), 0);
    }
    EXPECT_THAT(events, testing::IsEmpty());
}

TEST_F(CanvasTest, AListScrollsByWheelAndBySwipeWithoutClickingItsRows) {
    auto& list = screen.Add<ScrollView>("List", At(Anchor::Center).Width(300).AtMost(300, 300));
    for (int i = 0; i < 10; ++i)
        Watch(list.Content.Add(std::to_string(i), Height(100)), {PointerEvent::Click});

    driver.Scroll(list, -50);
    driver.Wait(1.0);
    // Ten rows of 100 in a view of 300 leave 700 to scroll, so the large wheel step stops there.
    EXPECT_EQ(list.Offset(), 700.0f);
    EXPECT_FALSE(driver.IsVisible("0"));
    // Rows 7 to 9 are the ones in view. Dragging from 7 to 9 moves the content down by 200, so the
    // offset falls from 700 to at most 500, and row 7 must not count as clicked.
    driver.Swipe("7", "9");
    EXPECT_LE(list.Offset(), 500.0f);
    driver.Click("0");
    EXPECT_THAT(events, ElementsAre("0 click"));
}

TEST_F(CanvasTest, ShapesIconsAndTextShareOneDraw) {
    for (int i = 0; i < 20; ++i) {
        auto& tile = screen.Add<Box>("Tile", BoxStyle{.Shape = BoxShape::Hexagon, .Fill = Color(), .Shadow = Color()});
        tile.Add<Image>("Icon", Sized(64), "icon:acorn");
        tile.Add<Label>("Name", "Acorn 橡子", TextStyle());
    }
    driver.Step();
    // Sixty widgets, mixing shapes, shadows, icons and two scripts, must all fit in a single
    // batch.
    EXPECT_EQ(driver.Device.DrawCalls, 1);
}

TEST_F(CanvasTest, PixelsShowShapeOpacityAndClipping) {
    constexpr Color red{1, 0, 0};
    Widget& frame = screen.Add("Frame", At(Anchor::TopLeft).Sized(300, 150));
    frame.ClipsChildren = true;
    frame.Opacity = 0.5f;
    frame.Add<Box>("Disc", At(Anchor::TopLeft).Sized(300), BoxStyle{.Shape = BoxShape::Circle, .Fill = red});
    const Bitmap picture = driver.Picture();
    // In pixels the disc has radius 100 around (100, 100) and the frame ends at y = 100. This
    // point is inside both, so half opacity gives about 128. The next lies about 127 from the
    // centre, outside the disc, and the last is in the disc but below the frame.
    EXPECT_NEAR(picture.At(100, 90)[0], 128, 1);
    EXPECT_EQ(picture.At(10, 10)[0], 0);
    EXPECT_EQ(picture.At(100, 110)[0], 0);
}

} // namespace
} // namespace veyrun::engine
