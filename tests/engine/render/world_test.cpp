/*
 * Draws small scenes and reads single pixels back to check picking, outlines, fading, instancing,
 * effects and video. The fixture registers its assets once for the suite, and a fresh Driver, root
 * node and camera serve each test. SeenAt links the two halves: it steps the game so that a frame
 * is drawn, projects a world point to a pixel and returns its colour. The outline tests also hook
 * into the camera's callback before an outline group, to record the order or to draw through a
 * command buffer.
 */
#include <gtest/gtest.h>

#include "engine/render/staging/video_player.h"
#include "engine/render/world/camera.h"
#include "engine/render/world/command_buffer.h"
#include "engine/render/world/effect_node.h"
#include "support/engine/driver.h"
#include "support/engine/test_graphics.h"

namespace veyrun::engine {
namespace {

class World : public testing::Test {
protected:
    static void SetUpTestSuite() {
        AssetCatalog::Add("test.txt", R"(
model test_block
  box #f00! 0,1,0 2
effect test_puff
  burst dot #fff n=5 life=.5 delay=.2
effect test_smoke
  stream dot #fff n=10 life=1 warm
scene test_film
  length 1
)");
    }

    // The camera looks along +z at the height of a block's middle, so the face at z = -1 is the
    // one it sees. Without Fxaa the colours at edges are not blended, which lets the tests compare
    // exact values.
    World() {
        Eye.LookAt({0, 1, -20}, {0, 1, 0});
        Eye.SetPictureSize({540, 540});
        Eye.Fxaa = false;
    }

    /// The colour that the camera sees at a point of the world.
    glm::ivec4 SeenAt(glm::vec3 point) {
        // A step comes first so that changes made since the last frame are in the picture.
        Game.Step();
        const Bitmap picture = TestGraphics().ReadPixels(*Eye.Picture());
        const glm::ivec2 at = Eye.WorldToViewport(point) * glm::vec2(picture.Size);
        const uint8_t* pixel = picture.At(at.x, at.y);
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }

    // The order of these members matters: Root is taken from Game and Eye is added to Root, so
    // each needs the one above it.
    Driver Game;
    Node& Root = Game.Root().Add("World");
    Camera& Eye = Root.Add<Camera>("Camera", Root);
};

TEST_F(World, PickingAgreesWithWhatIsDrawn) {
    Root.Add<ModelNode>("Block", "test_block").Transform.Position = {3, 0, 3};
    Eye.LookAt({0, 20, -20}, {0, 0, 0});
    const glm::vec2 point = Eye.WorldToViewport({3, 0, 3});
    // The camera looks down from z = -20, so a point farther away than its target appears higher
    // up. Viewport y grows downwards, which puts it below 0.5.
    EXPECT_GT(point.x, 0.5f);
    EXPECT_LT(point.y, 0.5f);
    EXPECT_LT(glm::distance(*Eye.ViewportToGround(point), glm::vec3(3, 0, 3)), 0.01f);
    // The block reaches from y = 0 to 2, so this is the middle of its top. The mirrored place
    // beside it shows the empty background, whose alpha is 0.
    EXPECT_GT(SeenAt({3, 2, 3}).r, 200);
    EXPECT_EQ(SeenAt({-3, 2, 3}).a, 0);

    Eye.LookAt({0, 1, -20}, {0, 1, 0});
    // The camera now looks level, so a ray through the upper part of the picture rises and never
    // meets the ground.
    EXPECT_FALSE(Eye.ViewportToGround({0.5f, 0.1f}));
}

TEST_F(World, AnOutlineSurroundsItsModelAndHidesBehindAnother) {
    Root.Add<ModelNode>("Block", "test_block").Look.Outline = {Color::Hex(0x00ff00), 40};
    // The block ends at x = 1, so this point is 0.12 outside it but still within the outline.
    const glm::vec3 beside(1.12f, 1, -1);
    EXPECT_EQ(SeenAt({0, 1, -1}).g, 0);
    EXPECT_EQ(SeenAt(beside).g, 255);
    Root.Add<ModelNode>("InFront", "test_block").Transform.Position = {1, 0, -4};
    EXPECT_EQ(SeenAt(beside).g, 0);
}

TEST_F(World, OutlinesAreDrawnGroupByGroupAndALaterGroupsCrossTheFiguresOfAnEarlier) {
    // A block in front, its outline reaching over the one behind; the point lies on the one behind.
    const glm::vec3 beside(0.75f, 1, -5);
    // The front block begins at x = 0.9, so its outline crosses the point at 0.75. Seen from z =
    // -20, that point falls on the rear block's face at 0.75 * 19 / 15 = 0.95, just inside its
    // edge at 1. Within one group the rear figure covers the outline; from a later group the
    // outline crosses the figure.
    for (const auto& [frontGroup, seen] : {std::pair(0, 0), std::pair(1, 255)}) {
        auto& behind = Root.Add<ModelNode>("Behind", "test_block");
        behind.Look.Outline = {Color::Hex(0x0000ff), 10};
        auto& front = Root.Add<ModelNode>("Front", "test_block");
        front.Transform.Position = {1.9f, 0, -4};
        front.Look.Outline = {Color::Hex(0x00ff00), 40};
        front.Look.OutlineGroup = frontGroup;
        std::vector<int> groups;
        Eye.BeforeOutlineGroup = [&](int group, SceneRenderer&) { groups.push_back(group); };
        EXPECT_EQ(SeenAt(beside).g, seen) << "in front in group " << frontGroup;
        const std::vector<int> drawn = frontGroup == 0 ? std::vector<int>{0} : std::vector<int>{0, 1};
        EXPECT_EQ(groups, drawn);
        // Both blocks must go, or the next round would see them as well.
        behind.Destroy();
        front.Destroy();
    }
}

TEST_F(World, TheListedGroupsAreAnnouncedWhetherOrNotAFigureIsInThem) {
    std::vector<int> groups;
    // This is a number of groups, not the last one: 2 announces groups 0 and 1.
    Eye.ListedOutlineGroups = [] { return 2; };
    Eye.BeforeOutlineGroup = [&](int group, SceneRenderer&) { groups.push_back(group); };
    auto& block = Root.Add<ModelNode>("Block", "test_block");
    SeenAt({0, 1, -1});
    EXPECT_EQ(groups, (std::vector<int>{0, 1})) << "nothing outlined";
    block.Look.Outline = {Color::Hex(0x00ff00), 10};
    block.Look.OutlineGroup = 3;
    groups.clear();
    SeenAt({0, 1, -1});
    // Group 3 is announced because a figure is in it. Group 2 is neither listed nor in use, so it
    // is left out.
    EXPECT_EQ(groups, (std::vector<int>{0, 1, 3}));
    Eye.ListedOutlineGroups = nullptr;
    // The callback refers to a local vector that dies before the fixture's camera does.
    Eye.BeforeOutlineGroup = nullptr;
}

TEST_F(World, WhatACommandBufferDrawsBeforeAGroupKeepsThatGroupsOutlinesOff) {
    // A block in front whose wide outline reaches over the one behind, where the point lies; a third block stands
    // hidden right behind that one.
    Root.Add<ModelNode>("Front", "test_block").Look.Outline = {Color::Hex(0x00ff00), 40};
    Root.Find("Front")->Transform.Position = {1.9f, 0, -4};
    const auto& behind = Root.Add<ModelNode>("Behind", "test_block");
    auto& hidden = Root.Add<ModelNode>("Hidden", "test_block");
    hidden.Transform.Position = {1.2f, 0, 4};
    const glm::vec3 beside(0.75f, 1, -5);
    const glm::vec2 seen = Eye.WorldToViewport(beside);
    // The corners are in viewport units: a square 0.04 wide covers about 21 pixels of the 540.
    const glm::vec2 square[] = {
        seen - 0.02f, {seen.x + 0.02f, seen.y - 0.02f}, seen + 0.02f, {seen.x - 0.02f, seen.y + 0.02f}};
    const auto elsewhere = square | std::views::transform([](glm::vec2 point) { return point + 0.3f; });
    // The view computes its points on demand and has no storage, so they are copied into a vector
    // for DrawShape.
    const std::vector<glm::vec2> aside(elsewhere.begin(), elsewhere.end());

    CommandBuffer buffer;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"nothing", [] {}},
        {"the block behind where it is seen", [&] { buffer.DrawRenderer(behind, {.DepthTested = true}); }},
        {"a block hidden where it is seen", [&] { buffer.DrawRenderer(hidden, {.DepthTested = true}); }},
        {"a hidden block whole", [&] { buffer.DrawRenderer(hidden, {.DepthTested = false}); }},
        {"a shape over the point", [&] { buffer.DrawShape(square); }},
        {"a shape elsewhere", [&] { buffer.DrawShape(aside); }}};
    // The outline vanishes where a buffer has drawn something at the point. A depth-tested draw of
    // the hidden block leaves nothing there, since the block in front of it wins; without the test
    // it counts as drawn.
    const int outlineSeen[] = {255, 0, 255, 0, 0, 255};
    for (size_t i = 0; i < std::size(cases); ++i) {
        Eye.BeforeOutlineGroup = [&](int, SceneRenderer& renderer) {
            // The buffer is reused, so it must lose the previous case's commands first.
            buffer.Clear();
            cases[i].second();
            renderer.ExecuteCommandBuffer(buffer);
        };
        const glm::ivec4 colour = SeenAt(beside);
        // Pure green is the outline; the red check rules out a mixture with a block's colour.
        EXPECT_EQ(colour.g == 255 && colour.r == 0, outlineSeen[i] == 255) << cases[i].first;
    }
    Eye.BeforeOutlineGroup = nullptr;
    EXPECT_LT(SeenAt({0, 1, -1}).g, 255) << "the buffers drew no colour of their own";
}

TEST_F(World, TheStoneFadeGreysAModelAndThenCrumblesItFromTheTop) {
    ModelLook& look = Root.Add<ModelNode>("Block", "test_block").Look;
    look.StoneficationPhase = 0.5f;
    // A plain red block has almost no green, so green at this point shows that the colour has
    // turned grey.
    EXPECT_GT(SeenAt({0, 1, -1}).g, 40);
    look.StoneficationPhase = 0.75f;
    // At three quarters the foot of the block is still solid while a point 0.1 below its top is
    // gone.
    EXPECT_EQ(SeenAt({0, 0.3f, -1}).a, 255);
    EXPECT_EQ(SeenAt({0, 1.9f, -1}).a, 0);
}

TEST_F(World, InstancesOfAModelShareDrawCalls) {
    for (int i = 0; i < 40; ++i)
        Root.Add<ModelNode>("Block", "test_block").Look.CastsShadow = false;
    NullDevice counter(true);
    Eye.Paint(counter);
    // Forty separate blocks would need at least forty calls, so 2 shows that they are batched.
    EXPECT_EQ(counter.DrawCalls, 2);
}

TEST_F(World, AOneShotEffectEndsItselfAndAStreamOnlyWhenStopped) {
    // Handles are needed because both nodes destroy themselves; a handle then tests as false.
    const Handle<EffectNode> puff = Root.Add<EffectNode>("Puff", "test_puff");
    const Handle<EffectNode> smoke = Root.Add<EffectNode>("Smoke", "test_smoke");
    Game.Wait(0.1);
    EXPECT_EQ(puff->ParticleCount(), 0);
    // The stream already has its full number after 0.1 s, because warm starts it as if it had been
    // running.
    EXPECT_NEAR(smoke->ParticleCount(), 10, 1);
    Game.Wait(0.3);
    // At 0.4 s the burst, due at 0.2 s, is out, and its particles live until 0.7 s.
    EXPECT_EQ(puff->ParticleCount(), 5);
    Game.Wait(2);
    EXPECT_FALSE(puff);
    smoke->Stop();
    // The last particles may live for 1 s after the stop, so the node goes only after that.
    Game.Wait(1.1);
    EXPECT_FALSE(smoke);
}

TEST_F(World, AVideoIsPreparedPlaysPausesAndEndsOnce) {
    auto& video = Game.Root().Add<VideoPlayer>("Video", "scene:test_film");
    std::string heard;
    video.OnPrepared = [&] { heard += "prepared "; };
    video.OnEnded = [&] { heard += "ended "; };
    video.Play();
    Game.Wait(0.5);
    video.Pause();
    Game.Wait(2);
    // The 2 s spent in pause do not count. The tolerance allows for a few frames.
    EXPECT_NEAR(video.CurrentTime(), 0.5f, 0.06f);
    video.Play();
    Game.Wait(2);
    EXPECT_FALSE(video.IsPlaying());
    // Play was called twice, yet preparing and ending are reported once each.
    EXPECT_EQ(heard, "prepared ended ");

    // Holding the picture must keep it readable after its player was destroyed right after
    // starting again.
    const TexturePtr picture = video.Picture();
    video.Play();
    video.Destroy();
    Game.Step();
    EXPECT_EQ(TestGraphics().ReadPixels(*picture).Size, picture->Size());
}

} // namespace
} // namespace veyrun::engine
