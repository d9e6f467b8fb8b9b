/*
 * Runs the battle camera, the stage's foreground, pawn animations, sound states and canvas sparks
 * through a Driver and checks each at chosen moments. The camera tests put a BoardCamera on the
 * stage's camera and compare positions, fog or projected hexes. The animation tests make requests
 * of a figure's controller and record the states that follow. Waits built on ShakeDelay,
 * FlightSeconds and BurstSeconds take them from the tested classes, so they move along when those
 * values change.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/presentation/effects/canvas_fx_renderer.h"
#include "game/presentation/sfx_manager.h"
#include "game/presentation/stage/board_camera.h"
#include "game/presentation/stage/pawn_figure.h"
#include "game/presentation/stage/stage.h"
#include "support/core/fixture_database.h"
#include "support/core/scoped_progress.h"
#include "support/engine/driver.h"

namespace veyrun {
namespace {

using namespace engine;
using testing::ElementsAre;

// The stage belongs to the driver's tree, so the reference holds only as long as the driver does.
// The foreground test relies on this world having none.
Stage& AddStage(Driver& driver) {
    auto& stage = driver.Root().Add<Stage>("Stage", "world:grove");
    stage.Place = Fill();
    return stage;
}

TEST(BattleCamera, FitsTheWholeBoardAboveTheHandOnEveryScreen) {
    // Three shapes of screen: 16:9, 4:3 and a wide 20:9.
    for (const glm::ivec2 window : {glm::ivec2(1280, 720), glm::ivec2(1024, 768), glm::ivec2(2400, 1080)}) {
        Driver driver(window);
        Stage& stage = AddStage(driver);
        auto& rig = stage.Camera.AddComponent<BoardCamera>();
        rig.StartAnimation(BitBoard::Valid, {});
        ASSERT_TRUE(driver.WaitUntil([&] { return rig.AnimationCompleted(); }));
        // The part of the canvas that the board may use, measured from the centre. It is worked
        // out for each window, as the canvas size may differ between them.
        const Rect free = Rect::Around(CanvasSize() / 2.0f, {1100, 1080}).Inset({0, 150, 0, 240});
        for (const HexCoords coords : BitBoard::Valid) {
            const glm::vec2 point = stage.WorldToCanvas(HexPosition(coords));
            EXPECT_TRUE(free.Contains(point)) << window.x << ": " << point.x << "," << point.y;
            // Turns the canvas point back into a place on the ground. It has to come out at the
            // same hex, or pointing at the board would pick another spot than the one drawn.
            EXPECT_LT(glm::distance(*stage.CanvasToGround(point), HexPosition(coords)), 0.02f);
        }
    }
}

TEST(BattleCamera, StandsFartherBackFromABoardWithHexesFartherOut) {
    Driver driver;
    Camera& camera = AddStage(driver).Camera;
    auto& rig = camera.AddComponent<BoardCamera>();
    // Reads the position without stepping a frame, so StartAnimation must place the camera at
    // once. The distance is taken from the same hex for each board, which makes the results
    // comparable.
    const auto distanceTo = [&](BitBoard hexes) {
        rig.StartAnimation(hexes, {});
        return glm::distance(camera.Transform.Position, HexPosition({3, 3}));
    };
    const float small = distanceTo(BitBoard::Of({{3, 3}, {3, 2}, {3, 4}}));
    const float whole = distanceTo(BitBoard::Valid);
    EXPECT_GT(whole, small);
    // Asked right after the whole board, so an empty set must not simply keep the last distance;
    // it gets that of the small board.
    EXPECT_FLOAT_EQ(distanceTo(BitBoard()), small);
}

TEST(BattleCamera, ShakesOnlyAfterItsOpeningAndComesBackToRest) {
    Driver driver;
    Camera& camera = AddStage(driver).Camera;
    auto& rig = camera.AddComponent<BoardCamera>();
    rig.StartAnimation(BitBoard::Valid, {});
    // Comes during the opening and must be dropped, not saved up: the frame of the last move is
    // still the same long after the opening has ended.
    rig.Shake();
    ASSERT_TRUE(driver.WaitUntil([&] { return rig.AnimationCompleted(); }));
    const glm::vec3 rest = camera.Transform.Position;
    const uint64_t lastMoved = rig.LastFramePositionChanged;
    driver.Wait(1);
    // A second blow while the first is still pending starts the one shake over.
    rig.Shake();
    driver.Wait(0.5);
    rig.Shake();
    // By now the first blow is ShakeDelay + 0.45 seconds old and would have moved the camera, but
    // the second is 0.05 short of its delay. The next wait of 0.15 takes it 0.1 past the delay,
    // into the shake.
    driver.Wait(rig.ShakeDelay - 0.05);
    EXPECT_EQ(rig.LastFramePositionChanged, lastMoved);
    driver.Wait(0.15);
    EXPECT_NE(camera.Transform.Position, rest);
    driver.Wait(1);
    // Compared exactly, so the shake has to put back the resting position itself; a remainder
    // would add up from blow to blow.
    EXPECT_EQ(camera.Transform.Position, rest);
}

TEST(BattleCamera, AnOpeningWithoutTheFallStillBringsTheFogIn) {
    Driver driver;
    Camera& camera = AddStage(driver).Camera;
    auto& rig = camera.AddComponent<BoardCamera>();
    // With false as the last argument the field of view is final from the first frame, yet the
    // animation still runs, as FogStart goes on growing until it completes.
    rig.Recalculate(BitBoard::Valid, {}, false);
    driver.Step();
    const float fogAtFirst = camera.Lighting.FogStart;
    EXPECT_EQ(camera.FieldOfView, rig.AnimConfig.FinalFoV);
    ASSERT_TRUE(driver.WaitUntil([&] { return rig.AnimationCompleted(); }));
    EXPECT_EQ(camera.FieldOfView, rig.AnimConfig.FinalFoV);
    EXPECT_LT(fogAtFirst, camera.Lighting.FogStart);
}

TEST(BattleStage, AWorldWithoutAForegroundHidesItAndOneWithItLaysItOverTheView) {
    Driver driver;
    Stage& stage = AddStage(driver);
    EXPECT_FALSE(stage.Foreground().IsActive());
    stage.SetWorld("world:hollows");
    EXPECT_TRUE(stage.Foreground().IsActive());
    EXPECT_EQ(stage.Foreground().Source(), "picture:worlds/hollows_fronds");
    // Going back to the first world shows that the foreground of the one between is hidden again.
    stage.SetWorld("world:grove");
    EXPECT_FALSE(stage.Foreground().IsActive());
}

// Lady begins with her summon clip, so requests made at once have to wait for it unless a test
// calls SkipSummon.
class PawnAnimation : public testing::Test {
protected:
    /// The states that it passes through in the next seconds, idle variants as one.
    std::vector<std::string> Watch(const PawnAnimationController& animation, double seconds) {
        std::vector<std::string> states;
        // Used as a condition that is never met, so that WaitUntil calls it throughout the whole
        // time and then returns false. A state is noted only when it differs from the last: idle,
        // idle2, attack, idle becomes idle, attack, idle.
        const auto note = [&] {
            const std::string_view state = animation.Animator().CurrentState();
            const std::string name(state.starts_with("idle") ? "idle" : state);
            if (states.empty() || states.back() != name) states.push_back(name);
            return false;
        };
        EXPECT_FALSE(Game.WaitUntil(note, seconds));
        return states;
    }

    Driver Game;
    PawnAnimationController& Lady = Game.Root().Add<PawnFigure>("Lady", "model:lady").Animation;
};

TEST_F(PawnAnimation, RequestsWaitTheirTurnAndEachIsPlayedOnce) {
    int blows = 0;
    Lady.OnHit = [&] { ++blows; };
    // Both requests arrive during the summon. The counter is played first although it was asked
    // for second, and the figure returns to idle between the two.
    Lady.PlayHitReact();
    Lady.PlayAttack(true);
    EXPECT_THAT(Watch(Lady, 6), ElementsAre("summon", "idle", "counter", "idle", "hit-react", "idle"));
    EXPECT_EQ(blows, 1);
    EXPECT_TRUE(Lady.IsIdle());

    Lady.PlayAttack(false);
    // The blow belongs to a moment within the clip, not to the request: it lands between 0.45 and
    // 0.6 seconds after it.
    Game.Wait(0.45);
    EXPECT_EQ(blows, 1);
    Game.Wait(0.15);
    EXPECT_EQ(blows, 2);
}

TEST_F(PawnAnimation, AModelWithoutAnAttackClipStillLandsItsBlow) {
    PawnAnimationController& crystal = Game.Root().Add<PawnFigure>("Crystal", "model:crystal").Animation;
    bool landed = false;
    crystal.OnHit = [&] { landed = true; };
    // OnHit must be called even with no clip to time it, or whatever waits for the blow would wait
    // for good.
    crystal.PlayAttack(false);
    EXPECT_TRUE(Game.WaitUntil([&] { return landed && crystal.IsIdle(); }, 3));
}

TEST_F(PawnAnimation, PhasesOutUntilCalledBackAndCastsUntilToldOtherwise) {
    Lady.SkipSummon();
    Lady.PlayPhaseOut();
    Game.Wait(3);
    EXPECT_TRUE(Lady.IsPhasedOut());
    Lady.PlayPhaseIn();
    // The first state noted is the one before the request takes effect, hence "hidden" at the
    // start.
    EXPECT_THAT(Watch(Lady, 2), ElementsAre("hidden", "phase_in", "idle"));

    // A cancel that came too early to be seen must not cancel the next cast.
    Lady.BeginSpellcast();
    Lady.CancelSpellcast();
    Lady.BeginSpellcast();
    // The cast is held for as long as nobody completes or cancels it, so four seconds later it is
    // still the last state.
    EXPECT_THAT(Watch(Lady, 4), ElementsAre("idle", "cast"));
    Lady.CompleteSpellcast();
    EXPECT_THAT(Watch(Lady, 2), ElementsAre("cast", "release", "idle"));
}

TEST(SoundFrontEnd, IntensityOnlyRisesWithinABattle) {
    Driver driver;
    const auto intensity = [&] { return driver.Engine.Audio.State("Intensity"); };
    SFXManager::OnBattleStart(true);
    SFXManager::OnCombatStart();
    EXPECT_EQ(intensity(), "Intensity02");
    SFXManager::OnCloseToVictoryOrDefeat();
    // Combat starting again would ask for level 2, but the battle has already reached 3 and stays
    // there. Only the next battle's start brings it down.
    SFXManager::OnCombatStart();
    EXPECT_EQ(intensity(), "Intensity03");
    SFXManager::OnBattleStart(false);
    EXPECT_EQ(intensity(), "Intensity01");
}

TEST(SoundFrontEnd, OnlyTheSettersChangeTheProfile) {
    const FixtureDatabase database;
    const ScopedProgress progress;
    Driver driver;
    // Reaches the audio but not the profile: the music parameter becomes 20 while the saved music
    // volume stays at 100. SetSfxVolume changes both.
    SFXManager::ApplyVolumeValues({10, 20, 30});
    SFXManager::SetSfxVolume(55);
    EXPECT_EQ(driver.Engine.Audio.Parameter("music_volume"), 20);
    EXPECT_EQ(driver.Engine.Audio.Parameter("sfx_volume"), 55);
    EXPECT_EQ(PlayerProfile::Current().SoundSettings.MusicVolume, 100);
    EXPECT_EQ(PlayerProfile::Current().SoundSettings.SfxVolume, 55);
}

TEST(CanvasEffects, ASparkBurstsAtItsTargetAndLeavesNothingBehind) {
    Driver driver({640, 360});
    auto& effects = driver.Root().Add<CanvasFXRenderer>("Effects");
    effects.Place = Fill();
    effects.TriggerProjectileFX({300, 900}, {1500, 300});
    driver.Wait(CanvasFXRenderer::FlightSeconds + 0.05);
    // The picture is a third of the canvas in each direction, so the target (1500, 300) is pixel
    // (500, 100). The wait has just passed the flight, so the burst should brighten the first
    // colour channel there.
    EXPECT_GT(driver.Picture().At(500, 100)[0], 100);
    driver.Wait(CanvasFXRenderer::BurstSeconds);
    EXPECT_FALSE(effects.IsShowing());
}

TEST(CanvasEffects, ASparkThatArrivesWithinOneFrameShowsNoBurst) {
    Driver driver({640, 360});
    auto& effects = driver.Root().Add<CanvasFXRenderer>("Effects");
    effects.Place = Fill();
    // One frame of 0.25 seconds at double speed is half a second of game time, so the spark starts
    // and arrives in a single step, and nothing may be left showing after it.
    driver.Clock.FrameSeconds = 0.25;
    driver.Engine.Time.Scale = 2;
    effects.TriggerProjectileFX({300, 900}, {1500, 300});
    driver.Step();
    EXPECT_FALSE(effects.IsShowing());
}

} // namespace
} // namespace veyrun
