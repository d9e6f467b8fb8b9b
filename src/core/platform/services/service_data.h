/*
 * Plain records for platforms, users, achievements and vibrations, with the lists that hold and
 * search them. `EntryList` supplies access by position and a linear search; the two databases
 * build their look-ups by id or name on it. Look-ups return pointers into the list's vector, which
 * adding or removing entries can invalidate.
 */
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

/// The records by which a store or console build describes its platform.
namespace veyrun::Corvask {

/// The progress of a platform task.
enum class State {
    Unitialized,
    Error,
    Initializing,
    InitializingNetwork,
    InitializingSaveContext,
    WaitingContainer,
    InitializingSaveConteneur,
    GetContext,
    Idle,
    WaitForAddingUser,
    GetBasicInfo,
    GrabAchievements,
    UserDisplayImage,
    ReturnMuteList,
    ReturnAvoidList,
    UserPermissionsCheck,
    LoadSave,
    SaveSave,
    DeleteSave,
    WaitForNextTask,
    SendLeaderboardScore,
    GetLeaderboardScore,
    End
};

enum class GamepadSpeakerOutputType { Speaker, Vibration, Both, Compatible };

// `AbstractPlatform` takes its `UserName` and `UserId` from the record at index 0, the latter from
// `ServiceId`.
struct UserInfos {
    int Index = 0;
    uint64_t ServiceId = 0;
    uint64_t ServiceId2 = 0;
    std::string UserName;
};

// Thrown by `AbstractAchievementManager::UnlockAchievement` when no user is logged in.
struct PlatformLoginException : std::runtime_error {
    using runtime_error::runtime_error;
};

/// Names the classes that serve one platform.
struct PlatformDef {
    std::string Platform;
    // The default makes `GetFullName` derive the namespace from `Platform`; another value is used
    // as it stands.
    std::string NameSpace = "platform";

    std::string GetFullName(std::string_view name) const;
    // This and the next three pass a fixed class suffix to `GetFullName`, so one rule governs the
    // names of all four services.
    std::string PlatformScript() const { return GetFullName("Platform"); }
    std::string PlateformAchievementManager() const { return GetFullName("AchievementManager"); }
    std::string PlateformSaveManager() const { return GetFullName("SaveManager"); }
    std::string PlatformLeaderboardManager() const { return GetFullName("LeaderboardManager"); }
};

struct PlatformDefWithID : PlatformDef {
    uint32_t ID = 0;
};

struct ServiceServerDef {
    std::string Platform;
    std::string ServerName;
    std::string LeaderboardCategorie;
    int AgeRating = 0;
};

/// An achievement as the platform lists it.
struct Achievement {
    std::string Name, Description, Icon;
    std::string SteamID;
    int Ps4Id = 0;
    std::string XboxId;
    // `AbstractAchievementManager` clears this in an enabled `Setup`, and its `UnlockAchievement`
    // skips entries that have it set.
    bool Unlock = false;

    std::string ToString() const;
};

struct VibrationFile {
    std::string VibrationName;
    std::string SwitchVibrationData, PS5VibrationData, PS5AudioData;
    // Empty braces select the first enumerator, `Speaker`.
    GamepadSpeakerOutputType PS5VibrationDataPlayMode{};
    float Duration = 0;
    float PS4LeftMotor = 0, PS4RightMotor = 0;
    float XboxLeftMotor = 0, XboxRightMotor = 0, XboxLeftTriggerMotor = 0, XboxRightTriggerMotor = 0;

    const std::string& ToString() const { return VibrationName; }
};

template <class Entry>
struct EntryList {
    std::vector<Entry> Entries;

    int Count() const { return static_cast<int>(Entries.size()); }
    auto begin() { return Entries.begin(); }
    auto end() { return Entries.end(); }

    // With three entries, 0 to 2 are valid, while -1 and 3 throw. The check precedes the indexing
    // because the vector's own operator does none.
    Entry& operator[](int index) {
        if (index < 0 || index >= Count()) throw std::out_of_range("Index not present in the list");
        return Entries[index];
    }

protected:
    // The member pointer lets one search serve fields of different types. It returns the first
    // match in list order, or null.
    template <class Field, class Value>
    Entry* Find(Field Entry::*field, const Value& value) {
        for (Entry& entry : Entries)
            if (entry.*field == value) return &entry;
        return nullptr;
    }
};

struct AchievementsDB : EntryList<Achievement> {
    // An entry without an id keeps 0, so looking up 0 returns the first of those instead of null.
    Achievement* GetByPs4Id(int id) { return Find(&Achievement::Ps4Id, id); }
    Achievement* GetByXboxId(std::string_view id) { return Find(&Achievement::XboxId, id); }
    Achievement* GetBySteamId(std::string_view id) { return Find(&Achievement::SteamID, id); }
};

struct VibrationFilesDB : EntryList<VibrationFile> {
    /// What the last look-up found.
    VibrationFile* TempVibrationFile = nullptr;

    // A failed look-up also sets `TempVibrationFile` to null, so it does not keep an earlier
    // result.
    VibrationFile* GetByButtonName(std::string_view name) {
        return TempVibrationFile = Find(&VibrationFile::VibrationName, name);
    }
};

} // namespace veyrun::Corvask
