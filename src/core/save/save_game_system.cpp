#include "core/save/save_game_system.h"

#include "base/log.h"
#include "core/platform/platform_layer.h"
#include "core/run/game_state.h"
#include "core/run/run_state.h"
#include "core/save/gzip.h"
#include "core/save/layouts.h"
#include "core/save/player_profile.h"

namespace veyrun::SaveGameSystem {
namespace {

struct Header {
    uint32_t Magic = 0;
    uint16_t Version = 0;

    bool operator==(const Header&) const = default;
};

constexpr Header ProfileHeader{0x464F5250, 7};
constexpr Header LegacyProfileHeader{ProfileHeader.Magic, 6};
constexpr Header RunHeader{0x304E5552, 7};

using RunPtr = std::shared_ptr<RoguelikeRunState>;

struct DamagedSave {
    std::string_view Name;
    /// A copy of it is kept elsewhere.
    bool Copied = false;
};

struct Slots {
    double LastCheck = 0;
    bool Profile = false;
    // A slot for each run: with one, a run queued just before the other became current would lose its write, and a
    // tutorial run ended while queued would be written back after its file was deleted.
    RunPtr NormalRun;
    RunPtr TutorialRun;
    RunPtr StartOfChapter;
    /// Run files to delete once the profile is on disk.
    std::vector<std::string_view> Deletions;

    /// Writes are failing, and the player has been told.
    bool Failing = false;
    std::vector<Notice> Notices;
    /// Of the profile's content as last read or written.
    std::optional<uint64_t> ProfileOnDisk;
    /// Saves that could not be read and could not be moved aside either. Each must never become its own backup.
    std::vector<DamagedSave> DamagedInPlace;
} slots;

template <class Value>
struct FromFile {
    Value Record;
    uint64_t Fingerprint = 0;
};

/// FNV-1a, which needs to tell apart only the few contents that one file has held.
uint64_t Fingerprint(std::string_view content) {
    uint64_t hash = 0xCBF29CE484222325;
    for (const char byte : content)
        hash = (hash ^ uint8_t(byte)) * 0x100000001B3;
    return hash;
}

/// Nothing when the writer reports an error: then no file is written and the one on disk stays as it was.
template <class Record>
std::optional<std::string> Encode(Header header, Record& record) {
    Serializer writer;
    writer.Ref(header.Magic, header.Version, record);
    if (writer.HasError) return std::nullopt;
    return std::move(writer.Output);
}

/// Keeps a damaged save where no save overwrites it: moved, or else copied, since under its own name the next write
/// would make it the backup. Nothing when neither works; then it is kept later, before it is written over.
std::optional<std::filesystem::path> KeepDamaged(std::string_view fileName) {
    if (auto moved = PlatformLayer::SetAsideSaveFile(fileName)) return moved;
    auto copied = PlatformLayer::CopyAsideSaveFile(fileName);
    slots.DamagedInPlace.push_back({fileName, copied.has_value()});
    return copied;
}

/// Bytes for a save that may still hold a damaged file under its name: that one is replaced only once a copy of it is
/// kept, and is not made the backup.
bool WriteSave(std::string_view fileName, std::string_view bytes) {
    const auto damaged = std::ranges::find(slots.DamagedInPlace, fileName, &DamagedSave::Name);
    if (damaged == slots.DamagedInPlace.end()) return PlatformLayer::WriteSaveFile(fileName, bytes);
    if (!damaged->Copied && PlatformLayer::SaveFileExists(fileName))
        damaged->Copied = PlatformLayer::CopyAsideSaveFile(fileName).has_value();
    if (!damaged->Copied || !PlatformLayer::ReplaceSaveFileKeepingBackup(fileName, bytes)) return false;
    slots.DamagedInPlace.erase(damaged);
    return true;
}

bool WriteContent(std::string_view fileName, const std::string& content) {
    return WriteSave(fileName, Gzip::Compress(content));
}

bool WriteProfile(bool onlyIfChanged) {
    const std::optional<std::string> content = Encode(ProfileHeader, PlayerProfile::Real());
    if (!content) return false;
    const uint64_t fingerprint = Fingerprint(*content);
    if (onlyIfChanged && slots.ProfileOnDisk == fingerprint) return true;
    if (!WriteContent(ProfileFilename, *content)) return false;
    slots.ProfileOnDisk = fingerprint;
    return true;
}

bool WriteRun(RunPtr& slot, std::string_view fileName) {
    if (!slot) return true;
    const std::optional<std::string> content = Encode(RunHeader, *slot);
    if (!content || !WriteContent(fileName, *content)) return false;
    slot.reset();
    return true;
}

/// The player hears of it once, and so does the log, however many checks fail after it.
bool Failed(std::string_view line) {
    if (!std::exchange(slots.Failing, true)) {
        LogError("{}", line);
        slots.Notices.push_back({Notice::Kind::WritesFailing});
    }
    return false;
}

void Succeeded() {
    if (!std::exchange(slots.Failing, false)) return;
    LogInfo("Saves are written again");
    slots.Notices.push_back({Notice::Kind::WritesRecovered});
}

bool RunsDue() {
    return slots.NormalRun || slots.TutorialRun || slots.StartOfChapter || !slots.Deletions.empty();
}

void CancelDeletion(std::string_view fileName) {
    std::erase(slots.Deletions, fileName);
}

/// A damaged file of which no copy could be kept stays where it is, as the player was told, rather than going for good.
void DeleteRunFile(std::string_view fileName) {
    const auto damaged = std::ranges::find(slots.DamagedInPlace, fileName, &DamagedSave::Name);
    if (damaged != slots.DamagedInPlace.end()) {
        if (!damaged->Copied && PlatformLayer::SaveFileExists(fileName))
            damaged->Copied = PlatformLayer::CopyAsideSaveFile(fileName).has_value();
        if (!damaged->Copied)
            return LogError("{} cannot be read, moved or copied, so it is left in place at {}", fileName,
                            PlatformLayer::SaveFileNameToPath(fileName).string());
        slots.DamagedInPlace.erase(damaged);
    }
    PlatformLayer::DeleteSaveFile(fileName);
}

std::string ReadContent(std::string_view fileName) {
    const auto file = PlatformLayer::ReadSaveFile(fileName);
    if (!file) throw DamagedData("The file cannot be read, or is larger than any save");
    auto content = Gzip::Decompress(*file);
    if (!content) throw DamagedData("The file cannot be read as a gzip stream");
    return std::move(*content);
}

struct ObsoleteRun : DamagedData {
    ObsoleteRun() : DamagedData("Obsolete run file") {}
};

std::optional<FromFile<RunPtr>> ReadRun(std::string_view fileName) try {
    const std::string content = ReadContent(fileName);
    Deserializer reader(content);
    if (uint16_t version = 0; !CheckHeader(reader, RunHeader.Magic, RunHeader.Version, version)) throw ObsoleteRun();
    auto run = std::make_shared<RoguelikeRunState>(reader.Read<RoguelikeRunState>());
    if (reader.HasError) throw DamagedData("A string id of the run is unknown");
    if (!reader.AtEnd()) throw DamagedData("Data follows the run");
    return FromFile<RunPtr>{std::move(run), Fingerprint(content)};
} catch (const ObsoleteRun& error) {
    LogError("Failed to load game: {}", error.what());
    return std::nullopt;
} catch (const std::exception&) {
    LogError("Failed to load game: Deserialization error. This may happen during development if your old save was from "
             "an older version. Your previous run was cleared");
    return std::nullopt;
}

std::optional<FromFile<PlayerProfile>> ReadProfile(std::string_view fileName) try {
    const std::string content = ReadContent(fileName);
    Deserializer reader(content);
    uint16_t version = 0;
    if (CheckHeader(reader, ProfileHeader.Magic, ProfileHeader.Version, version))
        return FromFile<PlayerProfile>{ReadProfileRecord(content.substr(6)), Fingerprint(content)};
    if (version == LegacyProfileHeader.Version) {
        PlayerProfile profile = ReadVersion6Profile(reader);
        if (!reader.AtEnd()) throw RefusedData("Data follows the profile");
        return FromFile<PlayerProfile>{std::move(profile), Fingerprint(content)};
    }
    LogError("Error loading player profile");
    return std::nullopt;
} catch (const RefusedData&) {
    LogError("Error loading player profile");
    return std::nullopt;
} catch (const std::exception& error) {
    LogError("Player profile load failed: {}", error.what());
    return std::nullopt;
}

/// After the save `fileName` could not be read: its backup takes its place if it reads, and the damaged file is moved
/// where no save will overwrite it. Either way the player is told.
template <class Value, class Read>
std::optional<FromFile<Value>> Recover(std::string_view fileName, Read read) {
    const std::string backup = std::string(fileName) + ".backup";
    auto restored = PlatformLayer::SaveFileExists(backup) ? read(backup) : std::nullopt;
    const auto kept = KeepDamaged(fileName);
    const auto bytes = PlatformLayer::ReadSaveFile(backup);
    if (restored && bytes && WriteSave(fileName, *bytes)) {
        LogInfo("{} could not be read and was restored from its backup", fileName);
    } else if (restored) {
        LogError("{} could not be read; its backup is used, but could not be put in its place", fileName);
    } else {
        LogError("{} could not be read, nor its backup; it is kept at {}", fileName,
                 kept.value_or(PlatformLayer::SaveFileNameToPath(fileName)).string());
    }
    if (restored)
        slots.Notices.push_back({Notice::Kind::Restored, std::string(fileName),
                                 PlatformLayer::SaveFileTime(backup).value_or(std::chrono::system_clock::now())});
    else
        slots.Notices.push_back({Notice::Kind::Lost,
                                 std::string(fileName),
                                 {},
                                 kept.value_or(PlatformLayer::SaveFileNameToPath(fileName))});
    return restored;
}

RunPtr LoadRun(std::string_view fileName) {
    if (!PlatformLayer::SaveFileExists(fileName)) return nullptr;
    auto read = ReadRun(fileName);
    if (!read) read = Recover<RunPtr>(fileName, ReadRun);
    if (!read) return nullptr;
    return std::move(read->Record);
}

void Delete(RunPtr& slot, std::string_view fileName) {
    slot.reset();
    CancelDeletion(fileName);
    // The profile may just have taken this run's counters.
    if (!WriteProfile(!slots.Profile)) {
        Failed("Profile Save failed");
        slots.Deletions.push_back(fileName);
        return;
    }
    slots.Profile = false;
    DeleteRunFile(fileName);
}

} // namespace

bool CheckHeader(Deserializer& reader, uint32_t expectedMagic, uint16_t expectedVersion, uint16_t& actualVersion) {
    actualVersion = 0;
    if (reader.Read<uint32_t>() != expectedMagic) return false;
    reader.Ref(actualVersion);
    return actualVersion == expectedVersion;
}

std::vector<Notice> TakeNotices() {
    return std::exchange(slots.Notices, {});
}

void SavePlayerProfile() {
    slots.Profile = true;
}

void SaveGame() {
    const RunPtr& run = GameState::CurrentRun;
    if (!run) return;
    (run->IsTutorial() ? slots.TutorialRun : slots.NormalRun) = run;
    CancelDeletion(run->IsTutorial() ? TutorialRunFilename : RunFilename);
}

void SaveStartOfChapter(RunPtr run) {
    if (run->IsTutorial()) return;
    slots.StartOfChapter = std::move(run);
    CancelDeletion(StartOfChapterFilename);
}

void Update(double realSeconds) {
    if (realSeconds - slots.LastCheck < CheckInterval) return;
    slots.LastCheck = realSeconds;
    Flush();
}

bool Flush() {
    // The profile goes first, and the runs wait for it: what a run has handed over to the profile must never be on
    // disk only as gone from the run.
    if ((slots.Profile || RunsDue()) && !WriteProfile(!slots.Profile)) return Failed("Profile Save failed");
    slots.Profile = false;
    for (const std::string_view fileName : std::exchange(slots.Deletions, {}))
        DeleteRunFile(fileName);
    bool written = WriteRun(slots.NormalRun, RunFilename);
    written = WriteRun(slots.TutorialRun, TutorialRunFilename) && written;
    written = WriteRun(slots.StartOfChapter, StartOfChapterFilename) && written;
    if (!written) return Failed("Save failed");
    Succeeded();
    return true;
}

bool HasUnwritten() {
    return slots.Profile || RunsDue();
}

void Reset() {
    slots = {};
}

PlayerProfile LoadPlayerProfile() {
    if (!PlatformLayer::SaveFileExists(ProfileFilename)) return PlayerProfile::CreateDefault();
    auto read = ReadProfile(ProfileFilename);
    if (!read) read = Recover<PlayerProfile>(ProfileFilename, ReadProfile);
    if (!read) return PlayerProfile::CreateDefault();
    slots.ProfileOnDisk = read->Fingerprint;
    return std::move(read->Record);
}

RunPtr LoadGameNormalRun() {
    return LoadRun(RunFilename);
}
RunPtr LoadTutorialRun() {
    return LoadRun(TutorialRunFilename);
}
RunPtr LoadGameChapterStart() {
    return LoadRun(StartOfChapterFilename);
}

void DeleteSavedRun() {
    Delete(slots.NormalRun, RunFilename);
}
void DeleteTutorialRun() {
    Delete(slots.TutorialRun, TutorialRunFilename);
}
void DeleteStartOfChapter() {
    Delete(slots.StartOfChapter, StartOfChapterFilename);
}

} // namespace veyrun::SaveGameSystem
