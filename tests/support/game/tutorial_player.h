#pragma once

#include "core/ai/move_generation.h"
#include "support/game/battle_player.h"
#include "support/game/run_player.h"

#include <set>

namespace veyrun {

/// Plays the tutorial through the driver's input device: it does what each lesson asks, and leaves the rest of each
/// battle to the bot. A lesson that does not move on is thrown as an error.
class TutorialPlayer {
public:
    explicit TutorialPlayer(GameDriver& driver) : Battle(driver), Run(driver), _driver(driver) {}

    BattlePlayer Battle;
    RunPlayer Run;

    /// How often the first move is made wrongly before it is made right.
    int WrongMoves = 0;
    /// The battles of these nodes are lost once.
    std::set<int> NodesToLose;
    /// Quits and continues once in each saved phase of each lesson between battles.
    bool RestartsInEveryPhase = false;
    /// Called with a lesson's key when its text is whole and its arrows are up.
    std::function<void(const std::string&)> OnLesson;
    /// The keys of the lessons, as they came.
    std::vector<std::string> LessonsSeen;

    /// From the main menu: as a newcomer, or by "Replay the tutorial".
    void Begin();
    /// Begins at that node instead, with the run as the battles before it leave it and no lesson pending.
    void BeginAt(int node);
    /// Until the lesson of that key is shown and has not been answered.
    void PlayUntil(std::string_view lesson);
    /// Until the choice of hero, or the main menu.
    void PlayToEnd();
    /// Through the pause menu.
    void Skip();
    /// Quits, and continues from the main menu.
    void Restart();

    /// The key of the text on the screen: for a battle's lesson, that of the first line. Empty when there is none.
    std::string CurrentLesson() const;
    /// Moves the hero, and returns as soon as the gesture is made.
    void MoveHero(HexTarget target);

private:
    bool UsesGamepad() const { return _driver.Input == InputDevice::Gamepad; }
    bool IsOver() const;
    void Press(const std::string& path, PadButton button);
    void Await(const std::function<bool()>& condition, std::string_view what);
    void OpenMenu();
    void Read(const std::string& lesson);
    void TakeStep();

    void AnswerInBattle(const std::string& lesson);
    void PlayBattleFreely();
    void PlayFirst(MoveList GeneratedMoves::*kind);
    void Strike();

    void AnswerOnMap(const std::string& lesson);
    void AnswerScreen(const std::string& screen);
    void Apply(const std::string& source, const std::string& target);

    GameDriver& _driver;
    std::set<std::pair<int, int>> _phasesRestartedIn;
};

} // namespace veyrun
