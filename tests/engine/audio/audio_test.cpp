/*
 * Plays a small test score through a real mixer and judges it by loudness alone. Events, states
 * and volumes are set first, then Settled listens past the fades and measures the level. Each test
 * has its own mixer, while the score is registered once for the suite.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_text.h"
#include "support/base/log_capture.h"
#include "support/engine/listening.h"

namespace veyrun::engine {
namespace {

constexpr float Silence = 0.001f;

class Sound : public testing::Test {
protected:
    static void SetUpTestSuite() {
        AssetCatalog::Add("test.txt", R"(
score test_drone
  music
  chords 1
  key c major tempo=240
  organ 4 .3 reverb=0 repeat 1
  organ 3 1 reverb=0 when=Intensity:High repeat 5
score test_hiss
  noise 1000>1000 1 30 attack=.01
events test
  Play_Drone test_drone
  Stop_Drone stop test_dr*
  Play_Hiss test_hiss
  Hold_Music pause
)");
    }

    void SetUp() override { ASSERT_TRUE(Mixer.StartMixing()); }

    /// The level once fades have run their course.
    float Settled() {
        // The first stretch is listened to only to move the mix past its fades; the level comes
        // from the next one.
        Listen(Mixer, 3);
        return Listen(Mixer, 1).Rms;
    }

    Audio Mixer;
};

TEST_F(Sound, MusicLoopsGainsLayersAndStops) {
    Mixer.PostEvent("Play_Drone");
    const float calm = Settled();
    EXPECT_GT(calm, Silence);
    // Posting the same music again must not stack a second copy, so the level stays within a
    // tenth.
    Mixer.PostEvent("Play_Drone");
    EXPECT_NEAR(Settled(), calm, calm * 0.1f);
    // This state brings in the organ line marked Intensity:High.
    Mixer.SetState("Intensity", "High");
    EXPECT_GT(Settled(), calm * 1.5f);
    Mixer.PostEvent("Stop_Drone");
    // Still audible just after the stop, so the music fades instead of cutting off.
    EXPECT_GT(Listen(Mixer, 0.3f).Rms, Silence);
    EXPECT_LT(Settled(), Silence);
}

TEST_F(Sound, EachVolumeSilencesItsOwnShare) {
    Mixer.PostEvent("Play_Drone");
    Mixer.SetParameter("music_volume", 0);
    EXPECT_LT(Settled(), Silence);
    Mixer.PostEvent("Play_Hiss");
    EXPECT_GT(Settled(), Silence);
    Mixer.SetParameter("sfx_volume", 0);
    EXPECT_LT(Settled(), Silence);
    // The drone was muted, not stopped, so it returns without a new event.
    Mixer.SetParameter("music_volume", 100);
    EXPECT_GT(Settled(), Silence);
    Mixer.SetParameter("master_volume", 0);
    EXPECT_LT(Settled(), Silence);
}

TEST_F(Sound, PausingHoldsTheMusicAndAnUnknownEventOnlyWarns) {
    const LogCapture log;
    Mixer.PostEvent("Play_Drone");
    Mixer.PostEvent("Hold_Music");
    Mixer.PostEvent("Play_Nothing");
    EXPECT_LT(Settled(), Silence);
    Mixer.PostEvent("Resume_Music");
    EXPECT_GT(Settled(), Silence);
    EXPECT_TRUE(log.Contains("Missing asset sound:Play_Nothing"));
    EXPECT_TRUE(log.Errors().empty());
}

} // namespace
} // namespace veyrun::engine
