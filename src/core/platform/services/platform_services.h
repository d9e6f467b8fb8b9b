#pragma once

#include "core/platform/services/event.h"
#include "core/platform/services/service_data.h"

#include <memory>
#include <optional>

/// Users, saves and achievements as stores and consoles offer them. The layer is dormant in the desktop and phone
/// builds, which use `PlatformLayer`; a build for such a platform names its services in a `PlatformDef`.
namespace veyrun::Corvask {

struct PlatformServicesManager;

class AbstractPlatform {
public:
    enum class UserOpResult { Success, NoDefaultUser, ResolveUserIssueRequired, UnclearedVetoes, UnknownError };

    Event<> PlatformInited, CurrentUserLogged, UserDeviceChance;
    Event<int> UserLogged, UserUnlogged;
    bool VibrationEnabled = true;

    virtual ~AbstractPlatform() = default;

    virtual void Setup(PlatformServicesManager& manager) { _platformManager = &manager; }

    virtual void Init() = 0;
    virtual void Stop() = 0;
    virtual bool Logged() const = 0;
    virtual void LoginDefaultUser() = 0;
    virtual void LoginUser() = 0;
    virtual void LogoutUser(int index) = 0;
    virtual UserInfos UserByIndex(int index) const = 0;
    virtual int UserCount() const = 0;
    virtual int GetDeviceIdForUser(int index) const = 0;
    virtual bool IsDeviceConnected(int index) const = 0;
    virtual void Vibrate(int vibrationFile, int slot, float audioVolume, float vibrationVolume, bool loop) = 0;
    virtual void StopVibrate(int slot) = 0;

    std::string UserName() const { return UserByIndex(0).UserName; }
    uint64_t UserId() const { return UserByIndex(0).ServiceId; }

protected:
    PlatformServicesManager* _platformManager = nullptr;
};

/// Named saves in the platform's storage. Operations without a name work on `FileName`.
class AbstractSaveManager {
public:
    using LoadCallback = std::function<void(const std::string&)>;

    Event<> SaveProviderReady, CurrentUserSaveLoaded, CurrentUserSaveSaved;
    Event<std::string_view> CurrentUserSaveFileExistChecked;
    bool SaveExist = false;
    /// For managers that can write over several frames, or keep all saves in one file.
    bool CourtineSave = false, OneFileSave = false;
    Corvask::State State = Corvask::State::Unitialized;

    virtual ~AbstractSaveManager() = default;

    /// The platform must outlive this manager.
    void Setup(AbstractPlatform& platform);

    const std::string& FileName() const { return _fileName; }
    /// Also checks whether that save exists.
    void SetFileName(std::string name);

    virtual void Init() = 0;
    /// Called every frame.
    virtual void Update() {}
    virtual void Stop() = 0;
    virtual void Save(std::string_view text) = 0;
    virtual void Save(std::string_view bytes, std::string fileName) = 0;
    virtual void Load(const LoadCallback& onText) = 0;
    virtual void Load(const LoadCallback& onBytes, std::string fileName) = 0;
    virtual void Delete(std::string_view fileName) = 0;
    virtual void CheckSaveExist(std::string_view fileName) = 0;

private:
    std::string _fileName = "Save";
};

class AbstractAchievementManager {
public:
    virtual ~AbstractAchievementManager() = default;

    /// Both must outlive this manager.
    void Setup(AbstractPlatform& platform, AchievementsDB& achievements, bool enabled);

    /// Throws `PlatformLoginException` while no user is logged in.
    void UnlockAchievement(Achievement& achievement);
    void UnlockAchievement(int index) { UnlockAchievement(Achievements()[index]); }

    virtual void Init() = 0;
    virtual void CheckUnlocked() = 0;
    virtual void Stop() = 0;

protected:
    virtual void Unlock(Achievement& achievement) = 0;
    AchievementsDB& Achievements() const { return *_achievements; }

private:
    AbstractPlatform* _platform = nullptr;
    AchievementsDB* _achievements = nullptr;
};

class PlayerPrefs;

/// Owns one platform's services.
struct PlatformServicesManager {
    /// Null in the desktop and phone builds.
    static inline PlatformServicesManager* Instance = nullptr;

    bool AchivementsEnabled = true;
    static constexpr bool LeaderboardEnabled = false;
    bool AutoInit = false;
    bool PlayerprefSaveEnabled = false;
    Corvask::AchievementsDB AchievementsDB;
    Corvask::VibrationFilesDB VibrationFilesDB;
    std::vector<ServiceServerDef> ServiceServerDefs;
    std::vector<PlatformDef> PlatformDefs;
    std::optional<PlatformDef> CurrentPlatformDef;
    std::unique_ptr<AbstractPlatform> CurrentPlatformScript;
    std::unique_ptr<AbstractAchievementManager> CurrentAchievementManager;
    std::unique_ptr<AbstractSaveManager> CurrentSaveManager;

    /// Connects the services to each other.
    void Setup();
    /// With `AutoInit`, starts the platform, whose events start the other two.
    void Start();
    /// Stops the services once the preferences have been saved.
    void OnApplicationQuit(PlayerPrefs& preferences);
};

/// Unlocks an achievement of the platform's list; does nothing while the layer is dormant.
void UnlockPlatformAchievement(int achievementId);

} // namespace veyrun::Corvask
