/*
 * Drives a running game through the tutorial and checks how lessons react to undo, clicks,
 * hovering, Escape, a finished battle and a resumed run. Most tests start a run at a chosen node,
 * let the player helper play up to a named lesson, then act and assert on widgets, the current
 * lesson or the run's saved tutorial fields. Two small scripts defined here suspend on a delay and
 * set a flag when they wake, which shows whether a step outlives its lesson. The game is animated,
 * so checks are usually preceded by a wait or a number of steps.
 */
#include "core/battle/battle_state.h"
#include "core/commands/setup/init_level_data.h"
#include "core/run/game_state.h"
#include "core/tutorial/tutorial_rules.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/hud/details/hex_details_panel.h"
#include "game/battle_screen/hud/game_conditions_presenter.h"
#include "game/battle_screen/hud/skill_buttons_panel.h"
#include "game/battle_screen/hud/turn_buttons.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/battle_screen/input/actions_manager.h"
#include "game/run_screens/roguelike_map_controller.h"
#include "game/run_screens/run_scene_screen.h"
#include "game/tutorial/battle/tutorial_parent.h"
#include "game/tutorial/battle/tutorial_script.h"
#include "game/tutorial/tutorial_text_window.h"
#include "support/core/battle_bot.h"
#include "support/game/open_battle.h"
#include "support/game/tutorial_player.h"

#include <gmock/gmock.h>

namespace veyrun {
namespace {

using testing::HasSubstr;

class LessonsTest : public testing::Test, public GameDriver {
protected:
    /// Opens the map before that node, in a phase of a lesson.
    void ResumeAt(int node, MapLesson lesson, int phase) {
        // The run has to exist before its tutorial fields can be set, and both fields must be set
        // before the controller continues the run, because that call acts on them.
        Player.BeginAt(node);
        CurrentRun().ShowingTutorial = int(lesson);
        CurrentRun().TutorialPhase = phase;
        Player.Run.Controller().ContinueRunBasedOnState();
        Wait(0.5);
    }

    // Polls until the named lesson is current. The result is false if it does not come within the
    // default time limit, so callers assert on it.
    bool Reaches(std::string_view lesson) {
        return WaitUntil([&] { return Player.CurrentLesson() == lesson; });
    }

    // The fixture passes itself as the driver, so direct calls such as Wait or Click act on the
    // same game the player helper plays. The GameDriver base is constructed before this member, so
    // the reference is already usable here.
    TutorialPlayer Player{*this};
};

TEST_F(LessonsTest, AnUndoDuringTheTypingIsNoticed) {
    Player.BeginAt(0);
    Player.PlayUntil("move_1");
    ASSERT_TRUE(WaitUntil([&] { return Player.Battle.Scene().Actions.AllowActions(); }));
    Player.MoveHero({{3, 5}, Direction::Dir2});
    ASSERT_TRUE(Reaches("wrong_move_1")) << "turning on the spot is a wrong move too";

    // Without the press of a real click, which would complete the text.
    Step(2);
    Player.Battle.Scene().UI.UndoButton.OnClick();
    // The hero faces Dir1 again once the undo has taken effect. The turn to Dir2 was the wrong
    // move being taken back.
    ASSERT_TRUE(WaitUntil([&] { return Player.Battle.State().HumanPlayer().Hero()->Direction == Direction::Dir1; }));
    // An infinite count stands for fully shown text. A finite one proves the undo landed while the
    // line was still being typed, which is the case under test.
    ASSERT_FALSE(std::isinf(Get<TutorialTextWindow>("Tutorial/Window").LowerLine.VisibleCharacters));
    EXPECT_TRUE(Reaches("move_again_1"));
}

TEST_F(LessonsTest, AnArrowAtTheObjectivesLeavesTheBoxesBelowThemClear) {
    Player.BeginAt(2);
    Player.PlayUntil("boulders_1");
    Wait(1);
    UIManager& ui = Player.Battle.UI();
    Hover(Player.Battle.Scene().HexToCanvas({4, 3}));
    Wait(0.5);
    // A hidden panel would make the overlap check below meaningless, so the hover must have opened
    // it first.
    ASSERT_TRUE(ui.HexDetails.IsActiveInTree());
    const Widget& arrow = Get<Widget>("Tutorial/Lesson/Arrow");
    ASSERT_EQ(arrow.Opacity, 1);
    EXPECT_FALSE(arrow.CanvasRect().Overlaps(ui.HexDetails.CanvasRect()));
    EXPECT_FALSE(arrow.CanvasRect().Overlaps(ui.ObjectivesPanel.CanvasRect()));
}

TEST_F(LessonsTest, TheArrowAtTheLastSkillLeavesEverySkillsManaBadgeClear) {
    Player.BeginAt(6);
    Player.PlayUntil("thorn_1");
    Wait(1);
    const Widget& arrow = Get<Widget>("Tutorial/Lesson/Arrow");
    ASSERT_EQ(arrow.Opacity, 1);
    // The arrow's rectangle is taken once and compared with the badges of skills 0, 1 and 2, not
    // just the one it points at.
    const Rect drawn = arrow.CanvasRect();
    for (int idx = 0; idx < 3; ++idx) {
        const SkillButton& button = *Player.Battle.UI().SkillButtons.GetButton(idx);
        const Rect badge = button.Find<Widget>("Face/Badge")->CanvasRect();
        EXPECT_FALSE(drawn.Overlaps(badge)) << "the badge of skill " << idx;
    }
}

TEST_F(LessonsTest, TheArrowAtACardGoesWhenTheCardIsPlayed) {
    Player.BeginAt(0);
    Player.PlayUntil("summon_1");
    ASSERT_TRUE(WaitUntil([&] { return Player.Battle.Scene().Actions.AllowActions(); }));
    // This reference is read again after the card is played, so the arrow is expected to be hidden
    // through its opacity and to stay in the tree.
    const Widget& arrow = Get<Widget>("Tutorial/Lesson/Arrow");
    EXPECT_EQ(arrow.Opacity, 1);

    // Plays the first legal spawn. The list must not be empty here, since front() on an empty
    // container is undefined.
    Player.Battle.Play(BattleBot::LegalMoves(Player.Battle.State()).Spawns.front());
    Wait(1);
    // The lesson must still be the same one, otherwise the arrow could have vanished merely
    // because the next lesson began.
    ASSERT_EQ(Player.CurrentLesson(), "summon_1");
    EXPECT_EQ(arrow.Opacity, 0);
}

// It is scaled up and, a moment later, back to where it stood; the later scaling sets the scale last at each step.
TEST_F(LessonsTest, TheManaIndicatorIsScaledUpAndAtOnceBackAndDrawnOverItsNeighbours) {
    Player.BeginAt(0);
    Player.PlayUntil("mana_1");
    const Widget& mana = *Player.Battle.UI().GetSubsection(EUISection::ManaIndicator);
    ASSERT_TRUE(WaitUntil([&] { return mana.IsActive(); }));
    float largest = mana.Scale;
    // Samples the scale after every step, because a brief peak would be missed by looking only at
    // the end. A peak of 1.01 would pass and one of 1.02 would fail.
    for (int frame = 0; frame < 90; ++frame) {
        Step();
        largest = std::max(largest, mana.Scale);
    }
    EXPECT_LT(largest, 1.02f);
    EXPECT_FLOAT_EQ(mana.Scale, 1);
    // The last sibling is drawn over the others. With five children, for example, the index has to
    // be 4.
    EXPECT_EQ(mana.SiblingIndex(), mana.Parent()->ChildCount() - 1);
}

TEST_F(LessonsTest, ASectionIsLiftedOnceWhateverItsAnchorAndPutBackWithTheScreen) {
    Player.BeginAt(0);
    Player.PlayUntil("welcome_1");
    auto& overlay = dynamic_cast<TutorialParent&>(*Player.Battle.UI().Tutorial);
    Widget& history = *Player.Battle.UI().GetSubsection(EUISection::CardHistory);
    const int layer = history.Layer, place = history.SiblingIndex();
    overlay.MoveToForeground(history, ScreenAnchor(9));
    EXPECT_EQ(history.Layer, layer) << "an anchor that names no place leaves it";
    overlay.MoveToForeground(history, ScreenAnchor::LowerLeft);
    // A second lift with another anchor must not record the already raised layer as the original
    // one, or ending the screen would restore the wrong value.
    overlay.MoveToForeground(history, ScreenAnchor::UpperRight);
    const int lifted = history.Layer;
    EXPECT_GT(lifted, layer);
    // Disturbs the sibling order on purpose, so that the check on the index below tests that
    // ending the screen restores the place as well as the layer.
    history.MoveToFront();
    overlay.EndCurrentScreen();
    EXPECT_EQ(history.Layer, layer);
    EXPECT_EQ(history.SiblingIndex(), place);
}

TEST_F(LessonsTest, APressHurriesItsOwnScreenButNotTheOpeningOrTheNext) {
    Player.BeginAt(5);
    // The node is entered by hand instead of through PlayUntil, so that the first click falls in
    // the battle's opening, before any lesson is current.
    Player.Run.EnterNode(5);
    Player.Run.Press("Prepare/Begin");
    WaitForScene(SceneName::RoguelikeBattle);
    const glm::vec2 corner(8, 540);
    Click(corner);
    Step(5);
    EXPECT_EQ(Player.CurrentLesson(), "");

    ASSERT_TRUE(Reaches("shooters_1"));
    Click(corner);
    Step(5);
    // Fails if either the board or the end turn button is usable. Hurrying the text must not
    // release the controls.
    EXPECT_FALSE(Player.Battle.Scene().Actions.AllowActions() || Player.Battle.Scene().UI.TurnEndButton.Interactable());
    ASSERT_TRUE(FindActive("Tutorial/Continue"));
    Wait(0.3);
    Click("Tutorial/Continue");
    Wait(0.5);
    EXPECT_EQ(Player.CurrentLesson(), "cover_1");
    // The press that left the previous screen must not also complete this one, so its continue
    // button is not there yet.
    EXPECT_FALSE(FindActive("Tutorial/Continue"));
}

/// Waits once on its skip token, after giving it up or not.
class WaitingLesson final : public TutorialScript {
public:
    // With givesUp set, the script drops its skip token before it starts to wait. Without it, the
    // same wait runs out normally.
    WaitingLesson(BattleScenePresenter& scene, TutorialParent& overlay, bool givesUp)
        : TutorialScript(scene, overlay), _givesUp(givesUp) {}
    bool Woke = false;

private:
    Task Begin() override {
        // Has to come before the delay: the wait below then starts on a token already given up and
        // never resumes, so Woke stays false.
        if (_givesUp) Cleanup();
        co_await Delay(10);
        Woke = true;
    }
    bool _givesUp;
};

TEST_F(LessonsTest, AStepWaitingOnASkipTokenThatWasGivenUpGoesNoFurther) {
    Player.BeginAt(0);
    Player.PlayUntil("welcome_1");
    auto& overlay = dynamic_cast<TutorialParent&>(*Player.Battle.UI().Tutorial);
    // The false case is the control. It shows that the delay does run out within the wait below,
    // so an unset flag in the true case means the step was stopped.
    for (const bool givesUp : {false, true}) {
        auto& lesson = overlay.Add<WaitingLesson>("Waiting", Player.Battle.Scene(), overlay, givesUp);
        lesson.Init();
        Wait(0.2);
        EXPECT_EQ(lesson.Woke, !givesUp);
        lesson.Destroy();
    }
}

TEST_F(LessonsTest, ABattleMayEndOrBeLeftInTheMiddleOfItsLesson) {
    Player.BeginAt(2);
    Player.PlayUntil("boulders_1");
    Player.Battle.State().GameStateManager.FinishBattle(false, true);
    // The battle is ended directly on the state, so the result is dispatched by hand for the scene
    // to play it through to the end screen.
    Player.Battle.Scene().Dispatcher().ExecuteAndDispatch(Player.Battle.State());
    ASSERT_TRUE(WaitUntil([&] { return FindActive("EndScreen/Continue"); }, 30));
    EXPECT_EQ(Player.CurrentLesson(), "");
    EXPECT_FALSE(Player.Battle.Scene().Actions.ActionsBlockedByTutorial)
        << "the gamepad could not leave the end screen";

    Player.PlayUntil("skill_1");
    Game().ReturnToMainMenu();
    WaitForScene(SceneName::MainMenu);
    // Leaves time for anything left over from the abandoned lesson to act before the profile is
    // checked.
    Wait(5);
    EXPECT_EQ(PlayerProfile::Current().CompletedTutorialMask, TutorialPrompt::None)
        << "hints are kept for real battles";
}

/// A lesson whose one step is still waiting when the battle ends, and would then block the board.
class LingeringLesson final : public TutorialScript {
public:
    using TutorialScript::TutorialScript;
    bool Woke = false;

private:
    Task Begin() override {
        co_await Delay(3000);
        Woke = true;
        // Reached only if the step wakes after the battle is over. The test looks for this effect
        // as well as for the flag.
        AllowStandardInteraction(false);
    }
};

using LessonOverTheEnd = OpenBattleTest<>;

TEST_F(LessonOverTheEnd, AStepStillWaitingWhenTheBattleIsDecidedNeverWakes) {
    // This fixture opens a plain battle, so the overlay is built and registered with the UI by
    // hand before Init starts the script.
    auto& overlay = Scene().UI.Add<TutorialParent>("Tutorial", Fill(), Scene().UI);
    auto& lesson = overlay.Add<LingeringLesson>("Script", Scene(), overlay);
    overlay.RunScript(lesson);
    Scene().UI.Tutorial = &overlay;
    lesson.Init();
    State().GameStateManager.FinishBattle(false, true);
    Scene().Dispatcher().ExecuteAndDispatch(State());
    ASSERT_TRUE(Game.WaitUntil([&] { return Game.FindActive("EndScreen/Continue"); }, 30));
    // Gives the pending delay time to run out, so that an unset flag means the step was stopped
    // and not that it is still waiting.
    Game.Wait(4);
    EXPECT_FALSE(lesson.Woke);
    EXPECT_FALSE(Scene().Actions.ActionsBlockedByTutorial) << "the gamepad could not leave the end screen";
}

TEST_F(LessonsTest, ALessonFoundFinishedWhenItIsStartedAgainLeavesTheMapOpen) {
    ResumeAt(2, MapLesson::Wisp, 0);
    ASSERT_TRUE(FindActive("Tutorial/DeckStepBlocker"));
    // Moves the phase on behind the running lesson's back. Continuing the run then finds nothing
    // left to show, resets ShowingTutorial to 0 and takes down the blockers.
    CurrentRun().TutorialPhase = 4;
    Player.Run.Controller().ContinueRunBasedOnState();
    Wait(0.5);
    EXPECT_EQ(CurrentRun().ShowingTutorial, 0);
    EXPECT_FALSE(FindActive("Tutorial/DeckStepBlocker"));
    EXPECT_FALSE(FindActive("Tutorial/ClickHandler"));
}

TEST_F(LessonsTest, AValueThatNamesNoPartLeavesTheRunningPartAsItIs) {
    ResumeAt(2, MapLesson::Wisp, 0);
    ASSERT_TRUE(FindActive("Tutorial/DeckStepBlocker"));
    // Here the new value matches no part to start, so it stays in the run as written and the
    // blocker of the part already running stays up.
    CurrentRun().ShowingTutorial = int(MapLesson::BeforeBoss);
    Player.Run.Controller().ContinueRunBasedOnState();
    Wait(0.5);
    EXPECT_EQ(CurrentRun().ShowingTutorial, int(MapLesson::BeforeBoss));
    EXPECT_TRUE(FindActive("Tutorial/DeckStepBlocker")) << "the part was ended";
}

TEST_F(LessonsTest, TheGuideAndHerTalismanJoinTheBattleThatIntroducesThem) {
    Player.BeginAt(3);
    Player.PlayUntil("company_1");
    const BattleState& state = Player.Battle.State();
    // The commander must be in the deck of this battle's first player, and also in the run's
    // inventory, checked below, so that she lasts beyond the battle.
    EXPECT_TRUE(state.LevelData->PlayersData[0].Deck.HasCommander());
    EXPECT_EQ(state.GameStateManager.ActiveEnhancements.size(), 1u);
    EXPECT_TRUE(CurrentRun().Inventory.HasCommander()) << "the run keeps her";
}

TEST_F(LessonsTest, TheEventCanBeOpenedAgainAfterEscapingFromIt) {
    ResumeAt(4, MapLesson::Fatigue, 5);
    Player.Run.EnterNode(4);
    ASSERT_TRUE(Reaches("event_choose"));
    // The choice stays locked while the lesson is explaining the event.
    EXPECT_FALSE(CanPress("Event/Choice0"));

    Press(Key::Escape);
    Wait(0.5);
    ASSERT_EQ(Player.Run.CurrentScreen(), "Map");
    Player.Run.EnterNode(4);
    EXPECT_EQ(Player.Run.CurrentScreen(), "Event");
    Player.PlayUntil("shooters_1");
    EXPECT_EQ(CurrentRun().ShowingTutorial, 0);
}

TEST_F(LessonsTest, AnEventThatCostsFatigueExplainsItOnRequest) {
    Player.BeginAt(4);
    Player.Run.EnterNode(4);
    EXPECT_FALSE(FindActive("FatigueHelp"));
    Player.Run.GoBack();

    // Swaps in an event that costs fatigue while the map is showing, so that entering the node
    // again opens the new one. The first event, seen above, offers no help button.
    CurrentRun().Map.CurrentChapter.EventConfigs[0] =
        StaticData::Load().Events.TryFindById("ev_stranded_ferry").value();
    Player.Run.EnterNode(4);
    Player.Run.Press("FatigueHelp");
    EXPECT_THAT(VisibleText("FatigueTutorial"), HasSubstr("fatigue"));
    SavePicture("event_fatigue");
    // Pressing the explanation itself closes it, and the choices can be pressed again.
    Player.Run.Press("FatigueTutorial");
    EXPECT_TRUE(CanPress("Event/Choice0"));
}

TEST_F(LessonsTest, ALessonHoldsThePlayerInTheDeckButMakesWayForTheMenu) {
    ResumeAt(6, MapLesson::Release, 0);
    EXPECT_FALSE(CanPress("Graph/Node6"));
    Player.PlayUntil("release_card");
    Wait(0.5);
    EXPECT_FALSE(FindActive("Run/BackButton"));
    // Escape must do nothing while the lesson holds the deck open, just as the back button is
    // hidden.
    Press(Key::Escape);
    EXPECT_EQ(Player.Run.CurrentScreen(), "DeckBuilder");

    Player.Run.Press("SettingsButton");
    EXPECT_EQ(Player.CurrentLesson(), "");
    // This Escape closes the settings, not the deck, and the lesson's text comes back afterwards.
    Press(Key::Escape);
    Wait(4);
    EXPECT_THAT(VisibleText("Tutorial/Window"), HasSubstr("Drag"));
    // The device changes while the window is open, and the text must follow within two steps
    // without the lesson being restarted.
    UseGamepad();
    Step(2);
    EXPECT_THAT(VisibleText("Tutorial/Window"), HasSubstr("hold")) << "the wording follows the device";
}

} // namespace
} // namespace veyrun
