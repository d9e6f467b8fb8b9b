/*
 * Supplies the pieces that menu scenes share: the common panels of a controller, a backdrop, a
 * title with its divider, and texts expanded for the selected hero's factions. `AddSharedMenus`
 * creates the panels under the controller and records them in its `Panels`, where other code can
 * reach them. The remaining functions keep no state and work on the widget or text id they are
 * given.
 */
#include "game/menus/shared_menus.h"

#include "core/battle/sides.h"
#include "core/data/hero_data.h"
#include "core/platform/platform_layer.h"
#include "core/save/player_profile.h"
#include "game/menus/feedback_window.h"
#include "game/menus/options/lower_graphics_settings.h"
#include "game/menus/options/options_menu.h"
#include "game/menus/profile/achievement_panel.h"
#include "game/menus/run_panel.h"
#include "game/ui/description_preprocessor.h"
#include "game/ui/ui_scene_controller.h"

namespace veyrun {

ReturnToMenuPanel& AddSharedMenus(UISceneController& controller) {
    SharedPanels& panels = controller.Panels;
    auto& pauseMenu = controller.Add<ReturnToMenuPanel>("PauseMenu");
    auto& options = controller.Add<OptionsMenu>("Options");
    panels.PauseMenu = &pauseMenu;
    panels.Options = &options;
    panels.Profile = &controller.Add<AchievementPanel>("Profile");
    panels.Run = &controller.Add<RunPanel>("RunPanel");
    // The feedback form belongs to the pause menu, so it is not added to the controller here and
    // is left out of the loop over layers below.
    panels.Feedback = &pauseMenu.Feedback();
    for (SharedScreen* screen : {panels.PauseMenu, panels.Options, panels.Profile, panels.Run})
        screen->Layer = theme::MenuLayer;

    if (PlatformLayer::IsMobile()) controller.AddComponent<LowerGraphicsSettings>(controller, options);
    // A starting mode only: a scene can call `Init` again on the returned menu, as the main menu
    // does once it knows the tutorial's state.
    pauseMenu.Init(ReturnToMenuPanel::PauseMenuMode::NoTutorial, controller);
    return pauseMenu;
}

Image& AddMenuBackdrop(Widget& screen, std::string_view address) {
    auto& backdrop =
        screen.Add<Image>("Backdrop", Fill(), address, Gradient(Color(0.62f, 0.66f, 0.7f), Color(0.4f, 0.44f, 0.5f)));
    backdrop.Fit = Fit::Cover;
    return backdrop;
}

Label& AddMenuTitle(Widget& column, Term title, const TextStyle& style) {
    auto& label = column.Add<Label>("Title", std::move(title), style.Centered());
    AddDivider(column, true);
    return label;
}

// Falls back to the forest's factions when the profile's selected hero doesn't exist, so a text
// can be expanded before a hero is chosen.
MatchFactions MenuFactions() {
    const HeroId hero = PlayerProfile::Current().SelectedHero;
    return MatchFactions::Default(hero.Exists() ? hero->Faction : Faction::Forest);
}

std::string UiDescription(std::string_view id) {
    return DescriptionPreprocessor::GetUIDescription(id, MenuFactions());
}

} // namespace veyrun
