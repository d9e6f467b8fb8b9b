/*
 * Plays the tutorial step by step, in battles and on the map, by recognising the lesson on show
 * and doing what it asks. PlayUntil repeats TakeStep, which waits out scene changes, then hands
 * over to the battle or the map side depending on whether a battle overlay exists. Each lesson
 * first goes through Read, which waits for its text, checks it and records it in LessonsSeen.
 * Without a lesson, battles are played freely and ordinary screens mostly fall to the run player.
 * Waits go through Await, so a lesson that gets stuck is named in the error.
 */
#include "support/game/tutorial_player.h"

#include "core/battle/battle_state.h"
#include "core/data/static_data.h"
#include "core/run/game_state.h"
#include "core/run/run_init.h"
#include "core/tutorial/tutorial_rules.h"
#include "game/battle_screen/hud/end_battle_screen.h"
#include "game/battle_screen/hud/turn_buttons.h"
#include "game/battle_screen/input/actions_manager.h"
#include "game/run_screens/roguelike_map_controller.h"
#include "game/run_screens/run_scene_screen.h"
#include "game/tutorial/battle/tutorial_parent.h"
#include "support/core/battle_bot.h"

namespace veyrun {
namespace {

// A bound on the calls of TakeStep within one PlayUntil, not on the number of lessons.
constexpr int MostTutorialSteps = 600;

/// These have no continue button.
bool AsksForAction(std::string_view lesson) {
    return Contains(std::array{"move_1", "move_again_1", "wrong_move_1", "spell_1", "attack_1", "summon_1"}, lesson);
}

// A line still being typed has a finite count of visible characters; infinity means that all of it
// shows. An inactive line has nothing to wait for.
bool IsWhole(const Typewriter& line) {
    return !line.IsActive() || std::isinf(line.VisibleCharacters);
}

// Null means that no battle with a tutorial is open, which is how the other methods tell a battle
// from the map.
TutorialParent* FindOverlay() {
    BattleScenePresenter* scene = BattleScenePresenter::Instance();
    return scene ? scene->UI.GetInChildren<TutorialParent>() : nullptr;
}

// Finds the first card whose IsSpell equals the argument. With a unit, a unit and a spell, true
// gives Cards/Card2 and false gives Cards/Card0. The inventory must hold such a card, or the name
// points one past the last tile.
std::string FirstCardTile(bool spell) {
    const auto& cards = CurrentRun().Inventory.AvailableCards;
    return fmt::format("Cards/Card{}", std::ranges::find(cards, spell, &CardId::IsSpell) - cards.begin());
}

} // namespace

// A gamepad presses the given button wherever the focus is, while mouse and touch need the path.
void TutorialPlayer::Press(const std::string& path, PadButton button) {
    if (!UsesGamepad()) return Run.Press(path);
    _driver.Press(button);
    _driver.Wait(0.25);
}

void TutorialPlayer::Await(const std::function<bool()>& condition, std::string_view what) {
    // A phone would take these long frames for a slow game, and say so.
    PlayerProfile::Current().Settings.IgnoreLowerGraphicsSettings = true;
    // Longer frames make the wait cheaper to simulate. The old length is put back before the
    // throw, so a failure does not leave the driver's clock changed.
    const double frameSeconds = std::exchange(_driver.Clock.FrameSeconds, 0.1);
    const bool came = _driver.WaitUntil(condition, 60);
    _driver.Clock.FrameSeconds = frameSeconds;
    if (!came) throw std::runtime_error(fmt::format("At the lesson '{}', {} never comes", CurrentLesson(), what));
}

void TutorialPlayer::OpenMenu() {
    _driver.Game().ReturnToMainMenu();
    _driver.WaitForScene(SceneName::MainMenu);
    if (UsesGamepad()) _driver.UseGamepad();
    _driver.Wait(1);
}

void TutorialPlayer::Begin() {
    OpenMenu();
    if (PlayerProfile::Current().TutorialCompleted) {
        Press("SettingsButton", PadButton::Start);
        Run.Press("ReplayTutorial");
    } else {
        Run.Press("Title/Start");
    }
    _driver.WaitForScene(SceneName::RoguelikeMap);
}

// Builds the state that playing the nodes before this one would leave, without opening a battle.
// BeginAt(2) completes nodes 0 and 1 and opens the map at the third.
void TutorialPlayer::BeginAt(int node) {
    const auto run = GameState::CurrentRun = GameState::TutorialRun = RoguelikeRunInit::CreateTutorialRun();
    RoguelikeMap::Chapter& chapter = run->Map.CurrentChapter;
    for (int passed = 0; passed < node; ++passed) {
        run->Map.CurrentNodeIdx = passed;
        run->CompleteCurrentNode();
        // Other nodes need no more than their completion; battles also change the inventory
        // through their tutorial setup.
        if (!IsBattle(chapter.Nodes.Type[passed])) continue;
        const TutorialSetup& tutorial = MapGenConfig::Load().Tutorials.at(chapter.Nodes.ConfigIdx[passed]);
        TutorialRules::BeforeStart(tutorial, run->Inventory);
        // The replacement deck overwrites the whole inventory, so it comes before PostVictory,
        // whose changes to it would otherwise be lost.
        if (tutorial.ReplacementDeck) run->Inventory = tutorial.ReplacementDeck->ToInventory();
        TutorialRules::PostVictory(tutorial, *run);
    }
    // Completing nodes may leave rewards and commands waiting. They are dropped so that the run
    // does not open on them, and the lesson state and Lumi start from zero.
    run->RewardsQueue.clear();
    run->CommandBatches.clear();
    run->ShowingTutorial = run->Inventory.Lumi = 0;
    if (UsesGamepad()) CurrentButtonMode() = ButtonMode::Gamepad;
    _driver.Game().ContinueRoguelikeRun(run);
    _driver.WaitForScene(SceneName::RoguelikeMap);
    if (UsesGamepad()) _driver.Press(PadButton::LeftStick);
}

void TutorialPlayer::Restart() {
    _driver.Restart();
    OpenMenu();
    // Once the tutorial has been completed the menu no longer offers its save.
    if (PlayerProfile::Current().TutorialCompleted)
        _driver.Game().ContinueRoguelikeRun(GameState::TutorialRun);
    else
        Run.Press("Title/Continue");
    _driver.WaitForScene(SceneName::RoguelikeMap);
}

void TutorialPlayer::Skip() {
    Press("SettingsButton", PadButton::Start);
    Run.Press("SkipTutorial");
    // A gamepad confirms by holding, and the extra 0.1 seconds carries the hold past its
    // threshold.
    if (UsesGamepad())
        _driver.Hold(PadButton::South, GamepadButton::HoldSeconds + 0.1);
    else
        Run.Press("ConfirmSkip/Yes");
    Await([this] { return IsOver(); }, "the end of the skipped tutorial");
}

// During a transition the answer is no, so callers do not act on a scene that is about to go.
bool TutorialPlayer::IsOver() const {
    return !_driver.Game().ScenesManager.InTransition() &&
           (_driver.FindActive("CharacterSelection") || _driver.FindActive("MainMenuController"));
}

// The battle and the map name lessons differently: an overlay gives the first line of its screen's
// template, and the map gives the node above the text window. Both give an empty string when no
// lesson shows.
std::string TutorialPlayer::CurrentLesson() const {
    if (const TutorialParent* overlay = FindOverlay())
        return overlay->CurrentScreen() ? std::string(overlay->CurrentScreen()->Template.Line1) : "";
    const Node* window = _driver.FindActive("Tutorial/Boxes/Window");
    return window ? window->Parent()->Name : "";
}

void TutorialPlayer::PlayUntil(std::string_view lesson) {
    // An empty lesson means playing to the end. For a named one, reaching the end first is an
    // error, since the lesson can no longer come.
    for (int steps = 0; lesson.empty() ? !IsOver() : CurrentLesson() != lesson; ++steps) {
        if (steps == MostTutorialSteps || IsOver())
            throw std::runtime_error(fmt::format("The tutorial does not get from '{}' to '{}'; it shows:\n{}",
                                                 LessonsSeen.empty() ? "" : LessonsSeen.back(), lesson,
                                                 _driver.VisibleText()));
        TakeStep();
    }
}

void TutorialPlayer::PlayToEnd() {
    PlayUntil("");
}

void TutorialPlayer::TakeStep() {
    // Checked first, because neither lessons nor screens can be relied on while the scenes change.
    if (_driver.Game().ScenesManager.InTransition())
        return Await([this] { return !_driver.Game().ScenesManager.InTransition(); }, "the next scene");
    const std::string lesson = CurrentLesson();
    if (FindOverlay()) return lesson.empty() ? PlayBattleFreely() : AnswerInBattle(lesson);

    const RoguelikeRunState& run = CurrentRun();
    const bool inSavedPhase = run.ShowingTutorial != 0 && run.ShowingTutorial != int(MapLesson::Finished);
    // emplace reports true just the first time a pair of lesson and phase is seen. Without this
    // record, the phase that the save returns to would restart again without end.
    if (RestartsInEveryPhase && inSavedPhase &&
        _phasesRestartedIn.emplace(run.ShowingTutorial, run.TutorialPhase).second)
        return Restart();
    lesson.empty() ? AnswerScreen(Run.CurrentScreen()) : AnswerOnMap(lesson);
    _driver.Wait(0.1);
}

void TutorialPlayer::Read(const std::string& lesson) {
    const auto& window = _driver.Get<TutorialTextWindow>("Tutorial/Window");
    Await([&window] { return IsWhole(window.UpperLine) && IsWhole(window.LowerLine); }, "the end of the text");
    // The rifts' markers go before the continue button comes.
    const bool comesWithButton = FindOverlay() && !AsksForAction(lesson) && lesson != "mana_1" && lesson != "rifts_1";
    // Lessons that want an action bring no button, so waiting for one would time out.
    if (comesWithButton) Await([&window] { return window.ConfirmButton.IsActive(); }, "the continue button");
    _driver.Wait(0.4);
    // A lesson can be read again, after a restart for example. If it is still the latest, it is
    // not recorded or checked twice.
    if (!LessonsSeen.empty() && LessonsSeen.back() == lesson) return;
    LessonsSeen.push_back(lesson);
    if (window.UpperLine.Text().empty()) throw std::runtime_error("No text for the lesson " + lesson);
    if (const auto problems = _driver.TextProblems(); !problems.empty()) throw std::runtime_error(problems.front());
    // Called last, when the text is complete and has passed the checks.
    if (OnLesson) OnLesson(lesson);
}

// In a battle.

void TutorialPlayer::AnswerInBattle(const std::string& lesson) {
    Read(lesson);
    if (lesson == "move_1" || lesson == "move_again_1") {
        // The counter picks the target: with WrongMoves at 1 the hero goes to {3, 4} first, and to
        // {4, 4} on the next try. Below zero it keeps choosing {4, 4}.
        MoveHero(WrongMoves-- > 0 ? HexTarget{{3, 4}, Direction::Dir4} : HexTarget{{4, 4}, Direction::Dir1});
    } else if (lesson == "wrong_move_1") {
        Battle.Undo();
    } else if (lesson == "spell_1") {
        PlayFirst(&GeneratedMoves::AttackCards);
    } else if (lesson == "mana_1") {
        Battle.EndTurn();
    } else if (lesson == "attack_1") {
        Strike();
    } else if (lesson == "summon_1") {
        PlayFirst(&GeneratedMoves::Spawns);
        // One summon need not finish the lesson, so turns are played until it changes or the
        // battle ends.
        while (CurrentLesson() == lesson && !Battle.State().GameFinished)
            Battle.PlayTurn();
    } else {
        Await(
            [this] {
                // With a gamepad it is enough that the button is there, since South is pressed
                // without pointing at it.
                return _driver.CanPress("Tutorial/Continue") ||
                       (UsesGamepad() && _driver.FindActive("Tutorial/Continue"));
            },
            "the continue button");
        Press("Tutorial/Continue", PadButton::South);
    }
    // Without this wait the next step could still see the old lesson and answer it twice.
    Await([&] { return CurrentLesson() != lesson; }, "the next step");
}

void TutorialPlayer::MoveHero(HexTarget target) {
    Battle.Aim(AIMove::Move(*Battle.State().HumanPlayer().Hero(), target));
    Battle.Release();
}

void TutorialPlayer::PlayFirst(MoveList GeneratedMoves::*kind) {
    // Settling comes first, so that the legal moves are those of the state in which the move is
    // played.
    Battle.Settle();
    const MoveList moves = BattleBot::LegalMoves(Battle.State()).*kind;
    if (moves.empty())
        throw std::runtime_error(fmt::format("The lesson '{}' asks for what cannot be done", CurrentLesson()));
    Battle.Play(moves.front());
}

void TutorialPlayer::Strike() {
    const Pawn& hero = *Battle.State().HumanPlayer().Hero();
    for (const AIMove& move : BattleBot::LegalMoves(Battle.State()).Moves) {
        if (!hero.GetAvailableTargets().empty()) break;
        // Each move is tried on a copy, which leaves the real battle as it is. The first move that
        // gives the hero a target is played for real, and the check at the top of the loop then
        // ends the search. If he already has a target, nothing is moved.
        const auto tried = Battle.State().Copy();
        move.Execute(*tried);
        if (!tried->HumanPlayer().Hero()->GetAvailableTargets().empty()) Battle.Play(move);
    }
    PlayFirst(&GeneratedMoves::Attacks);
}

void TutorialPlayer::PlayBattleFreely() {
    // An overlay that is on without a screen is between two of them.
    if (FindOverlay()->IsActive())
        return Await([this] { return !CurrentLesson().empty() || !FindOverlay()->IsActive(); }, "the next screen");
    Battle.Settle();
    if (Battle.State().GameFinished) return Battle.Leave();
    // erase returns 1 for a listed node and removes it, so that battle is lost once and played
    // normally when it comes again.
    if (!NodesToLose.erase(CurrentRun().Map.CurrentNodeIdx)) return Battle.PlayTurn();
    Battle.State().GameStateManager.FinishBattle(false, true);
    // The battle was finished directly in the state, so the commands are run and dispatched here
    // for the scene to follow.
    Battle.Scene().Dispatcher().ExecuteAndDispatch(Battle.State());
}

// Between battles.

void TutorialPlayer::AnswerOnMap(const std::string& lesson) {
    Read(lesson);
    // Stands before the test for the continue button, because on the map this lesson is answered
    // by entering the node.
    if (lesson == "event_choose" && Run.CurrentScreen() == "Map") {
        AnswerScreen("Map");
    } else if (_driver.FindActive("Tutorial/Continue")) {
        Press("Tutorial/Continue", PadButton::South);
    } else if (lesson.ends_with("_open_deck")) {
        Press("StatePanel/DeckBuilderButton", PadButton::West);
    } else if (lesson.ends_with("_done")) {
        Run.GoBack();
    } else if (lesson == "wisp_give") {
        Apply("Orbs/Orb0", FirstCardTile(false));
    } else if (lesson == "lumi_level_up") {
        Apply("Tools/Upgrade", FirstCardTile(false));
    } else if (lesson == "fatigue_heal") {
        Apply("Tools/Heal", "Pair/Hero");
    } else if (lesson == "globe_use") {
        Apply("Orbs/Orb0", FirstCardTile(true));
    } else if (lesson == "release_card") {
        Apply("Tools/Destroy", "Cards/Card1");
    } else {
        throw std::runtime_error("No answer to the lesson " + lesson);
    }
}

// The mouse drags here, while the run player's version presses the source and then the target.
void TutorialPlayer::Apply(const std::string& source, const std::string& target) {
    if (_driver.Input == InputDevice::Mouse)
        _driver.Drag("DeckBuilder/" + source, "DeckBuilder/" + target);
    else
        Run.Apply(source, target);
}

void TutorialPlayer::AnswerScreen(const std::string& screen) {
    const RoguelikeMap& map = CurrentRun().Map;
    if (screen == "Map" && Run.Controller().ShowingTitleCard()) {
        Await([this] { return !Run.Controller().ShowingTitleCard(); }, "the end of the title");
    } else if (screen == "Map") {
        // A completed node stays current until the next is entered: with node 2 done this enters
        // 3, otherwise 2 itself.
        const bool isDone = map.CurrentChapter.CompletedNodes.Contains(map.CurrentNodeIdx);
        Run.EnterNode(map.CurrentNodeIdx + (isDone ? 1 : 0));
    } else if (screen == "Prepare") {
        // Just opens the battle. The following steps play it with its lessons, which the run
        // player's own fight knows nothing of.
        Run.Press("Prepare/Begin");
    } else if (screen == "SpellUpgrade") {
        Run.TakeReward(screen, 0);
        _driver.Wait(0.6);
    } else if (screen == "DeckBuilder") {
        Run.GoBack();
    } else {
        Run.Answer(screen);
    }
}

} // namespace veyrun
