/*
 * Answers questions about the device from one of two constant tables, and reads, replaces and sets
 * aside files in the save folder. SelectBackend turns the pointer through which the device queries
 * read. A write fills a temporary file, may turn the old save into the backup, renames the
 * temporary over the save and flushes the folder, asking BeforeWriteStep ahead of each step. Init
 * makes the folder that all this needs; no other function here does.
 */
#include "core/platform/platform_layer.h"

#include "base/files.h"
#include "base/log.h"
#include "base/paths.h"

#include <fcntl.h>
#include <unistd.h>

namespace veyrun::PlatformLayer {
namespace fs = std::filesystem;
namespace {

struct Answers {
    bool IsMobile;
    bool IsSmallScreen;
    OptionsElement HiddenOptions;
    // Neither table below sets this field or the two after it, so both backends share these
    // defaults.
    GamepadHandling GamepadMode = GamepadHandling::Exclusive;
    bool AlwaysDisplayGamepadPrompts = false;
    int DefaultLanguage = 0;
};

using enum OptionsElement;
constexpr Answers DesktopAnswers{
    .IsMobile = false, .IsSmallScreen = false, .HiddenOptions = Bloom | IK | FXAA | GlobalFog};
constexpr Answers MobileAnswers{.IsMobile = true,
                                .IsSmallScreen = true,
                                .HiddenOptions = TermsTooltipMode | TextSize | Resolution | FullscreenMode | Analytics};

const Answers* answers = &DesktopAnswers;
bool initDone = false;

fs::path SaveFolder() {
    return PersistentDataFolder() / "save";
}

// Extends the file name itself: "a" with ".tmp" gives "a.tmp" in the same folder, so a later
// rename stays within one file system.
fs::path WithSuffix(fs::path path, std::string_view suffix) {
    return path += suffix;
}

bool Allowed(WriteStep step) {
    return !BeforeWriteStep || BeforeWriteStep(step);
}

// An existing target is replaced in one step, so its name never goes missing in between.
bool Rename(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    return !error;
}

bool CopyFile(const fs::path& from, const fs::path& to) {
    const auto bytes = ReadFile(from, MaxSaveFileSize);
    return bytes && WriteFile(to, *bytes);
}

// Looks at the name without following a link, so a link that leads nowhere still counts as taken.
bool Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

// The save is given a second name rather than moved, so that its own is never missing.
bool BackUp(const fs::path& save) {
    const fs::path staged = WithSuffix(save, ".backup.tmp");
    std::error_code error;
    // A staged file left by an interrupted write would make create_hard_link fail, as that never
    // replaces a name.
    fs::remove(staged, error);
    if (!Allowed(WriteStep::LinkBackup)) return false;
    // Both names now share one content. That is sound only because Replace renames a new file over
    // the save: writing into the save in place would change the backup too.
    fs::create_hard_link(save, staged, error);
    // Where no hard link can be made, a copy does the same, up to MaxSaveFileSize.
    if (error && !CopyFile(save, staged)) return false;
    return Allowed(WriteStep::ReplaceBackup) && Rename(staged, WithSuffix(save, ".backup"));
}

// Renames live in the folder, not in the file, so the folder itself is synced to make them outlast
// a power cut.
bool FlushFolder(const fs::path& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) return false;
    const bool flushed = fsync(descriptor) == 0;
    close(descriptor);
    return flushed;
}

} // namespace

void SelectBackend(Backend backend) {
    answers = backend == Backend::Mobile ? &MobileAnswers : &DesktopAnswers;
}

void Init() {
    std::error_code error;
    fs::create_directories(SaveFolder(), error);
    if (error) LogError("Cannot create the save folder {}: {}", SaveFolder().string(), error.message());
    // Set even when the folder could not be made: it tells that Init has run, not that it
    // succeeded.
    initDone = true;
}

bool InitDone() {
    return initDone;
}
bool IsMobile() {
    return answers->IsMobile;
}
bool IsSmallScreen() {
    return answers->IsSmallScreen;
}
GamepadHandling GamepadMode() {
    return answers->GamepadMode;
}
bool AlwaysDisplayGamepadPrompts() {
    return answers->AlwaysDisplayGamepadPrompts;
}
OptionsElement HiddenOptionsElements() {
    return answers->HiddenOptions;
}
int GetDefaultLanguage() {
    return answers->DefaultLanguage;
}

fs::path SaveFileNameToPath(std::string_view fileName) {
    return SaveFolder() / fileName;
}
bool SaveFileExists(std::string_view fileName) {
    return FileExists(SaveFileNameToPath(fileName));
}
std::optional<std::string> ReadSaveFile(std::string_view fileName) {
    return ReadFile(SaveFileNameToPath(fileName), MaxSaveFileSize);
}

std::optional<std::chrono::system_clock::time_point> SaveFileTime(std::string_view fileName) {
    std::error_code error;
    const auto time = fs::last_write_time(SaveFileNameToPath(fileName), error);
    if (error) return std::nullopt;
    // The file clock has an epoch and a tick of its own, so the time is converted and then cast to
    // the system clock's tick.
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(time));
}

namespace {

// For a save "a" with backup: "a.tmp" is written, "a" is linked as "a.backup.tmp", that is renamed
// to "a.backup", and "a.tmp" to "a". Up to the last rename "a" still holds the old content.
bool Replace(std::string_view fileName, std::string_view data, bool backUp) {
    const fs::path save = SaveFileNameToPath(fileName);
    const fs::path temporary = WithSuffix(save, ".tmp");
    const auto replaced = [&] {
        if (!Allowed(WriteStep::WriteTemporary) || !WriteFile(temporary, data)) return false;
        // A first write has no old save, and so nothing to back up.
        if (backUp && FileExists(save) && !BackUp(save)) return false;
        return Allowed(WriteStep::ReplaceSave) && Rename(temporary, save);
    };
    if (!replaced()) {
        // The save and its backup are as they were; only what this write made goes.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        fs::remove(WithSuffix(save, ".backup.tmp"), ignored);
        return false;
    }
    // A false from here differs from the one above: the new content is already in place, but may
    // not outlast a power cut.
    return Allowed(WriteStep::FlushFolder) && FlushFolder(SaveFolder());
}

// Tries "a.unreadable", then "a.unreadable2", "a.unreadable3" and so on, as a rename onto a taken
// name would destroy what was set aside earlier.
fs::path FreeAsideName(const fs::path& file) {
    fs::path aside = WithSuffix(file, ".unreadable");
    for (int number = 2; Exists(aside); ++number)
        aside = WithSuffix(file, fmt::format(".unreadable{}", number));
    return aside;
}

} // namespace

bool WriteSaveFile(std::string_view fileName, std::string_view data) {
    return Replace(fileName, data, true);
}

bool ReplaceSaveFileKeepingBackup(std::string_view fileName, std::string_view data) {
    return Replace(fileName, data, false);
}

void DeleteSaveFile(std::string_view fileName) {
    std::error_code error;
    // Removing a file that is not there sets no error, so that case passes silently.
    fs::remove(SaveFileNameToPath(fileName), error);
    if (error) LogError("Cannot delete {}: {}", fileName, error.message());
}

std::optional<fs::path> SetAsideSaveFile(std::string_view fileName) {
    // Moved rather than copied: a copy would leave the damaged file to become the backup at the next save, and a huge
    // file would be written out again.
    const fs::path file = SaveFileNameToPath(fileName);
    const fs::path aside = FreeAsideName(file);
    if (Allowed(WriteStep::MoveAside) && Rename(file, aside)) return aside;
    return std::nullopt;
}

std::optional<fs::path> CopyAsideSaveFile(std::string_view fileName) {
    const fs::path file = SaveFileNameToPath(fileName);
    const fs::path aside = FreeAsideName(file);
    // Fails for a file above MaxSaveFileSize, which SetAsideSaveFile can still move, since a
    // rename reads nothing.
    if (CopyFile(file, aside)) return aside;
    return std::nullopt;
}

} // namespace veyrun::PlatformLayer
