/*
 * Checks what the player is told when a save had to be restored, was lost or cannot be written.
 * Damage is made on disk or by the static BeforeWriteStep hook, which fails a write step by
 * returning false. The driver then runs the menus for some seconds, and the text shown under
 * SaveNotices is compared with what the disk holds. A test that sets the hook has to clear it
 * before it ends, since it outlives the driver.
 */
#include <gmock/gmock.h>

#include "base/files.h"
#include "core/data/localization.h"
#include "core/platform/platform_layer.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"
#include "game/menus/save_notices.h"
#include "support/base/log_capture.h"
#include "support/game/menus_driver.h"

namespace veyrun {
namespace {

using testing::HasSubstr;
using testing::Not;

// Writes level 1 and then level 2, flushing after each so that they reach the disk as two writes.
// With the newest file scrambled, the backup that is left holds level 1, which is the value the
// restart must bring back. An ASSERT that fails here leaves only this helper, not the test that
// called it.
void DamageTheProfileAfterTwoSaves() {
    for (int level = 1; level <= 2; ++level) {
        PlayerProfile::Real().CurrentLevel = level;
        SaveGameSystem::SavePlayerProfile();
        ASSERT_TRUE(SaveGameSystem::Flush());
    }
    ASSERT_TRUE(WriteFile(PlatformLayer::SaveFileNameToPath(SaveGameSystem::ProfileFilename), "scrambled"));
}

TEST(SaveNotices, ARestoredProfileIsToldOnceOnTheMenuAfterTheIntro) {
    const LogCapture log;
    MenusDriver driver;
    DamageTheProfileAfterTwoSaves();
    driver.Restart();
    EXPECT_EQ(PlayerProfile::Current().CurrentLevel, 1);

    driver.Game().MoveToIntro();
    driver.WaitForScene(SceneName::Intro);
    EXPECT_FALSE(driver.IsVisible("SaveNotices/Notice"));
    driver.WaitForScene(SceneName::MainMenu);
    driver.Wait(0.5);
    ASSERT_TRUE(driver.IsVisible("SaveNotices/Notice"));
    EXPECT_THAT(driver.VisibleText("SaveNotices"), HasSubstr("restored from its backup of 20"));
    driver.Wait(8);
    EXPECT_FALSE(driver.IsVisible("SaveNotices/Notice"));

    // By now the restored profile loads normally, so a second start has nothing to tell.
    driver.Restart();
    driver.OpenMainMenu();
    driver.Wait(1);
    EXPECT_FALSE(driver.IsVisible("SaveNotices/Notice"));
}

TEST(SaveNotices, EachIsToldInWholeSentencesInEveryLanguage) {
    using Kind = SaveGameSystem::Notice::Kind;
    const SaveGameSystem::Notice notices[] = {
        {Kind::Restored, std::string(SaveGameSystem::ProfileFilename)},
        {Kind::Restored, std::string(SaveGameSystem::RunFilename)},
        {Kind::Lost, std::string(SaveGameSystem::ProfileFilename), {}, "/saves/profile.sav.unreadable"},
        {Kind::Lost, std::string(SaveGameSystem::RunFilename), {}, "/saves/current_run.sav.unreadable"},
        {Kind::WritesFailing},
        {Kind::WritesRecovered},
    };
    for (int language = 0; language < int(Languages.size()); ++language) {
        Localization::SetLanguage(language);
        for (const SaveGameSystem::Notice& notice : notices) {
            const std::string text = SaveNotices::Describe(notice);
            EXPECT_TRUE(text.ends_with(".") || text.ends_with("。")) << text;
            if (notice.What == Kind::Lost) {
                EXPECT_THAT(text, HasSubstr(notice.Kept.string()));
            }
        }
    }
    // The language is shared by the whole process, so the first one is put back for the tests that
    // follow.
    Localization::SetLanguage(0);
}

TEST(SaveNotices, FailingWritesAreToldOnceAndTheirEndToo) {
    const LogCapture log;
    MenusDriver driver;
    driver.OpenMainMenu();
    PlatformLayer::BeforeWriteStep = [](PlatformLayer::WriteStep) { return false; };
    SaveGameSystem::SavePlayerProfile();
    driver.Wait(2);
    EXPECT_THAT(driver.VisibleText("SaveNotices"), HasSubstr("cannot be saved right now"));
    // Five more failed saves over ten seconds: the first notice has time to go, and none of these
    // may bring it up again.
    for (int change = 0; change < 5; ++change) {
        SaveGameSystem::SavePlayerProfile();
        driver.Wait(2);
    }
    EXPECT_THAT(driver.VisibleText("SaveNotices"), Not(HasSubstr("cannot be saved")));
    PlatformLayer::BeforeWriteStep = nullptr;
    // No new save is asked for after the hook is cleared, so the one still waiting must be written
    // by a retry.
    driver.Wait(2);
    EXPECT_THAT(driver.VisibleText("SaveNotices"), HasSubstr("being saved again"));
}

TEST(SaveNotices, QuittingWhileWritesFailWarnsTriesAgainAndKeepsTheLastSave) {
    const LogCapture log;
    MenusDriver driver;
    driver.OpenMainMenu();
    const auto level = [] { return SaveGameSystem::LoadPlayerProfile().CurrentLevel; };
    int tries = 0;
    PlatformLayer::BeforeWriteStep = [&](PlatformLayer::WriteStep step) {
        // Other steps pass uncounted. Tries 1, 2 and 3 at the temporary file fail and the fourth
        // succeeds, hence the count of 4 below.
        return step != PlatformLayer::WriteStep::WriteTemporary || ++tries > 3;
    };
    PlayerProfile::Real().CurrentLevel = 2;
    SaveGameSystem::SavePlayerProfile();
    driver.Game().SaveBeforeQuitting(driver.Engine);
    EXPECT_EQ(tries, 4);
    EXPECT_THAT(driver.VisibleText("SaveNotices"), HasSubstr("not been saved yet"));
    EXPECT_EQ(level(), 2);

    // Now no try can succeed, so quitting gives up with a logged error and the disk keeps level 2
    // although memory holds 3.
    PlatformLayer::BeforeWriteStep = [](PlatformLayer::WriteStep) { return false; };
    PlayerProfile::Real().CurrentLevel = 3;
    SaveGameSystem::SavePlayerProfile();
    driver.Game().SaveBeforeQuitting(driver.Engine);
    EXPECT_TRUE(log.Contains("Progress could not be saved before closing"));
    EXPECT_EQ(level(), 2);
    PlatformLayer::BeforeWriteStep = nullptr;
}

} // namespace
} // namespace veyrun
