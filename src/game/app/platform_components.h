#pragma once

#include "core/platform/services/player_prefs.h"
#include "engine/scene/node.h"

/// The side of the platform services that lives in the scene tree.
namespace veyrun::Corvask {

/// Runs the services that the manager's `CurrentPlatformDef` names. Without one, as in the desktop and phone builds,
/// it removes its node at once and selects nothing.
class PlatformServicesHost final : public engine::Component {
public:
    /// Makes one service and hands it to a manager.
    using ServiceType = void (*)(PlatformServicesManager&);

    PlatformServicesManager Manager;
    /// Present with a save manager.
    std::optional<PlayerPrefs> Preferences;

    explicit PlatformServicesHost(PlatformServicesManager manager = {}) : Manager(std::move(manager)) {}
    /// Saves the preferences and then stops the services.
    ~PlatformServicesHost() override;

    /// Null for a full name that no class of this build has.
    static ServiceType GetTypeByName(std::string_view name);

private:
    void OnCreate() override;
    void Start() override { Manager.Start(); }
    void Update() override;
};

/// Keeps its node across scene changes. Only one node is kept so: a second removes itself.
class NotDevDestroy final : public engine::Component {
public:
    static inline engine::Handle<NotDevDestroy> Instance;

private:
    void OnCreate() override;
};

/// Unlocks one achievement of the platform's list; does nothing while the services are dormant.
class AbstractAchievementUnlocker : public engine::Component {
public:
    const int AchievementID;

    explicit AbstractAchievementUnlocker(int achievementId) : AchievementID(achievementId) {}

protected:
    void Unlock() const { UnlockPlatformAchievement(AchievementID); }
};

class EventCallbackAchievementUnlocker final : public AbstractAchievementUnlocker {
public:
    using AbstractAchievementUnlocker::AbstractAchievementUnlocker;
    using AbstractAchievementUnlocker::Unlock;
};

class OnEnableAchievementUnlocker final : public AbstractAchievementUnlocker {
public:
    using AbstractAchievementUnlocker::AbstractAchievementUnlocker;

private:
    void OnEnable() override { Unlock(); }
};

class TriggerAchievementUnlocker final : public AbstractAchievementUnlocker {
public:
    using AbstractAchievementUnlocker::AbstractAchievementUnlocker;

    /// The engine has no colliders, so whoever moves a thing into the area calls this with the thing's tag.
    void OnTriggerEnter2D(std::string_view tag) const {
        if (tag == "Player") Unlock();
    }
};

} // namespace veyrun::Corvask
