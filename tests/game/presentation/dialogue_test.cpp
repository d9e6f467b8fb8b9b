/*
 * Plays short dialogue sequences through a DialoguePresenter and checks the voices heard, the
 * slots shown, the Mood state and the prompts to continue or replay. The fixture fills the
 * database's dialogue library and collects the audio events in Heard; a test then adds a
 * presenter, starts a sequence and moves time on through the Driver. A line's id carries its
 * speaker and mood: a_lady_ha is heard as Play_Lady_narration and sets the mood to Happy.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/save/player_profile.h"
#include "engine/animation/animator.h"
#include "game/presentation/dialogue/dialogue_presenter.h"
#include "game/presentation/stage/stage.h"
#include "support/base/log_capture.h"
#include "support/core/fixture_database.h"
#include "support/engine/driver.h"

namespace veyrun {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Built anew for each test, so Heard starts empty and no presenter is left over from the test
// before.
class Dialogue : public testing::Test {
protected:
    Dialogue() {
        DialoguesData& library = Db.Data().Dialogues;
        library.Actors.Actors = {{"lady", 1, "model:lady"}, {"aya", 0, "model:capling"}};
        // The global "shared" is spoken by aya, while the level's sequence of the same id further
        // down is spoken by lady, so the voice tells which was chosen.
        library.Setups = {std::make_shared<DialogueSetup>(DialogueSetup{"global", {{"shared", {}, {{"g_aya_ne"}}}}}),
                          std::make_shared<DialogueSetup>(DialogueSetup{"WorldMap-narrative", {Talk}})};
        Game.Engine.Audio.OnEvent = [this](std::string_view event) { Heard.emplace_back(event); };
    }

    // Filling the parent lets a click at Anywhere fall on the presenter.
    DialoguePresenter& AddPresenter(bool worldMap) {
        auto& presenter = Game.Root().Add<DialoguePresenter>("Dialogue", worldMap);
        presenter.Place = Fill();
        return presenter;
    }

    // The press and the release each get their own pad update and are each passed to the
    // presenter, so the button is up again when this returns.
    void PressOnce(DialoguePresenter& presenter, PadButton button) {
        for (const bool down : {true, false}) {
            Game.SetButton(button, down);
            Pad.Update();
            presenter.UpdateInput(Pad);
        }
    }

    // The third speaker, stranger, is not among the library's actors, so running to the end also
    // covers a line by somebody unknown.
    const DialogueSetup::Sequence Talk{"talk", {}, {{"a_lady_ha"}, {"b_aya_sa"}, {"c_stranger_up"}}};
    const glm::vec2 Anywhere{960, 100};
    FixtureDatabase Db;
    Driver Game;
    GamepadInputActions Pad;
    std::vector<std::string> Heard;
};

TEST_F(Dialogue, TheFirstLineWaitsForAClickAndTheRestFollowByThemselves) {
    DialoguePresenter& presenter = AddPresenter(false);
    int finished = 0;
    presenter.ShowSequence(
        Talk, [&] { ++finished; }, false);
    // Ten seconds without a click must not bring the second line: only the first voice has been
    // heard.
    Game.Wait(10);
    EXPECT_THAT(Heard, ElementsAre("Play_Lady_narration"));
    EXPECT_EQ(Game.Engine.Audio.State("Mood"), "Happy");
    EXPECT_EQ(Game.Get<FigureView>("RightSlot/Portrait/Figure").Figure()->Get<engine::Animator>()->CurrentState(),
              "happy");
    EXPECT_TRUE(Game.IsVisible("RightSlot"));
    EXPECT_FALSE(Game.IsVisible("LeftSlot"));

    Game.Click(Anywhere);
    EXPECT_THAT(Heard, ElementsAre("Play_Lady_narration", "Play_Aya_narration"));
    // From here on nothing is clicked, so the third line and the end have to come by themselves.
    ASSERT_TRUE(Game.WaitUntil([&] { return !presenter.Displaying(); }));
    Game.Wait(1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Game.Engine.Audio.State("Mood"), "Upset");
    EXPECT_FALSE(Game.IsVisible("RightSlot"));
    // A finished presenter must not go on catching the pointer over what lies beneath it.
    EXPECT_EQ(Game.Engine.Canvas.WidgetAt(Anywhere), nullptr);
}

// Each line shows its portrait anew, so a change of the setting reaches the speaker's next line.
TEST_F(Dialogue, APortraitMovesWhenTheIKSettingIsOnAsItIsShown) {
    DialoguePresenter& presenter = AddPresenter(false);
    // A reference into the current profile, so that the assignments below change the setting
    // itself and not a copy.
    bool& ik = PlayerProfile::Current().Settings.IK;
    // Whether the portrait moves is read from its figure having an Animator. The figure is looked
    // up on each call, because a pointer kept from an earlier line might no longer be valid.
    const auto moves = [&] {
        return Game.Get<FigureView>("RightSlot/Portrait/Figure").Figure()->Get<engine::Animator>() != nullptr;
    };
    presenter.ShowSequence({"monologue", {}, {{"a_lady_ha"}, {"b_lady_sa"}, {"c_lady_ne"}}}, {}, false);
    Game.Step();
    EXPECT_TRUE(moves());
    // Takes effect with the click, which brings the second line. The third line follows by itself,
    // so its portrait is waited for, up to the given limit.
    ik = false;
    Game.Click(Anywhere);
    EXPECT_FALSE(moves());
    ik = true;
    EXPECT_TRUE(Game.WaitUntil(moves, 5.0));
}

TEST_F(Dialogue, ASkippableSequenceTakesOneStepForEachClickOrButton) {
    DialoguePresenter& presenter = AddPresenter(false);
    // With skipping on, each input moves a whole line ahead: the click goes from a_lady_ha to
    // b_aya_sa (Sad), and the button goes on to c_stranger_up (Upset).
    presenter.ShowSequence(Talk, {}, true);
    Game.Step();
    Game.Click(Anywhere);
    EXPECT_EQ(Game.Engine.Audio.State("Mood"), "Sad");
    PressOnce(presenter, PadButton::West);
    EXPECT_EQ(Game.Engine.Audio.State("Mood"), "Upset");
}

TEST_F(Dialogue, StartingByIdPrefersTheGlobalSequenceAndRefusesWhenBusy) {
    DialoguePresenter& presenter = AddPresenter(false);
    presenter.Init({"level", {{"shared", {}, {{"l_lady_ne"}}}, Talk}});
    const LogCapture log;
    presenter.StartById("shared");
    // Refused because "shared" is still showing: an error is logged and no further voice is heard.
    // The unknown id after it is reported as not found rather than as busy, so the lookup comes
    // before the busy check.
    presenter.StartById("talk");
    presenter.StartById("nothing");
    EXPECT_THAT(Heard, ElementsAre("Play_Aya_narration"));
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("(Showing)"), "Dialogue sequence nothing was not found"));
}

TEST_F(Dialogue, OnTheMapTheHeroSitsLeftAndTheStickReplays) {
    DialoguePresenter& presenter = AddPresenter(true);
    // Init is not called here; "talk" is found in the library's WorldMap-narrative setup.
    presenter.ShowDialogueStart("talk");
    Game.Wait(1);
    EXPECT_TRUE(Game.IsVisible("LeftSlot"));
    EXPECT_FALSE(presenter.ReplayButton.Interactable());
    // Closing early is enough to allow a replay, and the replay locks the button again while it
    // shows.
    presenter.Close();
    EXPECT_TRUE(presenter.ReplayButton.Interactable());
    PressOnce(presenter, PadButton::RightStick);
    EXPECT_TRUE(presenter.Displaying());
    EXPECT_FALSE(presenter.ReplayButton.Interactable());
}

TEST_F(Dialogue, TheGamepadPromptStaysFromTheFirstSequenceOn) {
    // In a battle it goes on asking to continue; on the map it offers the replay once the words are told.
    const std::string continueText = "UI/UI_continue_dialogue", replayText = "UI/UI_replay_dialogue";
    for (const bool worldMap : {false, true}) {
        DialoguePresenter& presenter = AddPresenter(worldMap);
        // Gamepad mode alone doesn't bring up the prompt; a sequence has to have been shown first.
        presenter.SetControlsMode(ButtonMode::Gamepad);
        Game.Step();
        EXPECT_FALSE(Game.IsVisible("GamepadInfo")) << worldMap;
        worldMap ? presenter.ShowDialogueStart("talk") : presenter.ShowSequence(Talk, {}, false);
        Game.Wait(1);
        EXPECT_EQ(Game.VisibleText("GamepadInfo"), continueText) << worldMap;
        presenter.Close();
        Game.Wait(1);
        // After the close the two kinds part: the map offers the replay, while a battle keeps its
        // text.
        EXPECT_EQ(Game.VisibleText("GamepadInfo"), worldMap ? replayText : continueText);
        presenter.SetControlsMode(ButtonMode::MouseAndKeyboard);
        EXPECT_FALSE(Game.IsVisible("GamepadInfo")) << worldMap;
        presenter.SetControlsMode(ButtonMode::Gamepad);
        EXPECT_TRUE(Game.IsVisible("GamepadInfo")) << worldMap;
        // The widgets are looked up by name, so the first presenter has to be gone before the
        // second pass adds its own; the step lets the removal take effect.
        presenter.Destroy();
        Game.Step();
    }
}

TEST_F(Dialogue, ALevelWithoutWordsOffersNoReplayUntilTheNextWords) {
    DialoguePresenter& presenter = AddPresenter(true);
    presenter.SetControlsMode(ButtonMode::Gamepad);
    presenter.ShowDialogueStart("talk");
    presenter.Close();
    Game.Step();
    ASSERT_EQ(Game.VisibleText("GamepadInfo"), "UI/UI_replay_dialogue");

    // This call leaves nothing to replay, so the button and the prompt that "talk" had left must
    // both go.
    presenter.ShowDialogueStart("");
    Game.Step();
    EXPECT_FALSE(Game.IsVisible("ReplayDialogue"));
    EXPECT_FALSE(Game.IsVisible("GamepadInfo"));
    // Nor does picking the gamepad up again bring it back.
    presenter.SetControlsMode(ButtonMode::MouseAndKeyboard);
    presenter.SetControlsMode(ButtonMode::Gamepad);
    EXPECT_FALSE(Game.IsVisible("GamepadInfo"));

    // The prompt is not lost for good: the next sequence brings it back, asking to continue.
    presenter.ShowDialogueStart("talk");
    Game.Step();
    EXPECT_EQ(Game.VisibleText("GamepadInfo"), "UI/UI_continue_dialogue");
}

} // namespace
} // namespace veyrun
