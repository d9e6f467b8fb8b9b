/*
 * Binds the platform services to the scene tree. The host turns the class names in its manager's
 * platform definition into factory calls, sets the manager up, publishes it as the global instance
 * and then updates the save manager each frame. The dummy save manager is given a store that reads
 * and writes the engine's preferences.
 */
#include "game/app/platform_components.h"

#include "core/import/word_table.h"
#include "core/platform/services/dummy_services.h"
#include "engine/engine.h"

namespace veyrun::Corvask {
namespace {

// The lambdas hold a reference to the preferences, not a copy, so that object must outlive the
// store.
Dummy::StringStore StoreOver(engine::Preferences& preferences) {
    return {
        .Get =
            [&](const std::string& key) {
                // Has keeps a missing key, which gives nullopt, apart from a key that holds an
                // empty string.
                return preferences.Has(key) ? std::optional(preferences.GetString(key)) : std::nullopt;
            },
        .Set = [&](const std::string& key, const std::string& value) { preferences.SetString(key, value); },
        .Remove = [&](const std::string& key) { preferences.Remove(key); },
    };
}

void MakeDummyPlatform(PlatformServicesManager& manager) {
    manager.CurrentPlatformScript = std::make_unique<Dummy::DummyPlatform>();
}

void MakeDummyAchievementManager(PlatformServicesManager& manager) {
    manager.CurrentAchievementManager = std::make_unique<Dummy::DummyAchievementManager>();
}

void MakeDummySaveManager(PlatformServicesManager& manager) {
    manager.CurrentSaveManager =
        std::make_unique<Dummy::DummySaveManager>(StoreOver(engine::Engine::Get().Preferences));
}

constexpr Word<PlatformServicesHost::ServiceType> ServiceTypes[] = {
    {"Corvask.Dummy.DummyPlatform", MakeDummyPlatform},
    {"Corvask.Dummy.DummyAchievementManager", MakeDummyAchievementManager},
    {"Corvask.Dummy.DummySaveManager", MakeDummySaveManager},
};

} // namespace

PlatformServicesHost::~PlatformServicesHost() {
    if (Preferences) Manager.OnApplicationQuit(*Preferences);
    // A host that removed itself without publishing its manager must leave another host's pointer
    // in place.
    if (PlatformServicesManager::Instance == &Manager) PlatformServicesManager::Instance = nullptr;
}

PlatformServicesHost::ServiceType PlatformServicesHost::GetTypeByName(std::string_view name) {
    return FindWord(ServiceTypes, name).value_or(nullptr);
}

void PlatformServicesHost::OnCreate() {
    const auto& platform = Manager.CurrentPlatformDef;
    if (!platform) return Owner().Destroy();

    // A name that ServiceTypes lacks yields null and is passed over, so that service stays as it
    // was.
    for (const std::string& name :
         {platform->PlatformScript(), platform->PlateformAchievementManager(), platform->PlateformSaveManager()})
        if (const ServiceType make = GetTypeByName(name)) make(Manager);
    // Must follow the loop, which may have made the save manager.
    if (Manager.CurrentSaveManager) Preferences.emplace(*Manager.CurrentSaveManager);
    Manager.Setup();
    PlatformServicesManager::Instance = &Manager;
}

void PlatformServicesHost::Update() {
    if (Manager.CurrentSaveManager) Manager.CurrentSaveManager->Update();
}

void NotDevDestroy::OnCreate() {
    if (Instance) return Owner().Destroy();
    Instance = this;
    // Under the root the node is outside the scene's own node, and so is not destroyed with it.
    Owner().SetParent(engine::Engine::Get().Root());
}

} // namespace veyrun::Corvask
