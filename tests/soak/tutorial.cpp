/*
 * Plays the tutorial through the screens in three ways: straight through and again, with mishaps,
 * and skipped from within a lesson. Each way then begins a first normal run, to show that the
 * tutorial hands over properly. A broken expectation throws, which ends that way of playing, is
 * logged and counted, and lets the next one start. The same player also walks through the lessons
 * to take pictures of them.
 */
#include "base/log.h"
#include "core/run/game_state.h"
#include "devices.h"
#include "pictures.h"
#include "soak.h"
#include "support/game/tutorial_player.h"

namespace veyrun {
namespace {

void Expect(bool holds, const char* complaint) {
    if (!holds) throw std::runtime_error(complaint);
}

/// From the choice of hero, past its own first-time slides.
void BeginFirstRun(GameDriver& driver, TutorialPlayer& player) {
    Expect(PlayerProfile::Current().TutorialCompleted, "The profile does not record the tutorial");
    driver.Wait(1);
    // Ten slides at most, so that a lesson which never closes cannot keep the loop going for ever.
    for (int slides = 0; driver.FindActive("CharacterSelection/Lesson") && slides < 10; ++slides)
        driver.Input == InputDevice::Gamepad ? driver.Press(PadButton::South)
                                             : player.Run.Press("CharacterSelection/Lesson");
    player.Run.Press("Overview/Begin");
    Expect(GameState::NormalRun && GameState::CurrentRun == GameState::NormalRun, "No run follows the tutorial");
    // The same run must still be there after a restart, and no tutorial run beside it.
    driver.Restart();
    Expect(GameState::NormalRun && !GameState::TutorialRun, "The saves are not those of a first run");
}

void PlayAndReplay(const GameOptions& options) {
    GameDriver driver(options);
    TutorialPlayer player(driver);
    player.Begin();
    player.PlayToEnd();
    fmt::print("played: lessons={}\n", player.LessonsSeen.size());
    // Empties the list as it takes the copy, so that the replay collects its lessons from nothing
    // and the two can be compared.
    const auto firstTime = std::exchange(player.LessonsSeen, {});
    BeginFirstRun(driver, player);

    player.Begin();
    player.PlayToEnd();
    Expect(player.LessonsSeen == firstTime, "The replay teaches something else");
    // The replay starts while a normal run exists, and that run has to outlast it.
    Expect(driver.FindActive("MainMenuController") && GameState::NormalRun, "The replay does not leave the run alone");
    fmt::print("replayed\n");
}

void PlayWithMishaps(const GameOptions& options) {
    GameDriver driver(options);
    TutorialPlayer player(driver);
    player.WrongMoves = 2;
    // Two different nodes are lost, on top of the wrong moves and the restarts.
    player.NodesToLose = {0, 3};
    player.RestartsInEveryPhase = true;
    player.Begin();
    player.PlayToEnd();
    BeginFirstRun(driver, player);
    fmt::print("survived wrong moves, defeats and restarts: lessons={}\n", player.LessonsSeen.size());
}

void SkipFromLessons(const GameOptions& options) {
    for (const auto& [node, lesson] : {std::pair(0, "hero_1"), std::pair(2, "lumi_level_up")}) {
        // Driver and player are made anew for each lesson, so the second skip does not build on
        // the first one's objects.
        GameDriver driver(options);
        TutorialPlayer player(driver);
        player.BeginAt(node);
        player.PlayUntil(lesson);
        player.Skip();
        BeginFirstRun(driver, player);
    }
    fmt::print("skipped\n");
}

bool SoakTutorial(const SoakOptions& options) {
    SetStderrLogLevel(LogKind::Error);
    int errors = 0;
    // Declared after `errors`, which it refers to, and so destroyed before it.
    const LogSubscription watch([&errors](LogKind kind, std::string_view) { errors += IsFailure(kind); });
    for (const auto& [name, play] : {std::pair("play", &PlayAndReplay), std::pair("mishaps", &PlayWithMishaps),
                                     std::pair("skip", &SkipFromLessons)}) {
        // The `try` sits inside the loop so that one failure does not keep the others from
        // playing. The exception is not counted here: its log line reaches `watch`, which does
        // that.
        try {
            if (options.Only.empty() || options.Only == name) play(OptionsForInput(options.Input));
        } catch (const std::exception& error) {
            LogError("{}: {}", name, error.what());
        }
    }
    fmt::print("errors={}\n", errors);
    return errors == 0;
}

void TakeTutorialPictures(const PictureJob& job) {
    for (const std::string input : {"mouse", "touch", "gamepad"}) {
        if (!job.Filter.empty() && job.Filter != input) continue;
        GameDriver driver(OptionsForInput(input));
        TutorialPlayer player(driver);
        player.WrongMoves = 1;
        // The padded count of lessons seen comes before the lesson's name, so the pictures of one
        // input sort in the order of play.
        player.OnLesson = [&](const std::string& lesson) {
            job.Save(driver, fmt::format("tutorial_{}_{:02}_{}", input, player.LessonsSeen.size(), lesson));
        };
        player.Begin();
        player.PlayToEnd();
    }
}

const SoakCommand tutorialCommand("tutorial",
                                  "Plays the tutorial through the screens; '--only' takes play, mishaps or skip",
                                  SoakTutorial);
const PictureSet tutorialPictures("tutorial", TakeTutorialPictures);

} // namespace
} // namespace veyrun
