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

struct Slots {
    double LastCheck = 0;
    bool Profile = false;
    RunPtr NormalRun;
    RunPtr TutorialRun;
    RunPtr StartOfChapter;
} slots;

template <class Record>
bool Write(std::string_view fileName, Header header, Record& record) {
    Serializer writer;
    writer.Ref(header.Magic, header.Version, record);
    return PlatformLayer::WriteSaveFile(fileName, Gzip::Compress(writer.Output));
}

void WriteRun(RunPtr& slot, std::string_view fileName) {
    if (!slot || Write(fileName, RunHeader, *slot))
        slot.reset();
    else
        LogError("Save failed");
}

std::string ReadContent(std::string_view fileName) {
    auto content = Gzip::Decompress(PlatformLayer::ReadSaveFile(fileName).value_or(""));
    if (!content) throw DamagedData("The file cannot be read as a gzip stream");
    return std::move(*content);
}

Header ReadHeader(Deserializer& reader, uint32_t expectedMagic) {
    Header header{reader.Read<uint32_t>()};
    if (header.Magic == expectedMagic) reader.Ref(header.Version);
    return header;
}

RunPtr LoadRun(std::string_view fileName) try {
    if (!PlatformLayer::SaveFileExists(fileName)) return nullptr;
    const std::string content = ReadContent(fileName);
    Deserializer reader(content);
    if (ReadHeader(reader, RunHeader.Magic) == RunHeader)
        return std::make_shared<RoguelikeRunState>(reader.Read<RoguelikeRunState>());
    PlatformLayer::DeleteSaveFile(fileName);
    LogError("Failed to load game: Obsolete run file");
    return nullptr;
} catch (const std::exception&) {
    LogError("Failed to load game: Deserialization error. This may happen during development if your old save was from "
             "an older version. Your previous run was cleared");
    return nullptr;
}

std::optional<PlayerProfile> ReadProfile() try {
    const std::string content = ReadContent(ProfileFilename);
    Deserializer reader(content);
    const Header header = ReadHeader(reader, ProfileHeader.Magic);
    if (header == ProfileHeader) return reader.Read<PlayerProfile>();
    if (header == LegacyProfileHeader) return ReadVersion6Profile(reader);
    LogError("Error loading player profile");
    return std::nullopt;
} catch (const std::exception& error) {
    LogError("Player profile load failed: {}", error.what());
    return std::nullopt;
}

void Delete(RunPtr& slot, std::string_view fileName) {
    slot.reset();
    PlatformLayer::DeleteSaveFile(fileName);
}

} // namespace

void SavePlayerProfile() {
    slots.Profile = true;
}

void SaveGame() {
    if (const RunPtr& run = GameState::CurrentRun) (run->IsTutorial() ? slots.TutorialRun : slots.NormalRun) = run;
}

void SaveStartOfChapter(RunPtr run) {
    if (!run->IsTutorial()) slots.StartOfChapter = std::move(run);
}

void Update(double realSeconds) {
    if (realSeconds - slots.LastCheck < CheckInterval) return;
    slots.LastCheck = realSeconds;
    Flush();
}

void Flush() {
    if (!slots.Profile || Write(ProfileFilename, ProfileHeader, PlayerProfile::Real()))
        slots.Profile = false;
    else
        LogError("Profile Save failed");
    WriteRun(slots.NormalRun, RunFilename);
    WriteRun(slots.TutorialRun, TutorialRunFilename);
    WriteRun(slots.StartOfChapter, StartOfChapterFilename);
}

void Reset() {
    slots = {};
}

PlayerProfile LoadPlayerProfile() {
    if (PlatformLayer::SaveFileExists(ProfileFilename)) {
        if (auto profile = ReadProfile()) return std::move(*profile);
        PlatformLayer::SetAsideSaveFile(ProfileFilename);
    }
    return PlayerProfile::CreateDefault();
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
