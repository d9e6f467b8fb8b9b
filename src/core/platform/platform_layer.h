#pragma once

#include "base/flags.h"
#include "core/data/ids.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace veyrun {

enum class GamepadHandling { Exclusive, GamepadOnly, TouchAndGamepad };

/// The rows of the options screen.
enum class OptionsElement {
    None = 0,
    TermsTooltipMode = 1,
    AnimationSpeed = 4,
    Language = 8,
    TextSize = 16,
    Resolution = 32,
    FullscreenMode = 64,
    Analytics = 128,
    Bloom = 256,
    IK = 512,
    FXAA = 1024,
    GlobalFog = 2048,
    BasicTextScale = 4096,
    NumbersScale = 8192,
    All = 16381,
};
VEYRUN_FLAGS(OptionsElement)

/// The one place where the game asks what kind of device it runs on and touches its save folder.
namespace PlatformLayer {

enum class Backend { Desktop, Mobile };

/// The desktop unless another is selected.
void SelectBackend(Backend backend);

/// Makes sure that the save folder exists.
void Init();
bool InitDone();

/// Where a store's own services would hear from the game. Neither backend has any.
inline void Update() {}
inline void Shutdown() {}
inline void UnlockAchievement(AchievementId) {}
inline void DEBUG_ClearAchievements() {}

bool IsMobile();
bool IsSmallScreen();
GamepadHandling GamepadMode();
inline bool GamepadOnly() {
    return GamepadMode() == GamepadHandling::GamepadOnly;
}
bool AlwaysDisplayGamepadPrompts();
OptionsElement HiddenOptionsElements();
int GetDefaultLanguage();

/// Far above any save that the game writes, so that a damaged or hostile file is refused before it is read.
inline constexpr uintmax_t MaxSaveFileSize = 4 << 20;

std::filesystem::path SaveFileNameToPath(std::string_view fileName);
bool SaveFileExists(std::string_view fileName);
/// Nothing for a missing file or one larger than `MaxSaveFileSize`.
std::optional<std::string> ReadSaveFile(std::string_view fileName);
/// When the file was last written.
std::optional<std::chrono::system_clock::time_point> SaveFileTime(std::string_view fileName);

/// Replaces the save, whose previous content becomes its ".backup". Wherever the write fails or the process dies, the
/// name holds either the old content or the new; a write that fails removes what it left beside them.
[[nodiscard]] bool WriteSaveFile(std::string_view fileName, std::string_view data);
/// The same, but the content that it replaces does not become the backup, which stays as it was: for a damaged save
/// that is kept elsewhere.
[[nodiscard]] bool ReplaceSaveFileKeepingBackup(std::string_view fileName, std::string_view data);

/// Leaves the ".backup".
void DeleteSaveFile(std::string_view fileName);

/// Moves a save that cannot be read to a name that no save writes to and that holds nothing yet, and yields that
/// path. Nothing, with the file left in place, if it cannot be moved.
std::optional<std::filesystem::path> SetAsideSaveFile(std::string_view fileName);
/// Copies it there instead, for a save that cannot be moved.
std::optional<std::filesystem::path> CopyAsideSaveFile(std::string_view fileName);

enum class WriteStep { WriteTemporary, LinkBackup, ReplaceBackup, ReplaceSave, FlushFolder, MoveAside };

/// Fault injection: when set, it is asked before each step of a write or of setting a file aside, and false makes that
/// step fail.
inline std::function<bool(WriteStep)> BeforeWriteStep;

} // namespace PlatformLayer
} // namespace veyrun
