/*
 * Pins down the save files byte by byte and what happens when they are cut, damaged, outdated or
 * only half written. Fixture helpers spell out a file's content, Put compresses it into the save
 * folder, a restart or a Load function reads it, and Get returns what was written back. Write
 * failures and kills are staged through the global hook PlatformLayer::BeforeWriteStep, which is
 * asked before each step of a write and must be set back to null afterwards. Many loops empty the
 * whole save folder first, since a leftover backup or set-aside file would change the outcome.
 */
#include "base/files.h"
#include "core/platform/platform_layer.h"
#include "core/run/game_state.h"
#include "core/run/rules/run_flow.h"
#include "core/run/run_init.h"
#include "core/save/gzip.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"
#include "core/save/serializer.h"
#include "support/base/log_capture.h"
#include "support/core/scoped_progress.h"
#include "support/core/shipped_battle.h"
#include "support/core/test_run.h"

#include <gmock/gmock.h>

#include <cstring>
#include <fstream>
#include <tuple>

namespace veyrun {
namespace {

using namespace SaveGameSystem;
using namespace std::string_literals;
using namespace std::string_view_literals;
using PlatformLayer::SaveFileNameToPath;
using PlatformLayer::WriteStep;

/// File content written out by hand: ints and floats take four bytes, bools one, and strings stand as they are.
template <class... Values>
std::string Bytes(const Values&... values) {
    // The C++ type of an argument decides its width, so 0, 0.0f and false are not interchangeable.
    // A plain literal ends at its first zero byte, which is why content with zeros inside carries
    // the s suffix. The fold needs at least one value.
    const auto encode = []<class T>(const T& value) {
        if constexpr (std::is_arithmetic_v<T>)
            return std::string(reinterpret_cast<const char*>(&value), sizeof value);
        else
            return std::string(value);
    };
    return (encode(values) + ...);
}

std::string Zeros(int ints) {
    return std::string(4 * ints, '\0');
}
// Writes the length as one byte, which holds for texts of up to 127 characters; longer ones need a
// second length byte.
std::string Text(const std::string& text) {
    return char(text.size()) + text;
}

struct SaveTest : RunTest {
    // Runs before each test body, so that a test does not start with the save system's state from
    // the one before.
    SaveTest() { Reset(); }

    /// Without flushing to disk, which thousands of files would wait for.
    static void Put(std::string_view file, const std::string& content) {
        // Removing the name first makes a new file instead of writing into the old one, so a
        // backup that is a hard link to the old content keeps it.
        std::filesystem::remove(SaveFileNameToPath(file));
        // The empty name gives the save folder itself, which many tests delete.
        std::filesystem::create_directories(SaveFileNameToPath(""));
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(std::ofstream(SaveFileNameToPath(file), std::ios::binary) << Gzip::Compress(content));
    }
    // A missing file and one that does not decompress both come back as an empty string, so a
    // comparison fails instead of crashing.
    static std::string Get(std::string_view file) {
        return Gzip::Decompress(PlatformLayer::ReadSaveFile(file).value_or("")).value_or("");
    }

    /// As earlier builds wrote it on every platform, and a phone still does.
    std::string ProfileBytes(bool phoneSettings = true) const {
        // The language is the second int here. It lies at offset 11 of the file: 6 bytes of
        // header, 1 for the bool and 4 for the first int.
        const std::string settings = Bytes(false, 2, 3, 0, true, 1, true, false, true, false) +
                                     (phoneSettings ? Bytes(true, 1, 3) : std::string());
        // Four bytes of magic and a two-byte version, low byte first, which puts the version's low
        // byte at index 4.
        return Bytes(
            "PROF\7\0"s, settings, 10.0f, 20.0f, 30.0f, Zeros(3), 5, 3, true, Zeros(2), 0, 0, /* guides */ 1, 0,
            /* discovered */ 1, 0x80000, 512, 0, true, 1, 4, 1, /* victories */ 1, 7, /* counters */ 5, 0, 9, 8, 0, 6,
            /* achievements */ 2, 3, 1, 7, 2, 3, 1, 1, /* victories */ 1, 2, Zeros(2));
    }

    // The part of a run file that must be complete for the run to load. Card, trinket and hero ids
    // come from the test database, so the bytes follow it when it changes.
    std::string RunBytesBeforeTail() const {
        const int soldier = CardId(Db.Soldier).GetId();
        const std::string plainSlots = Bytes(false, Zeros(9));
        const std::string slots =
            Bytes(true, Db.Wisp.Idx, 1, 0, /* health */ 2, /* attack */ 1, -1, 1, 1, 1, 3, Zeros(3));
        // Nodes are stored by column, not by node, and each column starts with its own count of 2.
        // A file can therefore hold columns of unequal length, which loading has to refuse.
        const std::string nodes = Bytes(2, 0.5f, 0.0f, 0.0f, -1.0f, 2, 8, 4, 2, 0, 0, 2, 0, 1, 2, 11, 12);
        const std::string chapter =
            Bytes(nodes, 1, 3, 1, 0, /* completed */ 1, 0, /* events */ 1, 1, /* edges */ 1, 0, 1, 0, 2);
        const std::string map = Bytes(3, 21, 22, 23, 24, 0, 1, chapter, true, true, 1, false, Zeros(4));
        const std::string reward = Bytes(1, soldier, 1, plainSlots, 0, 1, Db.Charm.Idx, 0, 1, 4);
        const std::string spentGuide = Bytes(false, Zeros(5), 3, Zeros(3));
        const std::string inventory = Bytes(1, 1, soldier, 1, slots, 0, 40, true, Db.Archer.Idx, spentGuide, 0,
                                            Db.Hero.Idx, plainSlots, 0, 0, false, 0, 1, true, 0, 4, 12);
        const std::string difficulty = Bytes(1, 2, false, Zeros(2));
        return Bytes("RUN0\7\0"s, map, 2, 1, soldier, 1, 0, 1, 4096, 1, reward, inventory, difficulty, true, true, 0,
                     99, false, false, true, 6, 0, 2, 0, 0, 77, 0, /* counters */ 5, Zeros(5), /* log */ 1, 5, 0, 0,
                     difficulty, 0);
    }

    // Appends the tail, which a run can lose and still load. The request ends in different
    // numbers, so that a check on one field, such as Fatigue being 5, would notice if a neighbour
    // had been read instead.
    std::string RunBytes() const {
        const std::string request = Bytes(true, 32, true, 1, CardId(Db.Soldier).GetId(), 2, 0, 1, 2, 3, 4, 5);
        return Bytes(RunBytesBeforeTail(), false, request, 16, "0123456789abcdef"s, 5, /* batches */ 1, 1, 33, 7,
                     Zeros(5), 0, 88, 32);
    }
};

TEST_F(SaveTest, HandWrittenFilesLoadAndSaveToTheSameBytes) {
    Put(ProfileFilename, ProfileBytes());
    Put(RunFilename, RunBytes());
    Progress.Restart();
    // The restart loads the file as NormalRun. It is made the current run here for the checks and
    // for SaveGame.
    GameState::CurrentRun = GameState::NormalRun;
    ASSERT_TRUE(GameState::CurrentRun);
    const PlayerProfile& profile = PlayerProfile::Current();
    EXPECT_EQ(profile.Settings.NumbersScale, 3);
    EXPECT_EQ(profile.SoundSettings.MusicVolume, 20);
    EXPECT_TRUE(profile.VuzoUnlocked && profile.IsUnlocked(Db.Dummy));
    EXPECT_EQ(Inventory().Upgrades[0].HealthMod, 2);
    EXPECT_EQ(Inventory().LumiSpentOnUpgrades, 12);
    EXPECT_TRUE(Inventory().CommanderExhausted && Inventory().HasFlag(PlayerFlags::CannotGetFatigue));
    EXPECT_EQ(Run().SelectRequest->Fatigue, 5);

    SaveGame();
    SavePlayerProfile();
    Flush();
    // This platform reads the nine bytes of phone settings, a bool and two ints, but does not
    // write them back.
    EXPECT_EQ(Get(ProfileFilename), ProfileBytes(false));
    EXPECT_EQ(Get(RunFilename), RunBytes());
    // Lets the gzip tool judge the file as well, since our own reader would accept a mistake that
    // our own writer also makes.
    EXPECT_EQ(std::system(("gzip -t < '" + SaveFileNameToPath(RunFilename).string() + "'").c_str()), 0);

    // Only a phone keeps the text scales and the guard against lowered graphics.
    Progress.Restart();
    EXPECT_EQ(PlayerProfile::Current().Settings.NumbersScale, PlayerProfile::SettingsStruct().NumbersScale);
    PlatformLayer::SelectBackend(PlatformLayer::Backend::Mobile);
    Put(ProfileFilename, ProfileBytes());
    Progress.Restart();
    SavePlayerProfile();
    Flush();
    EXPECT_EQ(Get(ProfileFilename), ProfileBytes());
}

TEST_F(SaveTest, AProfileInALanguageThatThisBuildLacksLoadsInTheFirst) {
    for (const int language : {-1, 99}) {
        std::string bytes = ProfileBytes();
        // Overwrites the language in place. The music volume comes later in the file, so its
        // correct value shows that reading went on after the bad language.
        std::memcpy(bytes.data() + 11, &language, sizeof language);
        Put(ProfileFilename, bytes);
        const PlayerProfile profile = LoadPlayerProfile();
        EXPECT_EQ(profile.Settings.Language, 0);
        EXPECT_EQ(profile.SoundSettings.MusicVolume, 20);
    }
}

TEST_F(SaveTest, ACutRunLoadsOnlyWhenTheCutIsInItsTail) {
    const std::string whole = RunBytes();
    for (size_t length = 0; length < whole.size(); ++length) {
        const LogCapture log;
        Put(RunFilename, whole.substr(0, length));
        // A file cut exactly where the tail begins still loads. One byte less and it is refused,
        // logged and moved away from its name.
        const bool inTail = length >= RunBytesBeforeTail().size();
        ASSERT_EQ(LoadGameNormalRun() != nullptr, inTail) << length;
        ASSERT_EQ(log.Contains("Failed to load game: Deserialization error."), !inTail);
        ASSERT_EQ(PlatformLayer::SaveFileExists(RunFilename), inTail);
    }
}

TEST_F(SaveTest, ACutProfileOrACutFileIsRefused) {
    const std::string profile = ProfileBytes(), file = Gzip::Compress(RunBytes());
    for (size_t length = 0; length < profile.size(); ++length) {
        const LogCapture log;
        // Without this, a round could find files left by the one before and load something other
        // than its own cut profile.
        std::filesystem::remove_all(SaveFileNameToPath(""));
        Put(ProfileFilename, profile.substr(0, length));
        // A complete file holds level 1, so 0 means that the default profile was returned. Unlike
        // a run, a profile has no tail that may be missing.
        ASSERT_EQ(LoadPlayerProfile().CurrentLevel, 0) << length;
        ASSERT_TRUE(log.Contains("Player profile load failed: ") || log.Contains("Error loading player profile"));
    }
    // The same for the compressed form: no proper prefix of it may decompress, not even one that
    // lacks only the last byte.
    for (size_t length = 0; length < file.size(); ++length)
        ASSERT_FALSE(Gzip::Decompress(file.substr(0, length))) << length;
}

TEST_F(SaveTest, AProfileOfAnotherFormatIsToldApartFromOneThatBreaksWhileRead) {
    const std::string good = ProfileBytes();
    std::string wrongMagic = good, version5 = good, version8 = good;
    // Index 4 is the low byte of the version. The values lie on either side of the two that load,
    // 6 by conversion and 7 directly.
    wrongMagic[0] = 'Q', version5[4] = 5, version8[4] = 8;
    const std::pair<std::string, const char*> cases[] = {
        {wrongMagic, "Error loading player profile"},         {version5, "Error loading player profile"},
        {version8, "Error loading player profile"},           {good + "x", "Error loading player profile"},
        {good.substr(0, 40), "Player profile load failed: "},
    };
    for (const auto& [bytes, line] : cases) {
        const LogCapture log;
        std::filesystem::remove_all(SaveFileNameToPath(""));
        Put(ProfileFilename, bytes);
        EXPECT_EQ(LoadPlayerProfile().CurrentLevel, 0) << line;
        // The file is then set aside, which is told after the reason.
        EXPECT_THAT(log.Errors(),
                    testing::ElementsAre(testing::StartsWith(line), testing::HasSubstr("could not be read")));
    }
}

TEST_F(SaveTest, ARunThatReachesOutsideItsTablesIsRefusedAndSetAside) {
    using Damage = void (*)(RoguelikeRunState&);
    // Each case breaks one rule that loading has to enforce: ids exist in their tables, parallel
    // lists have equal lengths, and indices stay in range. With five cards, for example, an
    // ExhaustedStart of 6 points past the end, and ChapterCount() is one past the last chapter
    // index.
    const Damage cases[] = {
        [](auto& run) { run.Inventory.AvailableCards[0] = PawnCardId(999); },
        [](auto& run) { run.Inventory.Upgrades.pop_back(); },
        [](auto& run) { run.Inventory.ExhaustedStart = 6; },
        [](auto& run) { run.Map.CurrentNodeIdx = 999; },
        [](auto& run) { run.Map.CurrentChapter.Nodes.RngSeed.pop_back(); },
        [](auto& run) { run.Map.CurrentChapter.Edges[0].To = -1; },
        [](auto& run) { run.LevelHistory.emplace_back(4095); },
        [](auto& run) {
            run.CommandBatches.push_back({{{RoguelikeCommand::Kind::AddEnhancement, {999}}}});
        },
        [](auto& run) { run.Map.CurrentChapterIdx = 2, run.PendingWorldSelect = true; },
        // A boss's rewards are drawn from its chapter's seed.
        [](auto& run) { run.Map.ChapterSeeds.pop_back(); },
        [](auto& run) { run.Map.CurrentChapterIdx = run.Map.ChapterCount(); },
        [](auto& run) { run.Map.CurrentChapter.Nodes.Type[1] = MapNodeType::FinalBoss; },
        // A battle prepared on a node that holds none.
        [](auto& run) {
            // The move comes first, while the node still holds a battle; changing the type
            // afterwards leaves that battle on a node that has none.
            run.MoveToNode(0);
            run.Map.CurrentChapter.Nodes.Type[0] = MapNodeType::TutorialEnd;
        },
    };
    for (const Damage& damage : cases) {
        const LogCapture log;
        Start({});
        damage(Run());
        // Saving does not check the run, so the damage reaches the file and it is up to loading to
        // find it.
        SaveGame();
        Flush();
        // A readable backup would be loaded in place of the damaged file and hide the refusal.
        PlatformLayer::DeleteSaveFile("current_run.sav.backup");
        // The reference points into the array, so the difference is the index of the failing case.
        EXPECT_FALSE(LoadGameNormalRun()) << &damage - cases;
        EXPECT_TRUE(log.Contains("Deserialization error.") && !PlatformLayer::SaveFileExists(RunFilename));
        EXPECT_TRUE(PlatformLayer::SaveFileExists("current_run.sav.unreadable"));
        // Frees the name for the next case, whose file would otherwise be set aside under a
        // numbered one.
        std::filesystem::remove(SaveFileNameToPath("current_run.sav.unreadable"));
    }
}

TEST_F(SaveTest, WhatCanBeMendedLoads) {
    const LogCapture log;
    // An unknown id among the discovered items is dropped and the rest kept, whereas an unknown
    // card in the deck makes the whole run unreadable.
    PlayerProfile::Current().DiscoveredItems = {SkillId(999), Db.Dummy};
    // A chapter index of -1 is taken as a run that has yet to choose its world.
    Run().Map.CurrentChapterIdx = -1;
    SavePlayerProfile();
    SaveGame();
    Flush();
    Progress.Restart();
    EXPECT_THAT(PlayerProfile::Current().DiscoveredItems, testing::ElementsAre(ItemId(Db.Dummy)));
    EXPECT_TRUE(GameState::NormalRun->PendingWorldSelect);
}

TEST_F(SaveTest, AnyChangedByteLoadsOrIsRefused) {
    for (const auto& [file, whole] : {std::pair(RunFilename, RunBytes()), std::pair(ProfileFilename, ProfileBytes())}) {
        for (size_t at = 0; at < whole.size(); ++at) {
            // The masks flip the lowest bit, all bits but the highest, and the highest. A byte of
            // 7 becomes 6, 0x78 and 0x87, so counts and indices turn slightly wrong, large or
            // negative.
            for (const char flip : {'\x01', '\x7F', '\x80'}) {
                const LogCapture log;
                std::string damaged = whole;
                // The change is made before compression, so the gzip checksum fits the damaged
                // content and the deserializer has to cope with it.
                damaged[at] ^= flip;
                std::filesystem::remove_all(SaveFileNameToPath(""));
                Put(file, damaged);
                Progress.Restart();
                if (file != RunFilename) continue;
                // Exactly one of the two must hold: either there is a run, or the log says why
                // not.
                ASSERT_NE(GameState::NormalRun != nullptr, log.Contains("Failed to load game: ")) << at;
                // A damaged run that was accepted must also be fit for use, so the step that picks
                // the next screen is run on it.
                if (GameState::NormalRun && HasAllLevels(*GameState::NormalRun))
                    ChooseNextScreen(*GameState::NormalRun);
            }
        }
    }
}

TEST_F(SaveTest, ADamagedSaveWithoutAGoodBackupIsMovedAsideAndNeverOverwritten) {
    const LogCapture log;
    // A run of version 6 is refused as obsolete, while a profile of version 6 is converted.
    Put(RunFilename, "RUN0\6\0"s);
    ASSERT_TRUE(WriteFile(SaveFileNameToPath(ProfileFilename), "not gzip"));
    // The backup is no gzip file either, so there is nothing to restore and the notice has to be
    // Lost.
    ASSERT_TRUE(WriteFile(SaveFileNameToPath("profile.sav.backup"), "older"));
    Progress.Restart();
    EXPECT_TRUE(log.Contains("Failed to load game: Obsolete run file") && log.Contains("Player profile load failed: "));
    EXPECT_FALSE(GameState::NormalRun || PlatformLayer::SaveFileExists(RunFilename));
    EXPECT_EQ(Get("current_run.sav.unreadable"), "RUN0\6\0"s);
    // Taking the notices also empties the list, which the check after the saves below relies on.
    // The profile's notice comes before the run's.
    const auto notices = TakeNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].What, Notice::Kind::Lost);
    EXPECT_EQ(notices[0].Kept, SaveFileNameToPath("profile.sav.unreadable"));
    EXPECT_EQ(notices[1].File, RunFilename);
    // Two saves, because the first creates a profile file and the second has an earlier one to
    // turn into a backup. Neither may touch the file set aside.
    for (int save = 0; save < 2; ++save) {
        SavePlayerProfile();
        Flush();
    }
    EXPECT_EQ(PlatformLayer::ReadSaveFile("profile.sav.unreadable"), "not gzip");
    EXPECT_TRUE(TakeNotices().empty());

    // A second damaged file does not take the first one's place.
    ASSERT_TRUE(WriteFile(SaveFileNameToPath(ProfileFilename), "garbage"));
    Progress.Restart();
    EXPECT_EQ(PlatformLayer::ReadSaveFile("profile.sav.unreadable"), "not gzip");
    EXPECT_EQ(PlatformLayer::ReadSaveFile("profile.sav.unreadable2"), "garbage");
}

TEST_F(SaveTest, ADamagedSaveIsReplacedByItsBackupAndSetAside) {
    // The form without phone settings, which is what this platform writes, so that the restored
    // file can be compared with it.
    const std::string good = ProfileBytes(false);
    std::string trailing = good + "x", wrongMagic = good, version8 = good, asVersion6 = good, flipped = good;
    wrongMagic[0] = 'Q', version8[4] = 8, asVersion6[4] = 6, flipped[30] ^= 0x40;
    const auto withPoints = [&](int points) {
        std::string bytes = good;
        const size_t at = bytes.size() - 4 * 10 - 8; // Before the chapters, the worlds, the hero and two spares.
        std::memcpy(bytes.data() + at, &points, 4);
        return bytes;
    };
    // Eight MiB of zeros, which compress to a small file that expands far beyond any real profile.
    std::string bomb(8 << 20, '\0');
    const std::pair<std::string, std::string> damages[] = {
        {"empty", ""},
        {"cut", Gzip::Compress(good).substr(0, 40)},
        {"garbage", "\x1f\x8b not really"},
        {"bomb", Gzip::Compress(bomb)},
        {"wrong magic", Gzip::Compress(wrongMagic)},
        {"version 8", Gzip::Compress(version8)},
        {"version 7 marked 6", Gzip::Compress(asVersion6)},
        {"trailing bytes", Gzip::Compress(trailing)},
        {"points -5", Gzip::Compress(withPoints(-5))},
        {"points 2^31-1", Gzip::Compress(withPoints(INT32_MAX))},
    };
    for (const auto& [name, damaged] : damages) {
        const LogCapture log;
        std::filesystem::remove_all(SaveFileNameToPath(""));
        Put(ProfileFilename, good);
        Progress.Restart();
        ASSERT_EQ(PlayerProfile::Current().SoundSettings.MusicVolume, 20) << name;
        // Saving level 2 pushes the good file, with level 1, into the backup. Finding level 1
        // after the damage therefore proves that the backup was read.
        PlayerProfile::Real().CurrentLevel = 2;
        SavePlayerProfile();
        Flush();
        ASSERT_TRUE(WriteFile(SaveFileNameToPath(ProfileFilename), damaged));

        Progress.Restart();
        EXPECT_EQ(PlayerProfile::Current().CurrentLevel, 1) << name; // The backup's.
        EXPECT_EQ(Get(ProfileFilename), good) << name;
        EXPECT_EQ(PlatformLayer::ReadSaveFile("profile.sav.unreadable"), damaged) << name;
        const auto notices = TakeNotices();
        ASSERT_EQ(notices.size(), 1u) << name;
        EXPECT_EQ(notices[0].What, Notice::Kind::Restored);
    }

    // The runs alike, whichever of the two.
    using Load = std::shared_ptr<RoguelikeRunState> (*)();
    for (const auto& [file, load] : {std::pair<std::string_view, Load>(RunFilename, LoadGameNormalRun),
                                     std::pair<std::string_view, Load>(TutorialRunFilename, LoadTutorialRun)}) {
        const LogCapture log;
        std::filesystem::remove_all(SaveFileNameToPath(""));
        Put(file, RunBytes());
        // Here the backup is put in place by hand, and only then is the save itself replaced by a
        // damaged one.
        Put(std::string(file) + ".backup", RunBytes());
        Put(file, "RUN0\7\0 damaged"s);
        EXPECT_TRUE(load()) << file;
        EXPECT_EQ(Get(file), RunBytes());
        EXPECT_EQ(Get(std::string(file) + ".unreadable"), "RUN0\7\0 damaged"s);
        EXPECT_EQ(TakeNotices().at(0).What, Notice::Kind::Restored);
    }
}

TEST_F(SaveTest, ADamagedSaveThatCannotBeMovedIsCopiedAsideAndNeverMadeTheBackup) {
    const auto backupHolds = [](const std::string& bytes) {
        return PlatformLayer::ReadSaveFile("profile.sav.backup") == bytes;
    };
    for (const bool goodBackup : {true, false}) {
        const LogCapture log;
        std::filesystem::remove_all(SaveFileNameToPath(""));
        Put(ProfileFilename, ProfileBytes(false));
        if (goodBackup) Put("profile.sav.backup", ProfileBytes(false));
        Progress.Restart();
        ASSERT_TRUE(WriteFile(SaveFileNameToPath(ProfileFilename), "damaged"));
        // Makes the rename fail, which leaves copying as the way to keep the damaged file.
        PlatformLayer::BeforeWriteStep = [](WriteStep step) { return step != WriteStep::MoveAside; };
        Reset();
        PlayerProfile::Real() = LoadPlayerProfile();
        // 20 is the volume in the backup, 100 the one in a default profile.
        EXPECT_EQ(PlayerProfile::Current().SoundSettings.MusicVolume, goodBackup ? 20 : 100) << goodBackup;
        EXPECT_EQ(PlatformLayer::ReadSaveFile("profile.sav.unreadable"), "damaged") << goodBackup;
        EXPECT_FALSE(backupHolds("damaged")) << goodBackup;
        // The damaged file may still lie under the save's own name, where an ordinary save would
        // make it the backup. The second save checks that this does not happen later either.
        for (int save = 0; save < 2; ++save) {
            PlayerProfile::Real().CurrentLevel = save;
            SavePlayerProfile();
            ASSERT_TRUE(Flush());
            EXPECT_FALSE(backupHolds("damaged")) << goodBackup;
        }
        // The bytes were already kept once, so the later saves must not put a second copy aside.
        EXPECT_EQ(PlatformLayer::SaveFileExists("profile.sav.unreadable2"), false) << goodBackup;
        PlatformLayer::BeforeWriteStep = nullptr;
    }
}

TEST_F(SaveTest, ADamagedRunThatCanBeNeitherMovedNorCopiedOutlivesTheRunsDeletion) {
    const LogCapture log;
    // Too large to copy, and kept from moving.
    const auto path = SaveFileNameToPath(RunFilename);
    std::filesystem::create_directories(path.parent_path());
    // The comma expression creates an empty file and passes its path on. Growing it to 3 GiB
    // writes no data, so on file systems with sparse files it takes up hardly any space.
    std::filesystem::resize_file((std::ofstream(path), path), 3ull << 30);
    PlatformLayer::BeforeWriteStep = [](WriteStep step) { return step != WriteStep::MoveAside; };
    EXPECT_FALSE(LoadGameNormalRun());
    const auto notices = TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].What, Notice::Kind::Lost);
    // With neither a move nor a copy possible, the damaged file keeps its own name, and the notice
    // points there.
    EXPECT_EQ(notices[0].Kept, path);

    // Deleting the run would normally remove this very file, but it is the only copy of what the
    // player had.
    DeleteSavedRun();
    ASSERT_TRUE(Flush());
    EXPECT_EQ(std::filesystem::file_size(path), 3ull << 30);
    EXPECT_TRUE(log.Contains("left in place"));
    PlatformLayer::BeforeWriteStep = nullptr;
}

TEST_F(SaveTest, AHugeFileIsRefusedUnreadAndMovedRatherThanCopied) {
    const LogCapture log;
    const auto path = SaveFileNameToPath(ProfileFilename);
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::resize_file((std::ofstream(path), path), 3ull << 30);
    EXPECT_EQ(LoadPlayerProfile().CurrentLevel, 0);
    EXPECT_TRUE(log.Contains("larger than any save"));
    EXPECT_EQ(std::filesystem::file_size(SaveFileNameToPath("profile.sav.unreadable")), 3ull << 30);
    // A single entry in the folder means that the file was renamed, with no copy, temporary file
    // or fresh profile beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
}

TEST_F(SaveTest, AVersion6ProfileIsConverted) {
    const LogCapture log;
    const std::string guide = Bytes(1, Text("guide"));
    // Version 6 names guides, tutorials and counters by text, where version 7 has numbers.
    // Conversion looks the names up in the current tables.
    Put(ProfileFilename, Bytes("PROF\6\0"s, true, 1, /* language */ 9, 0, Zeros(5), false, Zeros(5), 1.0f, 2.0f, 3.0f,
                               Zeros(3), 4, std::string(5, '\0'), Zeros(4), Text("guide"), guide, 0, /* items */ 1, 32,
                               0, 2, Text("UI_tutorial_push"), Text("UI_first_exhausted_card"), 0, 0, true, "\0\0\0"s,
                               /* level */ 3, 5, 1, 0, 0, 0, guide, 0, 2, Text("gone"), 1, Text("lasting"), 8));
    const PlayerProfile profile = LoadPlayerProfile();
    // A counter name that is no longer defined costs one log line and its value is skipped. The
    // one after it, lasting, must still get its 8.
    EXPECT_THAT(log.Errors(), testing::ElementsAre("Tried to deserialize counter gone which is not defined"));
    EXPECT_EQ(profile.Settings.Language, 0);
    EXPECT_EQ(profile.SoundSettings.SfxVolume, 3);
    // Each of the two tutorial names sets one bit, 1 << 9 and 1 << 10.
    EXPECT_EQ(ToBits(profile.CompletedTutorialMask), 512 + 1024);
    EXPECT_EQ(profile.DiscoveredItems.at(0), ItemId(SkillId(0)));
    EXPECT_EQ(profile.AvailableDifficultyPoints, -1);
    EXPECT_EQ(profile.BestVictoryForGuideLady[0], 1);
    EXPECT_EQ(profile.HighestCompletedChapter, 0);
    EXPECT_EQ(profile.AchievementCounters[Db.Lasting.Idx], 8);
}

TEST_F(SaveTest, SavesAreDeferredAndADeletedFileStaysDeleted) {
    SaveGame();
    // The request is made at time 0 and is not yet due at 0.9; the update at 1.0 writes it.
    Update(0.9);
    EXPECT_FALSE(PlatformLayer::SaveFileExists(RunFilename));
    // Changed after the request, and followed by a switch to another current run. The 33 must
    // still reach the normal run's file.
    Inventory().Lumi = 33;
    GameState::CurrentRun = GameState::TutorialRun = RoguelikeRunInit::CreateTutorialRun();
    SaveGame();
    // Ending the tutorial run cancels its pending save, just as the deletion below cancels that of
    // the chapter's start. Neither file may appear at the next write.
    GameState::EndRun();
    SaveStartOfChapter(GameState::NormalRun);
    DeleteStartOfChapter();
    PlayerProfile::SetStandIn(PlayerProfile::CreateDefault());
    PlayerProfile::Current().CurrentLevel = 1;
    Update(1.0);
    EXPECT_EQ(LoadGameNormalRun()->Inventory.Lumi, 33);
    EXPECT_EQ(LoadPlayerProfile().CurrentLevel, 0);
    EXPECT_FALSE(PlatformLayer::SaveFileExists(TutorialRunFilename) ||
                 PlatformLayer::SaveFileExists(StartOfChapterFilename));
}

TEST_F(SaveTest, AWriteThatFailsOrIsKilledLeavesTheOldSaveOrTheNew) {
    for (const WriteStep step : {WriteStep::WriteTemporary, WriteStep::LinkBackup, WriteStep::ReplaceBackup,
                                 WriteStep::ReplaceSave, WriteStep::FlushFolder}) {
        // The hook is asked before a step is carried out, so stopping at ReplaceSave still leaves
        // the old content. Only at FlushFolder has the new file already taken its place.
        const auto expected = step == WriteStep::FlushFolder ? "new" : "old";
        ASSERT_TRUE(PlatformLayer::WriteSaveFile("file", "old"));
        // _Exit ends the process without destructors or buffer flushes, much like a kill.
        // EXPECT_EXIT does this in a child process, so the test itself goes on with the files that
        // the child left.
        PlatformLayer::BeforeWriteStep = [&](WriteStep now) { return now != step || (std::_Exit(0), false); };
        EXPECT_EXIT((void)PlatformLayer::WriteSaveFile("file", "new"), testing::ExitedWithCode(0), "");
        EXPECT_EQ(PlatformLayer::ReadSaveFile("file"), expected);

        PlatformLayer::BeforeWriteStep = [&](WriteStep now) { return now != step; };
        // The same stop as a plain failure. At FlushFolder the call reports false although the new
        // content can already be read.
        EXPECT_FALSE(PlatformLayer::WriteSaveFile("file", "new"));
        EXPECT_EQ(PlatformLayer::ReadSaveFile("file"), expected);
        PlatformLayer::BeforeWriteStep = nullptr;
    }
    // The last round left "new" in the file, so that is what this write moves to the backup. The
    // temporary files of the killed writes must be gone too.
    ASSERT_TRUE(PlatformLayer::WriteSaveFile("file", "newest"));
    EXPECT_EQ(PlatformLayer::ReadSaveFile("file.backup"), "new");
    EXPECT_FALSE(PlatformLayer::SaveFileExists("file.tmp"));
}

TEST_F(SaveTest, FailingWritesAreToldOnceKeepTheLastSaveAndLeaveNothingBehind) {
    const LogCapture log;
    SavePlayerProfile();
    SaveGame();
    ASSERT_TRUE(Flush());
    Inventory().Lumi = 71;
    // As on a full disk: the temporary file is made, and then cannot be filled.
    PlatformLayer::BeforeWriteStep = [](WriteStep step) {
        if (step == WriteStep::WriteTemporary) std::ofstream(SaveFileNameToPath("profile.sav.tmp"));
        return false;
    };
    SavePlayerProfile();
    SaveGame();
    // The pending saves are tried again over a minute of failures, yet the log and the notices
    // mention the trouble only once.
    for (int second = 1; second <= 60; ++second)
        Update(second);
    EXPECT_THAT(log.Errors(), testing::ElementsAre("Profile Save failed"));
    EXPECT_TRUE(HasUnwritten());
    auto notices = TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].What, Notice::Kind::WritesFailing);
    EXPECT_THAT(std::vector(std::filesystem::directory_iterator(SaveFileNameToPath("")), {}), testing::SizeIs(3));
    EXPECT_NE(LoadGameNormalRun()->Inventory.Lumi, 71);

    PlatformLayer::BeforeWriteStep = nullptr;
    // No new save is requested here. The pending ones are kept through the failures and go out at
    // the next update that works.
    Update(61);
    EXPECT_FALSE(HasUnwritten());
    EXPECT_EQ(LoadGameNormalRun()->Inventory.Lumi, 71);
    notices = TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].What, Notice::Kind::WritesRecovered);
}

TEST_F(SaveTest, AClaimIsTakenOnceWhereverTheFlushIsKilledAndTheRunPlayedOn) {
    using RunPhase = RoguelikeRunState::RunPhase;
    const auto experience = [] {
        const auto& profile = PlayerProfile::Current();
        return std::pair(profile.CurrentLevel, profile.ExperienceOnCurrentLevel);
    };
    // A way to claim something, and how to tell from a reloaded run whether the game would claim
    // it again.
    struct Claim {
        const char* Name;
        std::function<void()> Make;
        /// Whether the run, as loaded, is still to make the claim: the game would make it again.
        std::function<bool(const RoguelikeRunState&)> Pending;
    };
    const Claim claims[] = {
        {"experience", [] { ClaimExperience(*GameState::CurrentRun); },
         [](const RoguelikeRunState& run) { return run.UnclaimedExp > 0; }},
        {"battle",
         [] {
             // The phase is changed after the claim and before the save. A run file still in the
             // Battle phase is the sign that the claim will be made a second time, with the same
             // 4.
             ClaimBattleExperience(*GameState::CurrentRun, 4);
             GameState::CurrentRun->CurrentPhase = RunPhase::WorldMap;
             SaveGame();
         },
         [](const RoguelikeRunState& run) { return run.CurrentPhase == RunPhase::Battle; }},
        {"unlocks", [] { ClaimLevelUnlocks(GameState::CurrentRun.get()); }, [](const auto&) { return false; }},
        {"counters", [] { GameState::EndRun(); }, [](const auto&) { return true; }},
    };
    for (const Claim& claim : claims) {
        // Rebuilds the same files and memory for each round, as every kill leaves them in a
        // different state.
        const auto prepare = [&] {
            std::filesystem::remove_all(SaveFileNameToPath(""));
            Progress.Restart();
            Start({});
            // An earlier claim, numbered before this one. Two levels of 10 hold all the amounts, once or twice.
            ClaimBattleExperience(Run(), 1);
            Run().UnclaimedExp = 3;
            Run().CurrentPhase = RunPhase::Battle;
            Run().AchievementCounters[Db.Lasting.Idx] = 4;
            SaveGame();
            Flush();
            // Not yet on disk: a run ended now is ended with it.
            Run().AchievementCounters[Db.Lasting.Idx] = 6;
        };
        prepare();
        int steps = 0;
        // Lets every step pass and counts them, which gives the number of places where a kill can
        // happen.
        PlatformLayer::BeforeWriteStep = [&](WriteStep) { return ++steps > 0; };
        claim.Make();
        ASSERT_TRUE(Flush());
        Progress.Restart();
        // The experience after an undisturbed claim, against which each interrupted one is
        // measured.
        const auto once = experience();
        // The last value equals the number of steps and hits none of them, so that child finishes
        // its flush and leaves through its own _Exit.
        for (int kill = 0; kill <= steps; ++kill) {
            prepare();
            // The counter lives in the lambda and starts at 0 in each round. With kill at 2, steps
            // 0 and 1 are carried out and the process ends before the third.
            PlatformLayer::BeforeWriteStep = [&, step = 0](WriteStep) mutable {
                return step++ != kill || (std::_Exit(0), false);
            };
            // The claim happens in the child's memory only. What the parent sees of it after the
            // restart is what reached the disk.
            EXPECT_EXIT((claim.Make(), Flush(), std::_Exit(0)), testing::ExitedWithCode(0), "");
            PlatformLayer::BeforeWriteStep = nullptr;
            Progress.Restart();
            const int counterAtRestart = PlayerProfile::Current().AchievementCounters[Db.Lasting.Idx];
            // Plays the game's part after the restart: a run that still shows the claim as open
            // makes it again, and the profile must not pay twice.
            if (GameState::NormalRun && claim.Pending(*GameState::NormalRun)) {
                GameState::CurrentRun = GameState::NormalRun;
                claim.Make();
            }
            ASSERT_TRUE(Flush());
            Progress.Restart();
            const std::string where = fmt::format("{} killed at step {}", claim.Name, kill);
            EXPECT_EQ(experience(), once) << where;
            const int counter = PlayerProfile::Current().AchievementCounters[Db.Lasting.Idx];
            // For counters only lower bounds are checked: the 4 that was on disk before the run
            // ended, and whatever the profile already showed at the restart. The view compares the
            // text and not the pointers.
            if (claim.Name == "counters"sv) {
                EXPECT_TRUE(counter >= 4 && counter >= counterAtRestart) << where;
            }
        }
    }
}

TEST(ClaimNumbers, ANewRunNumbersItsClaimsAfterTheLastRunsSoThatTheLastRunsFileCannotClaimAgain) {
    // The shipped content, which has a tutorial.
    const ScopedStaticData data{ShippedData()};
    ScopedProgress progress;
    const auto gained = [] { return PlayerProfile::Current().ExperienceOnCurrentLevel; };
    const std::pair<std::string_view, std::function<void()>> kinds[] = {
        {RunFilename, [] { StartNormalRun({}, {}, {}, 1); }},
        {TutorialRunFilename, [] { StartTutorialRun(); }},
    };
    for (const auto& [file, start] : kinds) {
        SCOPED_TRACE(file);
        std::filesystem::remove_all(SaveFileNameToPath(""));
        progress.Restart();
        start();
        // Refers to the first run only, and is not used after the second start below, which
        // replaces that run.
        RoguelikeRunState& run = *GameState::CurrentRun;
        ClaimBattleExperience(run, 1);
        run.UnclaimedExp = 3;
        SaveGame();
        ASSERT_TRUE(Flush());
        // The claim reaches the profile, and the run file stays as it was before it; then a new run is started and
        // only the profile is written before a kill.
        const std::string beforeClaim = *PlatformLayer::ReadSaveFile(file);
        // Brings the profile to 4, the 1 from the battle plus these 3, while the bytes kept above
        // still show the 3 as unclaimed.
        ClaimExperience(run);
        start();
        ASSERT_TRUE(Flush());
        // Puts the old run file over the new run's, as if that had never been written.
        ASSERT_TRUE(PlatformLayer::WriteSaveFile(file, beforeClaim));
        ASSERT_EQ(gained(), 4);

        progress.Restart();
        GameState::CurrentRun = file == RunFilename ? GameState::NormalRun : GameState::TutorialRun;
        ASSERT_TRUE(GameState::CurrentRun);
        ASSERT_EQ(GameState::CurrentRun->UnclaimedExp, 3);
        // The old file offers its 3 once more under a claim number that the profile has already
        // passed, so the total stays at 4.
        ClaimExperience(*GameState::CurrentRun);
        EXPECT_EQ(gained(), 4);

        // A new run's own claims are paid.
        start();
        // A number newer than the last one taken, so the 2 is added and the total becomes 6.
        ClaimBattleExperience(*GameState::CurrentRun, 2);
        EXPECT_EQ(gained(), 6);
    }
}

TEST_F(SaveTest, ARunLogFileHoldsTheBareRecord) {
    const auto path = Progress.Folder.Path / "first.runlog";
    Start({}, 42);
    ASSERT_TRUE(Run().Log.SaveToFile(path));
    // The log is neither compressed nor headed by a magic: 37 bytes that start with 1 and the
    // seed.
    EXPECT_EQ(ReadFile(path), Bytes(1, 42, Zeros(4), false, Zeros(3)));
    EXPECT_EQ(RoguelikeRunLog::LoadFromFile(path)->Seed, 42u);
    ASSERT_TRUE(WriteFile(path, "short"));
    EXPECT_FALSE(RoguelikeRunLog::LoadFromFile(path));
}

TEST(SaveHeader, TellsTheVersionOnlyBehindTheRightMagic) {
    // The letters RUN0 read as an int with the low byte first: 0x52, 0x55, 0x4E, 0x30.
    constexpr uint32_t run = 0x304E5552;
    const std::tuple<std::string, bool, uint16_t> cases[] = {
        {"RUN0\x07\x00rest"s, true, 7}, {"RUN0\x06\x00"s, false, 6}, {"PROF\x07\x00"s, false, 0}};
    for (const auto& [bytes, passes, version] : cases) {
        Deserializer reader(bytes);
        // Preset to a value that no case expects, so the 0 for a wrong magic must have been
        // written by CheckHeader.
        uint16_t actual = 99;
        EXPECT_EQ(CheckHeader(reader, run, 7, actual), passes) << bytes;
        EXPECT_EQ(actual, version) << bytes;
    }
    // Only half of the version is there. That counts as the end of the data and throws, instead of
    // returning false as a wrong header does.
    Deserializer cut("RUN0\x07"sv);
    uint16_t actual = 0;
    EXPECT_THROW(CheckHeader(cut, run, 7, actual), EndOfData);
}

TEST(SaveReader, ReadsStringsByTheirLengthInGroupsOfSevenBits) {
    const std::string longText(200, 'x');
    // Each length byte carries seven bits, lowest first, and its top bit says that another
    // follows: 0xC8 gives 72 and 0x01 adds 128, together 200. The count of a list is an ordinary
    // four-byte int.
    const std::string bytes = "\xC8\x01"s + longText + Bytes(2) + "\x02hi" + "\x00"s + Bytes(-7);
    Deserializer reader(bytes);
    std::string text;
    reader.Ref(text);
    EXPECT_EQ(text, longText);
    // Filled beforehand to show that reading replaces the list instead of adding to it.
    std::vector<std::string> list{"stale"};
    reader.Ref(list);
    EXPECT_EQ(list, (std::vector<std::string>{"hi", ""}));
    EXPECT_EQ(reader.ReadInt32(), -7);
    EXPECT_TRUE(reader.AtEnd());

    // A negative count has to be refused before it is used as a size.
    const std::string negative = Bytes(-1);
    Deserializer refused(negative);
    EXPECT_THROW(refused.Ref(list), DamagedData);
}

TEST_F(SaveTest, AStringIdThatTheTablesLackReadsAsIdZeroAndMarksTheRead) {
    const StaticData& data = StaticData::Load();
    const std::string unit = data.Units().Data.front().StringId, spell = data.SpellCards().Data.front().StringId;
    // These lookups take the id as an argument and read nothing from the data, so an empty reader
    // will do.
    Deserializer reader("");
    EXPECT_EQ(reader.LoadCard(unit), CardId(*data.Units().TryFindById(unit)));
    EXPECT_EQ(reader.LoadCard(spell), CardId(*data.SpellCards().TryFindById(spell)));
    EXPECT_EQ(reader.LoadUnit(unit), *data.Units().TryFindById(unit));
    EXPECT_FALSE(reader.HasError);

    EXPECT_EQ(reader.LoadUnit(spell).GetId(), 0) << "a spell is no unit";
    EXPECT_TRUE(reader.HasError);
    EXPECT_EQ(reader.LoadUnit(unit), *data.Units().TryFindById(unit));
    EXPECT_TRUE(reader.HasError) << "a later lookup that succeeds does not clear it";

    // A new reader is needed because the error mark on the first one stays set.
    Deserializer other("");
    EXPECT_EQ(other.LoadCard("no_such_card").GetId(), 0);
    EXPECT_TRUE(other.HasError);
}

} // namespace
} // namespace veyrun
