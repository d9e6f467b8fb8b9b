/*
 * Registers three picture sets, "menus", "over_battle" and "saves", which drive the game by
 * pressing controls by their path and write a picture at chosen moments. Each set is a callback
 * that receives a PictureJob and saves pictures whose names start with the name of the set. The
 * steps form one long script: a step leaves open the screen that the next one presses on, so
 * moving or dropping one changes what later steps find. The profile and the run are process-wide,
 * so the tours set them up at fixed points instead of assuming them.
 */
#include "base/files.h"
#include "base/log.h"
#include "core/data/static_data.h"
#include "core/platform/platform_layer.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"
#include "game/menus/ending_cinematic_screen.h"
#include "game/menus/selection/character_selection_screen.h"
#include "game/menus/unlock_panels.h"
#include "pictures.h"
#include "support/game/battle_player.h"
#include "support/game/menus_driver.h"
#include "support/game/run_player.h"

namespace veyrun {
namespace {

/// Walks through the menus on one kind of screen.
class MenuTour {
public:
    // The job is held by reference and must outlive the tour. With the prefix "menus_phone", a
    // picture named "title" becomes "menus_phone_title.png".
    MenuTour(const PictureJob& job, std::string prefix, const GameOptions& options)
        : _job(job), _prefix(std::move(prefix)), _driver(options) {}

    // Goes from the newcomer's screens to the veteran's, because CompleteTutorial and
    // BecomeVeteran change the profile that the earlier pictures depend on. The helpers called
    // after OpenMainMenu continue from the title.
    void Take() {
        _driver.Game().MoveToIntro();
        _driver.WaitForScene(SceneName::Intro);
        Save("intro_logo");
        _driver.Wait(2);
        Save("intro_film");
        _driver.WaitForScene(SceneName::MainMenu);
        Save("title_newcomer");
        PlayerProfile::Current().CompleteTutorial();
        ShowSelection();
        Save("selection_lesson");
        _driver.Use("Lesson");
        Save("selection_newcomer");
        // The mode's switch halfway through its turn, then turned over.
        _driver.Use("ModeSwitch");
        _driver.Wait(0.3);
        // Saved through the job directly: Save would first wait another 0.6 and miss the
        // half-turned switch. The Save on the next line has that wait, which lets the turn finish.
        _job.Save(_driver, fmt::format("{}_selection_newcomer_turning", _prefix));
        Save("selection_newcomer_relaxed");
        _driver.Use("ModeSwitch");

        BecomeVeteran();
        RunPlayer::Prepare();
        _driver.OpenMainMenu();
        Save("title");
        TakeSharedMenus();
        TakeProfile();
        TakeSelection();
        TakeCelebrations();

        // Title/Continue needs a run to go on with, so a new one is prepared before the menu
        // opens.
        RunPlayer::Prepare();
        _driver.OpenMainMenu();
        _driver.Use("Title/Continue");
        // The loading screen halfway through its least time, over a run scene that is loaded and not yet shown.
        if (_driver.WaitUntil([this] { return _driver.Game().ScenesManager.InTransition(); })) {
            // Counted from the moment the transition is seen. If WaitUntil gives up, the loading
            // picture is left out and the tour still goes on to the map.
            _driver.Wait(CustomSceneManager::MinimumLoadTime / 2);
            _job.Save(_driver, fmt::format("{}_loading", _prefix));
        }
        _driver.WaitForScene(SceneName::RoguelikeMap);
        UseAndSave("SettingsButton", "pause_in_run");
    }

private:
    // Waits 0.6 for movement to settle, writes the picture, then logs each text problem as an
    // error. The log subscription in TakePictures hears those errors, so a picture with bad text
    // is still written and can be looked at.
    void Save(std::string_view name) {
        _driver.Wait(0.6);
        _job.Save(_driver, fmt::format("{}_{}", _prefix, name));
        for (const std::string& problem : _driver.TextProblems())
            LogError("{} {}: {}", _prefix, name, problem);
    }

    void UseAndSave(const std::string& control, std::string_view name) {
        _driver.Use(control);
        Save(name);
    }

    // Used once for the newcomer and once for the veteran. Each call adds a new screen under the
    // name "Selection", which is the root of the paths pressed afterwards.
    void ShowSelection() {
        auto& screen = _driver.AddScreen<CharacterSelectionScreen>("Selection");
        screen.Show(_driver.Controller(), {});
        _driver.Controller().PushScreen(screen);
    }

    // Starts at the title and ends there: each panel that is opened is closed again, so
    // TakeProfile finds its button.
    void TakeSharedMenus() {
        UseAndSave("CreditsButton", "credits");
        _driver.GoBack();
        UseAndSave("SettingsButton", "pause");
        if (_driver.Input == InputDevice::Mouse) {
            UseAndSave("Feedback/Open", "feedback");
            _driver.Use("Feedback/Close");
        }
        UseAndSave("OptionsButton", "options");
        UseAndSave("Options/Language", "options_list");
        // Closes just the open language list. The two GoBack calls after it leave the options and
        // then the pause menu.
        _driver.Input == InputDevice::Gamepad ? _driver.Press(PadButton::East) : _driver.Press(Key::Escape);
        _driver.GoBack();
        _driver.GoBack();
        _driver.Controller().ShowRunPanel();
        Save("run");
        _driver.GoBack();
    }

    // The tabs are pages of one screen, so moving between them needs no way back, and the single
    // GoBack at the end returns to the title.
    void TakeProfile() {
        UseAndSave("ProfileButton", "achievements");
        _driver.Use("Profile/Tabs/Tab1");
        Save("glossary");
        UseAndSave("Mechanics/Entry0", "glossary_page");
        _driver.Use("Mechanic");
        _driver.Use("Glossary/Tab1");
        UseAndSave("Abilities/Entry4", "glossary_abilities");
        _driver.Use("Profile/Tabs/Tab2");
        _driver.Use("Collection/Tab2");
        UseAndSave("Items/Item1", "collection");
        _driver.GoBack();
    }

    // Ends with the guide list still open. Nothing closes it, because TakeCelebrations pushes its
    // panels on top.
    void TakeSelection() {
        ShowSelection();
        _driver.Wait(0.3);
        _driver.Use("Selection/Mastery6");
        UseAndSave("Selection/Talent1", "selection");
        UseAndSave("Selection/TalentScore", "talent_score");
        _driver.GoBack();
        _driver.Use("Hero/Change");
        UseAndSave("Heroes/Choice1", "heroes");
        _driver.Use("Heroes/Confirm");
        _driver.Use("Guide/Change");
        UseAndSave("Guides/Choice2", "guides");
    }

    // Pushes the guide panel, the hero panel and the ending over one another without removing
    // them. That is why it comes last among the menus: Take opens the main menu anew afterwards.
    void TakeCelebrations() {
        UISceneController& controller = _driver.Controller();
        auto& guide = _driver.AddScreen<GuideUnlockPanel>("GuideUnlock");
        guide.Show(SpecificReferences::Load().Guides.Raiku, {});
        controller.PushScreen(guide);
        _driver.Wait(1);
        Save("guide_unlock");
        // The terms of the guide's card, and the panel as it comes back from the pause menu.
        if (_driver.Input == InputDevice::Mouse) {
            _driver.Hover("GuideUnlock/Card");
            _driver.Wait(1.5);
            Save("guide_unlock_terms");
        }
        UseAndSave("SettingsButton", "guide_unlock_pause");
        _driver.GoBack();
        Save("guide_unlock_return");

        auto& hero = _driver.AddScreen<VuzoUnlockPanel>("HeroUnlock", SpecificReferences::Load().Heroes.Vuzo);
        hero.Show({}, controller);
        controller.PushScreen(hero);
        _driver.Wait(1);
        Save("hero_unlock");

        auto& ending = _driver.AddScreen<EndingCinematicScreen>("Ending");
        ending.Begin(controller, false, true, true);
        controller.PushScreen(ending);
        // The film before the choice takes a while, so the choice is polled for with a limit of
        // 60. If it does not show up, the remaining ending pictures are dropped and Take carries
        // on with the run.
        if (!_driver.WaitUntil([&] { return _driver.IsVisible("Ending/Choice2"); }, 60)) return;
        _driver.Wait(0.5);
        Save("ending_choice");
        _driver.Use("Ending/Choice2");
        _driver.Wait(2);
        Save("ending_true");
        if (_driver.WaitUntil([&] { return _driver.IsVisible("RunSummary/NewRun"); }, 60)) Save("victory");
    }

    const PictureJob& _job;
    std::string _prefix;
    MenusDriver _driver;
};

// An empty filter takes all four screens. "menus:phone" on the command line arrives here as the
// filter "phone" and takes just the second. Each MenuTour is a temporary, so its driver is gone
// before the next screen's driver is made.
const PictureSet Menus("menus", [](const PictureJob& job) {
    const std::pair<std::string, GameOptions> screens[] = {
        {"desktop", {}},
        {"phone", {.Input = InputDevice::Touch, .WindowSize = {2400, 1080}}},
        {"small", {.WindowSize = {1280, 720}}},
        {"square", {.WindowSize = {1024, 768}}},
    };
    for (const auto& [name, options] : screens)
        if (job.Filter.empty() || job.Filter == name) MenuTour(job, "menus_" + name, options).Take();
});

/// The options over a run's first battle, and the battle after its glow, smooth edges and fog are switched off
/// there; only a phone offers those switches.
const PictureSet OverBattle("over_battle", [](const PictureJob& job) {
    const std::pair<std::string, GameOptions> screens[] = {
        {"desktop", {}},
        {"phone", {.Input = InputDevice::Touch, .WindowSize = {2400, 1080}}},
        {"small", {.WindowSize = {1280, 720}}},
    };
    for (const auto& [name, options] : screens) {
        if (!job.Filter.empty() && job.Filter != name) continue;
        MenusDriver driver(options);
        // Both players work through the same driver: the run player leads to the battle, and the
        // battle player takes over once it has begun.
        RunPlayer run(driver);
        BattlePlayer battle(driver);
        const auto save = [&](std::string_view picture) {
            driver.Wait(0.6);
            job.Save(driver, fmt::format("over_battle_{}_{}", name, picture));
            for (const std::string& problem : driver.TextProblems())
                LogError("over_battle {} {}: {}", name, picture, problem);
        };
        BecomeVeteran();
        // Inverting None sets every bit, so each tutorial prompt counts as completed and none
        // should cover the battle.
        PlayerProfile::Current().CompletedTutorialMask = ~TutorialPrompt::None;
        RunPlayer::Prepare();
        run.Open();
        run.Visit(MapNodeType::BattleStandard);
        run.BeginBattle();
        battle.Settle();
        battle.Mulligan();
        save("battle");
        driver.Use("SettingsButton", PadButton::Start);
        driver.Use("OptionsButton");
        save("options");
        if (options.Input == InputDevice::Touch)
            for (const char* option : {"Options/Bloom", "Options/FXAA", "Options/GlobalFog"})
                driver.Use(option);
        // Taken on all three screens. Without touch input nothing was switched, so there it shows
        // the same options as the picture before.
        save("options_switched");
        // The first step back leaves the options, the second the pause menu, so that the battle
        // itself is in the last picture.
        driver.GoBack();
        driver.GoBack();
        save("battle_after");
    }
});

/// What the player is told about damaged saves and failing writes, over the title.
const PictureSet SaveNoticePictures("saves", [](const PictureJob& job) {
    MenusDriver driver;
    const auto save = [&](std::string_view name) {
        driver.Wait(1);
        job.Save(driver, fmt::format("saves_{}", name));
    };
    // Saves the profile twice, at level 1 and then at level 2, and flushes each time, so that an
    // earlier save exists to serve as the backup. Then it overwrites the main file with text that
    // is no profile. With the backup kept the game can restore it; without it the profile is lost.
    const auto damageProfile = [](bool backup) {
        for (int level = 1; level <= 2; ++level) {
            PlayerProfile::Real().CurrentLevel = level;
            SaveGameSystem::SavePlayerProfile();
            SaveGameSystem::Flush();
        }
        // Comes after both flushes, so that no write still pending can bring the backup back.
        if (!backup) PlatformLayer::DeleteSaveFile("profile.sav.backup");
        (void)WriteFile(PlatformLayer::SaveFileNameToPath(SaveGameSystem::ProfileFilename), "scrambled");
    };
    damageProfile(true);
    // The damage is done to the files, so the game has to start again to read them and notice.
    driver.Restart();
    driver.OpenMainMenu();
    save("restored");
    driver.Wait(8);
    damageProfile(false);
    driver.Restart();
    driver.OpenMainMenu();
    save("lost");
    driver.Wait(8);
    // The hook refuses each write step it is asked about, which makes the next save fail.
    PlatformLayer::BeforeWriteStep = [](PlatformLayer::WriteStep) { return false; };
    SaveGameSystem::SavePlayerProfile();
    save("failing");
    // The hook belongs to the PlatformLayer class and not to this driver. Left in place, it would
    // make later writes in the same process fail too.
    PlatformLayer::BeforeWriteStep = nullptr;
});

} // namespace
} // namespace veyrun
