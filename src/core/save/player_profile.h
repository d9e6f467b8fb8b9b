#pragma once

#include "base/ordered_set.h"
#include "core/commands/display/tutorial_prompt.h"
#include "core/data/ids.h"
#include "core/run/inventory/difficulty_info.h"

#include <functional>
#include <optional>
#include <vector>

namespace veyrun {

struct RoguelikeRunState;

/// The player's record that outlives runs. Whoever changes a field calls `SaveGameSystem::SavePlayerProfile`.
struct PlayerProfile {
    struct SettingsStruct {
        bool AutoShowTermsPanel = true;
        /// 0 to 2.
        int AnimationSpeed = 0;
        /// A position in `Languages`.
        int Language = 0;
        int TextSize = 1;
        bool Telemetry = true;
        bool EnableMods = false;
        bool Bloom = true;
        bool IK = true;
        bool FXAA = true;
        bool GlobalFog = true;
        bool IgnoreLowerGraphicsSettings = false;
        int BasicTextScale = 2;
        int NumbersScale = 2;

        float BattleTimeScale() const;
        bool ReadabilityFont() const { return TextSize == 0; }
    };

    /// From 0 to 100.
    struct SoundSettingsStruct {
        float MasterVolume = 100;
        float MusicVolume = 100;
        float SfxVolume = 100;
    };

    /// What `HighestCompletedChapter` is once the game has been won.
    static constexpr int LastChapter = 4;
    /// A converted old profile may start below zero; the tree has a point for each difficulty level.
    static constexpr int LeastDifficultyPoints = -2;
    static constexpr int MostDifficultyPoints = 1 + DifficultyModCount;
    /// Claims of a run are numbered up to this; the file holds the two runs' numbers in one field.
    static constexpr int MostClaims = 0xFFFF;

    /// An item was discovered or experience added. Never cleared.
    bool Dirty = false;
    SettingsStruct Settings;
    DifficultyInfo DifficultySettings;
    int ExperienceOnCurrentLevel = 0;
    int CurrentLevel = 0;
    /// Items are unlocked up to this level.
    int LastShownUnlockLevel = 0;
    /// Chapter numbers count from 1.
    int HighestCompletedChapter = 0;
    int HighestSeenChapter = 0;
    SoundSettingsStruct SoundSettings;
    GuideId SelectedGuide;
    HeroId SelectedHero;
    std::vector<GuideId> UnlockedGuides;
    TutorialPrompt CompletedTutorialMask{};
    bool TutorialCompleted = false;
    /// One bit per world.
    int VisitedWorlds = 0;
    bool VuzoUnlocked = false;
    int PS5Activity = 0;
    /// In global item order; derived from the level and the discoveries.
    std::vector<bool> UnlockedItems;
    std::vector<ItemId> DiscoveredItems;
    /// The highest difficulty level won with each guide.
    std::vector<int> BestVictoryForGuideLady;
    std::vector<int> BestVictoryForGuideVuzo;
    int AvailableDifficultyPoints = 0;
    OrderedSet<AchievementId> CompletedAchievements;
    std::vector<int> AchievementCounters;
    /// The number of the last claim of experience taken from the normal run and from the tutorial run
    /// (`RoguelikeRunState::ClaimsMade`). A claim made again under a number held here comes from a run file older than
    /// this profile, as after a kill between the two writes, and gives nothing the second time.
    int NormalRunClaimsTaken = 0;
    int TutorialRunClaimsTaken = 0;

    /// The live profile: the stand-in while there is one, else the player's. Assign to it to replace it.
    static PlayerProfile& Current();
    /// The player's own profile, which is the only one ever saved.
    static PlayerProfile& Real();
    /// For play that must leave no trace, such as testing a level in the editor; `std::nullopt` ends it.
    static void SetStandIn(std::optional<PlayerProfile> standIn);

    /// How the screens hear of what happens to the live profile.
    static inline std::function<void(AchievementId)> OnAchievementCompleted;

    static PlayerProfile CreateDefault();
    /// Fits a profile that has just been made or read to the installed database.
    void PostLoadProcess();

    bool IsUnlocked(ItemId item) const;
    /// Whether this discovered the item.
    bool EnsureUnlocked(ItemId item);
    /// The items of both heroes' versions of the guide.
    void EnsureGuideItemsUnlocked(GuideId guide);
    void UnlockGuide(GuideId guide);

    void CompleteTutorial();
    /// Repeats are ignored.
    void CompleteAchievement(AchievementId achievement);
    void MarkChapterCompleted(int chapter);
    /// True only once the chapter after it has been completed too.
    bool WasChapterCompleted(int chapter) const { return HighestCompletedChapter > chapter + 1; }
    bool CompletedGameOnce() const { return HighestCompletedChapter == LastChapter; }

    bool HasCompletedTutorial(TutorialPrompt prompt) const { return HasAny(CompletedTutorialMask, prompt); }
    /// True the first time that a prompt is asked for, when the caller is to show it.
    bool RunTutorial(TutorialPrompt prompt);

    void SaveIfDirty() const;
    void AddExp(int exp);
    void VisitWorld(WorldId world, RoguelikeRunState& run);
    void LowerGraphicSettings();

    /// Wins with each guide and completed achievements, which together open the talent tree.
    int CalcTalentScore() const;
    int MaxTalentPoints() const;
    /// Talents with at most this `UnlockOrder` are unlocked.
    int UnlockedTalentsOrder() const;
};

} // namespace veyrun
