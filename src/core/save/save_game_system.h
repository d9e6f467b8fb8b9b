#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

class Deserializer;
struct PlayerProfile;
struct RoguelikeRunState;

/// The four save files. Nobody writes one directly: a request puts the live object into a slot, and `Update` writes
/// what the slots hold, as it then is, at most once a second.
namespace SaveGameSystem {

inline constexpr std::string_view ProfileFilename = "profile.sav";
inline constexpr std::string_view RunFilename = "current_run.sav";
inline constexpr std::string_view TutorialRunFilename = "tutorial_run.sav";
inline constexpr std::string_view StartOfChapterFilename = "chapter_start.sav";
inline constexpr double CheckInterval = 1.0;

/// What the player is to be told about the saves, once each.
struct Notice {
    enum class Kind {
        /// A damaged save was replaced by its backup, from `Time`.
        Restored,
        /// A damaged save had no readable backup: a new profile, or no run. The damaged file is at `Kept`.
        Lost,
        /// Writes have begun to fail; what is unwritten stays queued.
        WritesFailing,
        /// Every queued write has reached the disk again.
        WritesRecovered,
    };
    Kind What;
    /// The save that it is about, for the first two.
    std::string File;
    std::chrono::system_clock::time_point Time{};
    std::filesystem::path Kept;
};

/// The notices since the last call, oldest first.
std::vector<Notice> TakeNotices();

void SavePlayerProfile();
/// Queues the current run.
void SaveGame();
void SaveStartOfChapter(std::shared_ptr<RoguelikeRunState> run);

/// Called every frame with the real time since start-up.
void Update(double realSeconds);
/// Writes what is queued now, as before quitting. What could not be written stays queued; true when nothing is.
bool Flush();
/// Something queued has not reached the disk.
bool HasUnwritten();
/// Forgets what is queued and when the last check was.
void Reset();

/// A default profile when there is none. A file that cannot be read is moved aside, and its backup, if that reads,
/// takes its place.
PlayerProfile LoadPlayerProfile();

/// Null when the file is missing or, after an error line, neither it nor its backup can be used. A damaged file is
/// moved aside, and a backup that reads takes its place.
std::shared_ptr<RoguelikeRunState> LoadGameNormalRun();
std::shared_ptr<RoguelikeRunState> LoadTutorialRun();
std::shared_ptr<RoguelikeRunState> LoadGameChapterStart();

/// Each also drops a queued write that would bring its file back. A run's file goes only once the profile, which may
/// just have taken the run's counters, is on disk; until then the deletion waits with the other writes.
void DeleteSavedRun();
void DeleteTutorialRun();
void DeleteStartOfChapter();

/// Reads a file's header: true when both its magic and its version are as expected. `actualVersion` is the version
/// read, or 0 when the magic differs. Throws at the end of the data.
bool CheckHeader(Deserializer& reader, std::uint32_t expectedMagic, std::uint16_t expectedVersion,
                 std::uint16_t& actualVersion);

} // namespace SaveGameSystem
} // namespace veyrun
