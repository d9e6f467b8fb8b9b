#pragma once

#include "core/platform/services/platform_services.h"

#include <optional>

/// The platform services of a machine that has none: one user, and saves in a store of strings.
namespace veyrun::Corvask::Dummy {

class DummyPlatform final : public AbstractPlatform {
public:
    void Init() override;
    void Stop() override;
    bool Logged() const override { return true; }
    void LoginDefaultUser() override;
    void LoginUser() override;
    void LogoutUser(int index) override;
    UserInfos UserByIndex(int index) const override { return {.Index = index, .UserName = "V"}; }
    int UserCount() const override { return 0; }
    int GetDeviceIdForUser(int) const override { return -1; }
    bool IsDeviceConnected(int) const override { return false; }
    void Vibrate(int, int, float, float, bool) override {}
    void StopVibrate(int) override {}
};

/// The engine's preference store, as far as the dummy saves need it.
struct StringStore {
    std::function<std::optional<std::string>(const std::string& key)> Get;
    /// Also flushes the store.
    std::function<void(const std::string& key, const std::string& value)> Set;
    std::function<void(const std::string& key)> Remove;
};

/// Keeps each save under its name; bytes as Base64. It never raises `CurrentUserSaveSaved`.
class DummySaveManager final : public AbstractSaveManager {
public:
    explicit DummySaveManager(StringStore store) : _store(std::move(store)) {}

    void Init() override { _initEventReceived = true; }
    void Update() override;
    void Stop() override {}
    void Save(std::string_view text) override;
    void Save(std::string_view bytes, std::string fileName) override;
    void Load(const LoadCallback& onText) override;
    void Load(const LoadCallback& onBytes, std::string fileName) override;
    void Delete(std::string_view fileName) override;
    void CheckSaveExist(std::string_view fileName) override;

private:
    StringStore _store;
    bool _initEventReceived = false;
    bool _announced = false;
};

class DummyAchievementManager final : public AbstractAchievementManager {
public:
    void Init() override;
    void CheckUnlocked() override;
    void Stop() override {}

protected:
    void Unlock(Achievement& achievement) override;
};

} // namespace veyrun::Corvask::Dummy
