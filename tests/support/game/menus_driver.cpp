/*
 * Walks the main menu with one call per control, whichever device is in use, and can fill the
 * profile with the progress of an experienced player. The device chosen at construction decides
 * how a control is reached. BecomeVeteran belongs before OpenMainMenu, which shows the profile as
 * it stands at that moment.
 */
#include "support/game/menus_driver.h"

#include "core/data/static_data.h"
#include "core/save/player_profile.h"

namespace veyrun {

void MenusDriver::OpenMainMenu() {
    Game().ReturnToMainMenu();
    WaitForScene(SceneName::MainMenu);
    if (Input == InputDevice::Gamepad) UseGamepad();
    Wait(0.3);
}

std::string MenusDriver::CurrentScreen() {
    // The cast is to a reference, so a screen that is not a Node throws instead of giving an empty
    // name.
    return dynamic_cast<Node&>(*Controller().CurrentScreen()).Name;
}

void MenusDriver::Use(const std::string& path) {
    switch (Input) {
    case InputDevice::Mouse: Click(path); break;
    case InputDevice::Touch: Tap(path); break;
    case InputDevice::Gamepad: Confirm(path); break;
    }
    Wait(0.25);
}

void MenusDriver::Use(const std::string& path, PadButton shortcut) {
    // Mouse and touch ignore the shortcut: GoBack clicks or taps BackButton with them and presses
    // East on a gamepad.
    if (Input != InputDevice::Gamepad) return Use(path);
    Press(shortcut);
    Wait(0.25);
}

void BecomeVeteran() {
    const StaticData& data = StaticData::Load();
    PlayerProfile& profile = PlayerProfile::Current();
    profile.CompleteTutorial();
    profile.VuzoUnlocked = true;
    profile.HighestCompletedChapter = profile.HighestSeenChapter = PlayerProfile::LastChapter;
    // This assignment replaces the whole mask, so it has to follow CompleteTutorial.
    profile.CompletedTutorialMask =
        TutorialPrompt::ChillMode | TutorialPrompt::DifficultyTree | TutorialPrompt::Mastery;
    profile.CurrentLevel = profile.LastShownUnlockLevel = 3;
    // Puts the player halfway through the level: a requirement of 100 gives 50.
    profile.ExperienceOnCurrentLevel = data.Unlocks.Data.at(3).ExpRequiredFromPreviousLevel / 2;
    profile.AvailableDifficultyPoints = 7;
    for (const char* guide : {"fc_enju", "fc_baralai", "fc_deigo", "fc_raiku"})
        profile.UnlockGuide(*data.Guides.TryFindById(guide));
    profile.BestVictoryForGuideLady.at(size_t(data.References.Guides.Aya.Idx)) = 7;
    profile.BestVictoryForGuideLady.at(size_t(data.References.Guides.Raiku.Idx)) = 1;
    // Completes every fourth achievement, so both kinds are present: of ten, those at 0, 4 and 8.
    for (int achievement = 0; achievement < data.Achievements.Count(); achievement += 4)
        profile.CompletedAchievements.Add(AchievementId(achievement));
    profile.PostLoadProcess();
}

} // namespace veyrun
