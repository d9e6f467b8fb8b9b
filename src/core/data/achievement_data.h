#pragma once

/// Achievements, and the counters that tally progress towards them.

#include "core/data/ids.h"
#include "core/data/table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

struct Achievement {
    using Id = AchievementId;
    static constexpr int AchievementsPerGuide = 3;

    std::string StringId;
    std::string FinishedIcon;
    /// Whether a battle counter that reaches its goal completes this achievement.
    bool CompletedWithCounters = false;
    bool IsVuzoOnly = false;
};

struct AchievementCounter {
    using Id = AchievementCounterId;
    enum class ResetType : int {
        None = 0,
        EndAction = 1,
        StartTurn = 2,
        EndBattle = 3,
        EndOfRun = 4,
        EndOfChapter = 5
    };

    std::string StringId;
    ResetType Reset = ResetType::None;
    int Goal = 0;
    AchievementId Achievement{};

    bool KeepAfterBattle() const {
        return Reset != ResetType::EndAction && Reset != ResetType::StartTurn && Reset != ResetType::EndBattle;
    }
    bool KeepAfterRun() const { return Reset == ResetType::None; }
};

struct GuideAchievements {
    std::vector<AchievementId> Achievements;
};

struct AchievementsData : Table<Achievement> {
    /// Battles outside a run count on an array of this size.
    static constexpr int MaxCounters = 200;

    std::vector<AchievementId> GeneralAchievements;
    std::vector<AchievementId> BossAchievements;
    std::vector<AchievementId> WorldAchievements;
    /// Indexed by the `BaseId` of a guide.
    std::vector<veyrun::GuideAchievements> GuideAchievements;
    std::vector<AchievementCounter> Counters;

    std::optional<AchievementCounterId> TryFindCounterById(std::string_view stringId) const;
};

} // namespace veyrun
