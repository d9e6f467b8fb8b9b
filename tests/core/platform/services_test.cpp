/*
 * Runs the platform services on dummy implementations that store text in a map, and checks a few
 * console helpers. The manager owns the platform, achievement and save services; Setup and Start
 * bring them up, Update lets the save service announce that it is ready, and quitting stops them.
 * Preferences and raw bytes both go through the save service into the map, where the tests can
 * inspect or damage them.
 */
#include "core/platform/services/console_helpers.h"
#include "core/platform/services/dummy_services.h"
#include "core/platform/services/player_prefs.h"
#include "support/base/log_capture.h"

#include <gmock/gmock.h>

#include <map>

namespace veyrun::Corvask {
namespace {

struct PlatformServices : testing::Test {
    // Declared before Manager and therefore destroyed after it, because the save manager's
    // callbacks use this map.
    std::map<std::string, std::string> Stored;
    PlatformServicesManager Manager;

    PlatformServices() {
        Manager.AutoInit = true;
        Manager.AchievementsDB.Entries = {{.Name = "first"}, {.Name = "second"}};
        Manager.CurrentPlatformScript = std::make_unique<Dummy::DummyPlatform>();
        Manager.CurrentAchievementManager = std::make_unique<Dummy::DummyAchievementManager>();
        Manager.CurrentSaveManager = std::make_unique<Dummy::DummySaveManager>(Dummy::StringStore{
            [this](const std::string& key) { return Stored.contains(key) ? std::optional(Stored[key]) : std::nullopt; },
            [this](const std::string& key, const std::string& value) { Stored[key] = value; },
            [this](const std::string& key) { Stored.erase(key); }});
    }
};

TEST_F(PlatformServices, ThePlatformStartsTheOtherServicesAndQuittingStopsThem) {
    const LogCapture log;
    AbstractSaveManager& saves = *Manager.CurrentSaveManager;
    int ready = 0;
    // The handler refers to a local variable, so it may only run while the test body does. It must
    // not fire before Start, and only once however often Update is called.
    saves.SaveProviderReady.Subscribe(this, [&] { ++ready; });
    saves.Update();
    EXPECT_EQ(ready, 0);
    Manager.Setup();
    Manager.Start();
    saves.Update();
    saves.Update();
    EXPECT_EQ(ready, 1);

    Manager.CurrentAchievementManager->UnlockAchievement(0);
    EXPECT_FALSE(log.Contains("Achivement first"));
    Manager.CurrentAchievementManager->UnlockAchievement(1);
    EXPECT_TRUE(log.Contains("Achivement second SteamId:  XboxId:  PS4Id: 0 state: True unlocked"));
    // Ids are positions in the list of two entries, so 2 is the first one out of range.
    EXPECT_THROW(Manager.CurrentAchievementManager->UnlockAchievement(2), std::out_of_range);

    PlayerPrefs preferences(saves);
    Manager.OnApplicationQuit(preferences);
    EXPECT_TRUE(log.Contains("Stop"));
}

TEST_F(PlatformServices, BytesAreStoredAsBase64) {
    // The length is given because the text contains a zero byte, where a plain literal would end.
    // The bytes FF 00 61 become /wBh, and the leftover 62 becomes Yg with two padding signs.
    const std::string bytes("\xFF\0ab", 4);
    Manager.CurrentSaveManager->Save(bytes, "slot");
    EXPECT_EQ(Stored["slot"], "/wBhYg==");
    std::string loaded;
    Manager.CurrentSaveManager->Load([&](const std::string& data) { loaded = data; }, "slot");
    EXPECT_EQ(loaded, bytes);
}

TEST_F(PlatformServices, PreferencesSurviveAsXmlAndDamagedTextChangesNothing) {
    PlayerPrefs written(*Manager.CurrentSaveManager), read(*Manager.CurrentSaveManager);
    written.SetInt("key", 3);
    written.SetString("key", "a < b");
    written.SetFloat("volume", 0.1f);
    written.Save();
    read.Load();
    EXPECT_EQ(read.GetInt("key"), 3);
    EXPECT_EQ(read.GetString("key"), "a < b");
    EXPECT_EQ(read.GetFloat("volume"), 0.1f);
    // The name holds an int and a string at once but no float, so the default comes back.
    EXPECT_EQ(read.GetFloat("key", 7), 7);

    const LogCapture log;
    // An int key without a value to go with it. The load has to log one error and leave the
    // preferences read earlier as they were.
    Stored["PlayerPrefs"] = "<PlayerPrefsDatas><KeysInts><string>key</string></KeysInts></PlayerPrefsDatas>";
    read.Load();
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(read.GetInt("key"), 3);
    // Deleting removes the name from every type, so the string has to go along with the int.
    read.DeleteKey("key");
    EXPECT_FALSE(read.HasKey("key"));
}

TEST(ConsoleHelpers, NamesAndRounding) {
    using namespace Sony;
    EXPECT_EQ(PLSCE::GetName(int(0x809F0011)), "SCE_SAVE_DATA_ERROR_INVALID_LOGIN_USER");
    EXPECT_EQ(PLSCE::GetName(PLSCE::PL_SAVEDATA_IO_BACKUP_NO_RESPONSE), "0xf00d0662");
    EXPECT_EQ(PlatformDef{"GameCoreOne"}.PlatformScript(), "Corvask.GameCore.GameCorePlatform");
    EXPECT_EQ(PS4Utils::RoundNumberUpToPowerOf2Boundary(13, 8), 16);
    const LogCapture log;
    // 6 is not a power of two, so the number comes back unchanged and an error is logged; with 8,
    // 13 goes up to 16.
    EXPECT_EQ(PS4Utils::RoundNumberUpToPowerOf2Boundary(13, 6), 13);
    EXPECT_EQ(log.Errors().size(), 1u);
}

} // namespace
} // namespace veyrun::Corvask
