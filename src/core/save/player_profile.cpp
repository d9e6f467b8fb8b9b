/*
 * Holds the live profile and the rules by which it changes. The unlock flags are derived:
 * PostLoadProcess rebuilds them from the shown level and the discoveries, and it must run on a new
 * or read profile before an item is looked up. Discoveries and experience only set Dirty and wait
 * for SaveIfDirty, while tutorials, chapters, worlds and achievements ask for a save at once.
 */
#include "core/save/player_profile.h"

#include "base/log.h"
#include "core/data/game_constants.h"
#include "core/data/localization.h"
#include "core/data/static_data.h"
#include "core/platform/platform_layer.h"
#include "core/run/run_state.h"
#include "core/save/save_game_system.h"

#include <bit>

namespace veyrun {
namespace {

PlayerProfile realProfile;
std::optional<PlayerProfile> standInProfile;

// Never shortens, so values saved for entries past the present table survive; new entries start at
// 0.
void Lengthen(std::vector<int>& values, size_t size) {
    values.resize(std::max(values.size(), size));
}

/// The index of the last of the ascending thresholds that the score reaches.
int LastReached(std::span<const int> thresholds, int score) {
    // With thresholds 0, 3, 8 and a score of 5, upper_bound stops at the 8, index 2, and the
    // result is 1. A score below the first threshold would give -1 and is raised to 0.
    return std::max(0, int(std::ranges::upper_bound(thresholds, score) - thresholds.begin()) - 1);
}

} // namespace

float PlayerProfile::SettingsStruct::BattleTimeScale() const {
    constexpr std::array Scales{1.2f, 1.5f, 4.0f};
    // A speed outside the table, as a file may hold, plays at normal speed.
    return IsValidIndex(Scales, AnimationSpeed) ? Scales[AnimationSpeed] : 1.0f;
}

PlayerProfile& PlayerProfile::Current() {
    return standInProfile ? *standInProfile : realProfile;
}
PlayerProfile& PlayerProfile::Real() {
    return realProfile;
}
void PlayerProfile::SetStandIn(std::optional<PlayerProfile> standIn) {
    standInProfile = std::move(standIn);
}

PlayerProfile PlayerProfile::CreateDefault() {
    PlayerProfile profile;
    profile.Settings.Language = PlatformLayer::GetDefaultLanguage();
    profile.PostLoadProcess();
    return profile;
}

void PlayerProfile::PostLoadProcess() {
    const StaticData& data = StaticData::Load();
    // A language that this build does not have, as in a profile of a later build, falls back to the first rather
    // than index past the language table.
    if (!IsValidIndex(Languages, Settings.Language)) Settings.Language = 0;
    // The flags are built afresh here, so the discoveries have to be added after this.
    // EnsureUnlocked skips items that are already discovered and would not set their flags again.
    UnlockedItems = data.Unlocks.EvaluateUnlocked(LastShownUnlockLevel);
    for (const ItemId item : DiscoveredItems)
        UnlockedItems.at(data.Items.GetGlobalIndex(item)) = true;

    const auto& counters = data.Achievements.Counters;
    Lengthen(AchievementCounters, counters.size());
    for (size_t i = 0; i < counters.size(); ++i)
        if (!counters[i].KeepAfterBattle()) AchievementCounters[i] = 0;
    Lengthen(BestVictoryForGuideLady, data.Guides.Data.size());
    Lengthen(BestVictoryForGuideVuzo, data.Guides.Data.size());
    // Goes through the guides again on every load, so an item that the database has since added to
    // an unlocked guide is discovered too.
    for (const GuideId guide : UnlockedGuides)
        EnsureGuideItemsUnlocked(guide);
}

bool PlayerProfile::IsUnlocked(ItemId item) const {
    return UnlockedItems.at(StaticData::Load().Items.GetGlobalIndex(item));
}

bool PlayerProfile::EnsureUnlocked(ItemId item) {
    // Only the discoveries are asked, so an item that is already unlocked by level is still
    // recorded and reported as new the first time.
    if (!TryAdd(DiscoveredItems, item)) return false;
    Dirty = true;
    UnlockedItems.at(StaticData::Load().Items.GetGlobalIndex(item)) = true;
    return true;
}

void PlayerProfile::EnsureGuideItemsUnlocked(GuideId guide) {
    // Starting from BaseId unlocks the same items whichever hero's version is passed.
    for (const GuideId version : {guide->BaseId, StaticData::Load().Guides.GetGuideForVuzo(guide->BaseId)}) {
        for (const LeveledCardId card : version->Cards)
            EnsureUnlocked(card.Card);
        for (const SkillId skill : version->Skills)
            EnsureUnlocked(skill);
        EnsureUnlocked(version->Enhancement);
    }
}

void PlayerProfile::UnlockGuide(GuideId guide) {
    if (Contains(UnlockedGuides, guide->BaseId)) return;
    UnlockedGuides.push_back(guide);
    EnsureGuideItemsUnlocked(guide);
}

void PlayerProfile::CompleteTutorial() {
    const SpecificReferences& references = SpecificReferences::Load();
    CompleteAchievement(references.Achievement.FinishTutorial);
    TutorialCompleted = true;
    for (const GuideId guide : references.DefaultUnlockedGuides)
        UnlockGuide(guide);
    // CompleteAchievement asks for its save before the flag and the guides are set, and for none
    // on a repeat, so they need this one.
    SaveGameSystem::SavePlayerProfile();
}

void PlayerProfile::CompleteAchievement(AchievementId achievement) {
    if (!CompletedAchievements.Add(achievement)) return;
    LogInfo("Achievement unlocked: {}", achievement->StringId);
    PlatformLayer::UnlockAchievement(achievement);
    SaveGameSystem::SavePlayerProfile();
    if (OnAchievementCompleted) OnAchievementCompleted(achievement);
}

void PlayerProfile::MarkChapterCompleted(int chapter) {
    // Chapters count from 0 here and from 1 in the fields: finishing chapter 0 stores 1 as
    // completed and 2 as seen, and finishing chapter 3 stores 4 for both. Replaying an earlier
    // chapter changes nothing.
    if (chapter + 1 < HighestCompletedChapter) return;
    HighestCompletedChapter = chapter + 1;
    HighestSeenChapter = std::min(chapter + 2, LastChapter);
    SaveGameSystem::SavePlayerProfile();
}

bool PlayerProfile::RunTutorial(TutorialPrompt prompt) {
    if (HasCompletedTutorial(prompt)) return false;
    CompletedTutorialMask |= prompt;
    SaveGameSystem::SavePlayerProfile();
    return true;
}

void PlayerProfile::SaveIfDirty() const {
    if (Dirty) SaveGameSystem::SavePlayerProfile();
}

void PlayerProfile::AddExp(int exp) {
    // A new level unlocks no items here, since those follow LastShownUnlockLevel, which stays as
    // it is.
    const UnlockData::Progress progress =
        StaticData::Load().Unlocks.IncreaseLevel(CurrentLevel, ExperienceOnCurrentLevel, exp);
    CurrentLevel = progress.Level;
    ExperienceOnCurrentLevel = progress.Exp;
    Dirty = true;
}

void PlayerProfile::VisitWorld(WorldId world, RoguelikeRunState& run) {
    const StaticData& data = StaticData::Load();
    // The index picks one bit, so world 3 sets the value 8 and a second visit changes nothing. The
    // mask then drops the bits of worlds that do not count.
    VisitedWorlds = (VisitedWorlds | 1 << (world.Idx & 31)) & data.Worlds.VisitedWorldsMask;
    const int count = std::popcount(static_cast<unsigned>(VisitedWorlds));
    const int counter = data.References.AchievementCounter.VisitedWorlds.Idx;
    // Both records get the total itself rather than an increment, so they agree even if the run's
    // counter lagged behind.
    AchievementCounters.at(counter) = run.AchievementCounters.at(counter) = count;
    if (count >= data.Worlds.VisitedWorldsCount) CompleteAchievement(data.References.Achievement.VisitAllWorlds);
    SaveGameSystem::SavePlayerProfile();
}

void PlayerProfile::LowerGraphicSettings() {
    // The profile knows no battle screen, so its one caller, the frame-rate watch, switches them off in a displayed
    // battle too.
    Settings.Bloom = Settings.IK = Settings.FXAA = Settings.GlobalFog = false;
    SaveGameSystem::SavePlayerProfile();
}

int PlayerProfile::CalcTalentScore() const {
    int score = StaticData::Load().LocalSettings.AdditionalTalentScore + Count(CompletedAchievements);
    // Each hero's win with a guide counts by itself: level 0 is no win and adds nothing, a win
    // adds one point, and a level above the mastery threshold adds another.
    for (const auto* victories : {&BestVictoryForGuideLady, &BestVictoryForGuideVuzo})
        for (const int level : *victories)
            score += (level >= 1) + (level > Config::Talents::MasteryRequiredForTalentScoreFromGuideWin);
    return score;
}

int PlayerProfile::MaxTalentPoints() const {
    return LastReached(Config::Talents::TalentPointUnlockRequirements, CalcTalentScore());
}

int PlayerProfile::UnlockedTalentsOrder() const {
    return LastReached(Config::Talents::UnlockRequirements, CalcTalentScore());
}

} // namespace veyrun
