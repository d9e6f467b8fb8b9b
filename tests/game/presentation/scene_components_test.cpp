/*
 * Attaches small presentation components to widgets, nodes and figures, lets a Driver step the
 * frames and checks what they did. The first two tests cover hovering, tracking, spinning,
 * following and expiry. The other two cover effects held by index in AnimationTriggeredVFX, first
 * called directly and then cued by the clips of a PawnFigure.
 */
#include "game/presentation/scene_components.h"

#include <gmock/gmock.h>

#include "engine/canvas/image.h"
#include "engine/render/space.h"
#include "engine/render/world/effect_node.h"
#include "game/presentation/stage/pawn_figure.h"
#include "support/base/log_capture.h"
#include "support/engine/driver.h"

namespace veyrun {
namespace {

using namespace engine;

TEST(SceneComponents, HoveringEnlargesAndCallsBackAndATrackerOutlivesItsTarget) {
    Driver game;
    auto& screen = game.Root().Add<Widget>("Screen");
    screen.PlaceAt(Fill());
    // A tile of size 100 at (200, 300) has its centre at (250, 350), which is where the marker is
    // expected at the end, after the tile has gone.
    Widget& tile = screen.Add("Tile", At(Anchor::TopLeft, {200, 300}).Sized(100));
    Widget& marker = screen.Add("Marker", At(Anchor::Center).Sized(10));
    marker.AddComponent<TrackUIObject>(tile);
    tile.AddComponent<MouseOverEffect>();
    int exits = 0;
    tile.AddComponent<MouseOverZone>().OnMouseExit = [&] { ++exits; };

    game.Hover(tile);
    EXPECT_EQ(tile.Scale, 1.05f);
    // Both coordinates become 900, well outside the tile, which undoes the enlargement and calls
    // the exit callback once.
    game.Hover(glm::vec2(900));
    EXPECT_EQ(tile.Scale, 1);
    EXPECT_EQ(exits, 1);
    tile.Destroy();
    game.Step(2);
    EXPECT_EQ(marker.CanvasCenter(), glm::vec2(250, 350));
}

TEST(SceneComponents, NodesSpinFollowAndExpireInGameTime) {
    Driver game;
    Node& wheel = game.Root().Add("Wheel");
    wheel.AddComponent<Spinner>();
    // A lifetime of 0 means no expiry: the wheel is still found at the end, when the follower with
    // its default lifetime has gone.
    wheel.AddComponent<SelfDestruct>(0.0f);
    Node& cabin = wheel.Add("Cabin");
    cabin.Transform.Position = {1, 0, 0};
    cabin.AddComponent<MaintainDefaultRotation>();
    // Which of the two meshes is picked is left to chance, so the test only asks that a ModelNode
    // has been added.
    cabin.AddComponent<RandomizeMesh>(std::vector<std::string>{"thorn", "boulder"});
    // The follower destroys itself during the test. The handle then tests false, where a plain
    // reference would dangle.
    const Handle follower(game.Root().Add("Follower"));
    follower->AddComponent<FollowOtherTransform>().Target = cabin;
    follower->AddComponent<SelfDestruct>();
    cabin.AddComponent<HighlightExclude>();

    // At double speed the wait of 0.5 is one second of game time, in which the wheel makes a
    // quarter turn and carries the cabin from (1, 0, 0) to (0, 1, 0).
    Time().Scale = 2;
    game.Wait(0.5);
    EXPECT_LT(glm::distance(follower->WorldPosition(), glm::vec3(0, 1, 0)), 0.1f);
    // A w of 1 or -1 means no rotation, as a quaternion and its negative stand for the same one.
    // The cabin thus stays upright while its parent turns.
    EXPECT_NEAR(std::abs(cabin.WorldRotation().w), 1, 1e-4f);
    EXPECT_TRUE(cabin.GetInChildren<ModelNode>());
    EXPECT_TRUE(cabin.Get<HighlightExclude>()) << "a marker stays on what carries it";
    game.Wait(1.6);
    EXPECT_FALSE(follower);
    EXPECT_TRUE(game.FindActive("Wheel"));
}

TEST(SceneComponents, AClipsEffectIsStoppedAndRestartedByItsIndex) {
    const LogCapture log;
    Driver game;
    Node& pawn = game.Root().Add("Oak");
    auto& leaves = pawn.Add<EffectNode>("Leaves", "aura_leaves");
    auto& effects = pawn.AddComponent<AnimationTriggeredVFX>();
    effects.VFX = {leaves};
    effects.StopVFX(0);
    EXPECT_FALSE(leaves.IsPlaying());
    effects.TriggerVFX(0);
    // The list holds one effect, so index 1 is out of range: an error is logged and the playing
    // effect is left alone.
    effects.StopVFX(1);
    EXPECT_TRUE(leaves.IsPlaying());
    EXPECT_THAT(log.Errors(),
                testing::ElementsAre(testing::StartsWith("Pawn Oak tried to stop animation-based vfx 1")));
}

TEST(SceneComponents, AFiguresClipsStartAndStopItsCuedEffects) {
    const LogCapture log;
    Driver game;
    auto& hero = game.Root().Add<PawnFigure>("Hero", "model:fh_lady");
    hero.Animation.SkipSummon();
    // The component sits on the figure's Body, not on the PawnFigure itself.
    const auto* vfx = hero.Body.Get<AnimationTriggeredVFX>();
    ASSERT_TRUE(vfx);
    ASSERT_EQ(vfx->VFX.size(), 1u);
    const EffectNode& gather = *vfx->VFX[0];
    game.Step(5);
    EXPECT_FALSE(gather.IsPlaying());
    hero.Animation.BeginSpellcast();
    game.Wait(0.5);
    EXPECT_TRUE(gather.IsPlaying());
    hero.Animation.CompleteSpellcast();
    game.Wait(1.5);
    EXPECT_FALSE(gather.IsPlaying()) << "the cast has gone";
    // A second cast, to show that cancelling stops the effect just as completing does.
    hero.Animation.BeginSpellcast();
    game.Wait(0.5);
    hero.Animation.CancelSpellcast();
    game.Wait(1);
    EXPECT_FALSE(gather.IsPlaying()) << "the spell was put back";

    auto& brute = game.Root().Add<PawnFigure>("Brute", "model:oc_kiln_guard");
    brute.Animation.SkipSummon();
    const EffectNode& slam = *brute.Body.Get<AnimationTriggeredVFX>()->VFX.at(0);
    game.Step(5);
    // The slam is followed by its particles: none while the brute stands idle, some within two
    // seconds of the attack.
    EXPECT_EQ(slam.ParticleCount(), 0);
    brute.Animation.PlayAttack(false);
    ASSERT_TRUE(game.WaitUntil([&] { return slam.ParticleCount() > 0; }, 2));
    EXPECT_TRUE(log.Errors().empty());
}

} // namespace
} // namespace veyrun
