#pragma once

#include <optional>
#include <vector>

namespace veyrun {

struct Inventory;
struct RoguelikeRunState;
struct TutorialSetup;

/// The lessons of the tutorial's seven battles, in order. Content names them "TutorialScript" and the number.
enum class BattleLesson {
    FirstSteps = 1,
    Objectives = 2,
    Skills = 3,
    Guide = 4,
    Shooters = 6,
    Shaping = 7,
    Lumi = 8,
};

/// The values of a run's `ShowingTutorial`, which saves hold. Those between `Fatigue` and `Finished` that are not
/// `Release` show nothing.
enum class MapLesson {
    None = 0,
    Road = 1,
    Wisp = 2,
    LevelUp = 3,
    Fatigue = 4,
    PastEndNode = 5,
    Release = 6,
    BeforeBoss = 8,
    Finished = 9,
};

/// What the tutorial's lessons do to a run, and what they wait for in it.
namespace TutorialRules {

/// Nothing for a name that is no lesson's.
std::optional<BattleLesson> LessonOf(const TutorialSetup& tutorial);

/// Gives the inventory what the battle's lesson talks about.
void BeforeStart(const TutorialSetup& tutorial, Inventory& inventory);
/// After the run has recorded the victory: opens the next tool, grants its means and names the map's next lesson.
void PostVictory(const TutorialSetup& tutorial, RoguelikeRunState& run);
void OnEndTutorialNode(RoguelikeRunState& run);

// Both queue a save, so that a lesson of the map resumes where it was left.
void EnterPhase(RoguelikeRunState& run, int phase);
void FinishMapLesson(RoguelikeRunState& run);

/// Deletes the tutorial run's save and marks the profile. True the first time, when the hero's unlock is to be shown.
bool FinishTutorialRun();

bool HasLevelledCard(const Inventory& inventory);
/// A spell is upgraded, or there is no globe to do it with: the deck builder is locked until then.
bool IsGlobeLessonDone(const Inventory& inventory);
/// The slots that can be healed: the hero's, the guide's, then the deck's. If there is none, healing counts as done.
std::vector<int> BeginHealingLesson(Inventory& inventory);
/// The last Impale that carries an orb.
std::optional<int> FindCardToRelease(const Inventory& inventory);

} // namespace TutorialRules

} // namespace veyrun
