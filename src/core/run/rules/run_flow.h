#pragma once

#include "core/battle/battle_descriptor.h"
#include "core/data/progression_data.h"
#include "core/run/run_state.h"

/// How a run gets from one screen to the next. Every decision is taken from the run alone, so a saved run reopens
/// where it was left.
namespace veyrun {

struct PlayerProfile;

enum class RunScreen {
    None,
    SelectItems,
    GuideUnlock,
    Rewards,
    VuzoUnlock,
    WorldSelect,
    Map,
    PrepareBattle,
    AfterLoss,
    Defeat,
    Victory,
};

struct NextRunScreen {
    RunScreen Screen = RunScreen::None;
    /// For `SelectItems`: what is offered, and how many of them must and may be picked.
    std::vector<ItemInstance> Items;
    int CountMin = 0;
    int CountMax = 0;
    /// For `GuideUnlock`.
    GuideId Guide;
};

/// Creates a normal run, makes it current and queues its saves.
void StartNormalRun(HeroId hero, GuideId guide, const DifficultyInfo& difficulty, uint32_t seed);
/// Creates a tutorial run in place of the last one, makes it current and queues its saves.
void StartTutorialRun();

/// Runs the queued commands, settles what needs no screen, and says which one is due. An unlock panel is named once.
NextRunScreen ChooseNextScreen(RoguelikeRunState& run);

/// Moves to a node of the map; for a battle node, the battle's preparation is then due.
void EnterNode(RoguelikeRunState& run, int node);

/// The battle that is being prepared.
BattleDescriptor DescribePreparedBattle(const RoguelikeRunState& run);

/// Whether a lost battle leads to the after-loss screen rather than to the end of the run.
bool CanGoOnAfterLoss(const RoguelikeRunState& run);

/// Replaces the normal run by its chapter-start save. False, with nothing changed, if that cannot be loaded.
bool RestartChapter();

/// False when the run names a level of a mod that is not loaded.
bool HasAllLevels(const RoguelikeRunState& run);

struct ExperienceGain {
    UnlockData::Progress Before;
    UnlockData::Progress After;
    int Gained = 0;
};

/// Adds experience to the live profile.
ExperienceGain GainExperience(int exp);
/// Moves the run's unclaimed experience to the live profile.
ExperienceGain ClaimExperience(RoguelikeRunState& run);
/// Adds the experience of a battle of `run` won just now to the live profile, unless the profile already took it.
ExperienceGain ClaimBattleExperience(RoguelikeRunState& run, int exp);
/// The number of the last claim from a run of this kind that the profile took.
int& ClaimsTakenFrom(PlayerProfile& profile, const RoguelikeRunState& run);

/// The items of the profile levels gained since the last run summary, which count as unlocked from now on.
/// `finishedRun` is null for an abandoned run.
std::vector<ItemId> ClaimLevelUnlocks(RoguelikeRunState* finishedRun);

} // namespace veyrun
