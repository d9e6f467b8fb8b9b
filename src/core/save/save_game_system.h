#pragma once

#include <memory>
#include <string_view>

namespace veyrun {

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

void SavePlayerProfile();
/// Queues the current run.
void SaveGame();
void SaveStartOfChapter(std::shared_ptr<RoguelikeRunState> run);

/// Called every frame with the real time since start-up.
void Update(double realSeconds);
/// Writes what is queued now, as before quitting. What could not be written stays queued.
void Flush();
/// Forgets what is queued and when the last check was.
void Reset();

/// A default profile when there is none or it cannot be read; an unreadable file is first set aside.
PlayerProfile LoadPlayerProfile();

/// Null when the file is missing or, after an error line, cannot be used.
std::shared_ptr<RoguelikeRunState> LoadGameNormalRun();
std::shared_ptr<RoguelikeRunState> LoadTutorialRun();
std::shared_ptr<RoguelikeRunState> LoadGameChapterStart();

/// Each also drops a queued write that would bring its file back.
void DeleteSavedRun();
void DeleteTutorialRun();
void DeleteStartOfChapter();

} // namespace SaveGameSystem
} // namespace veyrun
