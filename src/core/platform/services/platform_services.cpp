/*
 * Wires a platform, its save manager and its achievement manager together through events. `Setup`
 * subscribes the managers before `Start` runs the platform's `Init`, so a `PlatformInited` raised
 * in there reaches them. On quitting, the services stop only when the preferences raise `Saved`.
 */
#include "core/platform/services/platform_services.h"

#include "core/platform/services/player_prefs.h"

#include <fmt/format.h>

namespace veyrun::Corvask {

// A namespace of `platform` is a placeholder for the platform's own name, shortened to `GameCore`
// if it contains that. `MyGameCore` with `SaveManager` gives
// `Corvask.GameCore.GameCoreSaveManager`.
std::string PlatformDef::GetFullName(std::string_view name) const {
    std::string_view middle = NameSpace;
    if (middle == "platform")
        middle = Platform.find("GameCore") != std::string::npos ? "GameCore" : std::string_view(Platform);
    return fmt::format("Corvask.{0}.{0}{1}", middle, name);
}

std::string Achievement::ToString() const {
    return fmt::format("{} SteamId: {} XboxId: {} PS4Id: {} state: {}", Name, SteamID, XboxId, Ps4Id,
                       Unlock ? "True" : "False");
}

void AbstractSaveManager::Setup(AbstractPlatform& platform) {
    platform.PlatformInited.Subscribe(this, [this] { Init(); });
}

void AbstractSaveManager::SetFileName(std::string name) {
    _fileName = name;
    CheckSaveExist(name);
}

void AbstractAchievementManager::Setup(AbstractPlatform& platform, AchievementsDB& achievements, bool enabled) {
    _platform = &platform;
    // Both pointers are stored even when disabled, because `UnlockAchievement` dereferences them
    // regardless of `enabled`.
    _achievements = &achievements;
    if (!enabled) return;
    for (Achievement& achievement : achievements.Entries)
        achievement.Unlock = false;
    platform.PlatformInited.Subscribe(this, [this] {
        // Runs once only. `Raise` calls a copy of the handler, so removing the stored one here
        // does not destroy the running lambda.
        _platform->PlatformInited.Unsubscribe(this);
        Init();
    });
    platform.CurrentUserLogged.Subscribe(this, [this] {
        _platform->CurrentUserLogged.Unsubscribe(this);
        CheckUnlocked();
    });
}

void AbstractAchievementManager::UnlockAchievement(Achievement& achievement) {
    // The login is tested first, so even an achievement already unlocked throws without a user.
    if (!_platform->Logged()) throw PlatformLoginException("Unable to push, user is not logged");
    if (!achievement.Unlock) Unlock(achievement);
}

void PlatformServicesManager::Setup() {
    if (!CurrentPlatformScript) return;
    CurrentPlatformScript->Setup(*this);
    if (CurrentSaveManager) CurrentSaveManager->Setup(*CurrentPlatformScript);
    if (CurrentAchievementManager)
        CurrentAchievementManager->Setup(*CurrentPlatformScript, AchievementsDB, AchivementsEnabled);
}

void PlatformServicesManager::Start() {
    if (AutoInit && CurrentPlatformScript) CurrentPlatformScript->Init();
}

void PlatformServicesManager::OnApplicationQuit(PlayerPrefs& preferences) {
    // Subscribed before `Save`, which raises `Saved` before returning when there are no
    // preferences to write.
    preferences.Saved.Subscribe(this, [this] {
        if (AchivementsEnabled && CurrentAchievementManager) CurrentAchievementManager->Stop();
        if (CurrentSaveManager) CurrentSaveManager->Stop();
        if (CurrentPlatformScript) CurrentPlatformScript->Stop();
    });
    preferences.Save();
}

// `achievementId` is a zero-based position in the achievement list, not a store's id; one outside
// the list throws `std::out_of_range`.
void UnlockPlatformAchievement(int achievementId) {
    const PlatformServicesManager* manager = PlatformServicesManager::Instance;
    if (manager && manager->CurrentAchievementManager)
        manager->CurrentAchievementManager->UnlockAchievement(achievementId);
}

} // namespace veyrun::Corvask
