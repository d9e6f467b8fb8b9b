/*
 * Checks how text definitions turn into models, effects, textures and scores. The tests add small
 * texts to AssetCatalog, ask for assets by name and compare what was built or logged. A Find call
 * yields nothing for a faulty text, while a Load call gives something usable even for a missing
 * name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/textures.h"
#include "engine/audio/score.h"
#include "engine/render/staging/timed_scene.h"
#include "support/base/log_capture.h"

namespace veyrun::engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The generated name fills the braces, so a text can refer to itself, and the running number keeps
// one case's asset apart from the next one's.
TEST(Assets, AFaultNamesItsFileAndLineAndYieldsNothing) {
    struct Case {
        const char* Text;
        const char* Message;
    };
    const Case cases[] = {
        {"model {}\n  ball mauve 0,0,0 1", ":2: unknown colour 'mauve'"},
        {"model {}\n\n  ball #fff 0,0 1", ":3: '0,0' is not x,y,z"},
        {"model {}\n  ball #fff 0,0,0", "the line ends too soon"},
        {"model {}\n  ball #fff 0,0,0 1 rouhg=.1", "unknown option 'rouhg'"},
        {"model {}\n  wing ball #fff 0,0,0 1", "unknown joint or shape 'wing'"},
        {"model {}\n  limb #fff 0,1,0 .2 0,1,0 .1", "coincide"},
        {"model {}\n  clip idle 1\n  root y .5:1 .2:0", "keys must rise"},
        {"model {0} {0}", "its own ancestor"},
        {"model {0}\n  use {0}", "uses itself"},
        {"effect {}\n  burst nothing #fff", "there is no picture:fx/nothing"},
        {"score {}\n  harp 4 1 1 2 x", "neither a note nor a phrase"},
        {"score {}\n  phrase A 1 A\n  harp 4 1 A", "contains itself"},
    };
    int number = 0;
    for (const Case& each : cases) {
        const LogCapture log;
        const std::string name = fmt::format("faulty{}", ++number);
        AssetCatalog::Add("faulty.txt", fmt::format(fmt::runtime(each.Text), name));
        EXPECT_FALSE(FindAsset<Model>(name) || FindAsset<Effect>(name) || FindAsset<Score>(name)) << each.Text;
        // ElementsAre holds a single matcher, so the three lookups above may log only one error
        // between them.
        EXPECT_THAT(log.Errors(), ElementsAre(testing::AllOf(HasSubstr("faulty.txt:"), HasSubstr(each.Message))));
    }
}

TEST(Assets, WhatIsMissingGivesOneWarningAndSomethingNeutral) {
    int warnings = 0;
    const LogSubscription count([&](LogKind kind, std::string_view) { warnings += kind == LogKind::Warning; });
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(LoadAsset<Model>("model:nobody")->Facets.Count(), 0);
        EXPECT_TRUE(LoadTexture("portrait:nobody"));
        EXPECT_TRUE(LoadTexture(""));
    }
    // Two missing names are asked for twice, and the second round adds no warning.
    EXPECT_EQ(warnings, 2);
    EXPECT_FALSE(FindTexture("picture:../pictures/fx/glow"));
}

TEST(Assets, OnlyWhatIsHeldSurvivesARelease) {
    const auto held = LoadAsset<Model>("model:lady");
    // The returned shared pointer dies with this statement, so from here on only the asset store
    // can keep the model alive.
    const std::weak_ptr dropped = LoadAsset<Model>("vuzo");
    ReleaseUnusedAssets();
    // The kind before the name is optional here: both spellings lead to the same object.
    EXPECT_EQ(LoadAsset<Model>("lady"), held);
    EXPECT_TRUE(dropped.expired());
}

TEST(Models, MirroredPartsFollowTheirOwnJointsAndChildrenRecolour) {
    AssetCatalog::Add("test.txt", R"(
plan test_winged
  colors light=#f00!
  joint wing* 1,1,0 root
  wing* ball light 3,1,0 .5
  clip flap 1
  wing* rz .5:90
model test_bird test_winged
  colors light=#00f!
  scale 2
)");
    const auto bird = LoadAsset<Model>("test_bird");
    EXPECT_EQ(bird->Accent, Color::Hex(0x0000ff));

    std::vector<JointPose> pose(bird->Joints.size());
    std::vector<glm::mat4> joints(pose.size());
    bird->FindClip("flap")->Sample(0.5f, pose);
    bird->PlaceJoints(glm::mat4(1), pose, joints);
    ASSERT_EQ(bird->Halos.size(), 2u);
    // The tip at (3,1,0) lies 2 to the side of its joint at (1,1,0). A turn of 90 degrees lifts it
    // to (1,3,0), and the scale of 2 makes that (2,6,0). Its mirror image ends at (-2,6,0), hence
    // the copysign.
    for (const Model::Halo& tip : bird->Halos) {
        const glm::vec3 raised = joints[tip.Joint] * glm::vec4(tip.Center, 1);
        EXPECT_LT(glm::distance(raised, glm::vec3(std::copysign(2.0f, tip.Center.x), 6, 0)), 0.01f);
    }
}

TEST(Scores, DegreesFollowTheKeyAndTheChords) {
    AssetCatalog::Add("test.txt", R"(
score test_tune
  key d dorian tempo=120 beats=2
  chords 1 7
  phrase A 1 - 3#:.5 .:.5 5,
  flute 4 1 A
  harp 3 1 step=2 follow 1+5
)");
    const auto score = LoadAsset<Score>("test_tune");
    std::vector<std::pair<float, int>> notes;
    for (const Score::Note& note : score->Notes)
        notes.emplace_back(note.Start, note.Key);
    // At 120 beats a minute, a beat takes 0.5 s and a bar of two takes 1 s. Degree 1 is key 62, 3#
    // raises 65 to 66, and the comma lowers 69 to 57. The second chord's root lies below the
    // tonic, at 48 and not 60. Notes that start together keep the order of their parts.
    EXPECT_EQ(notes, (decltype(notes){{0, 62}, {0, 50}, {0, 57}, {1, 66}, {1, 48}, {1, 55}, {1.5f, 57}}));
    // The dash prolongs the first note to two beats, which is 1 s.
    EXPECT_NEAR(score->Notes[0].Length, 1, 0.05f);
    EXPECT_FLOAT_EQ(score->Length, 2);
}

} // namespace
} // namespace veyrun::engine
