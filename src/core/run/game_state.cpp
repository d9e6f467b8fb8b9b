#include "core/run/game_state.h"

#include "core/data/static_data.h"
#include "core/run/run_state.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"

#include <algorithm>

namespace veyrun::GameState {

void EndRun() {
    if (CurrentRun && CurrentRun == TutorialRun) {
        FinalizeRun(*TutorialRun);
        TutorialRun.reset();
        SaveGameSystem::DeleteTutorialRun();
    } else if (NormalRun) {
        FinalizeRun(*NormalRun);
        NormalRun.reset();
        SaveGameSystem::DeleteSavedRun();
        SaveGameSystem::DeleteStartOfChapter();
    }
    CurrentRun.reset();
}

void FinalizeRun(const RoguelikeRunState& run) {
    const auto& counters = StaticData::Load().Achievements.Counters;
    for (size_t i = 0; i < counters.size(); ++i)
        if (counters[i].KeepAfterRun()) {
            // The counters that outlive a run only grow. A run ended again from a file older than the profile, as
            // after a kill before its file went, must not take back what the profile already holds.
            int& kept = PlayerProfile::Current().AchievementCounters.at(i);
            kept = std::max(kept, run.AchievementCounters.at(i));
        }
    // The run's file is about to go, so from here on the profile is the only home of these counts.
    SaveGameSystem::SavePlayerProfile();
}

} // namespace veyrun::GameState
