/*
 * Builds the profile screen on its first show and then hands control to whichever of three pages
 * the tab bar has selected. Escape, the default focus and the remaining gamepad input go to that
 * page, so those methods rely on Show having built it. The callback given to the tab bar is what
 * fills a page and moves the focus into it.
 */
#include "game/menus/profile/achievement_panel.h"

#include "game/menus/menu_widgets.h"
#include "game/menus/profile/achievements_tab.h"
#include "game/menus/profile/collection_panel.h"
#include "game/menus/profile/glossary_tab.h"
#include "game/menus/selection/rewards_preview_panel.h"
#include "game/menus/shared_menus.h"
#include "game/ui/controls/tab_panel.h"
#include "game/ui/ui_scene_controller.h"

namespace veyrun {

AchievementPanel::AchievementPanel() : SharedScreen({.Back = true, .Settings = true, .Terms = true}) {}

void AchievementPanel::Build(UISceneController& controller) {
    _controller = &controller;
    _rewardsPreview = &controller.Add<RewardsPreviewPanel>("ProfileRewards");
    _rewardsPreview->Init(controller);
    AddMenuBackdrop(*this).OnTap([this] { _controller->PopScreen(); });

    Widget& column = Add("Column", At(Anchor::Center).Sized(1500, 1010), Column(16));
    _tabs = &column.Add<TabPanel>("Tabs", Height(80));
    _tabs->BlocksPointer = true;
    Box& panel = AddPanel(column, "Panel", Grow(), Stack());
    const Placement page = Fill({40, 24});
    // The order must match the captions below, because CurrentPage uses the tab's number as an
    // index into this array: tab 1 is the glossary.
    _pages = {&panel.Add<AchievementsTab>("Achievements", page, controller, *_rewardsPreview),
              &panel.Add<GlossaryTab>("Glossary", page, controller),
              &panel.Add<CollectionPanel>("Collection", page, controller)};
    for (size_t i = 0;
         const char* caption : {"UI_profile_achievements", "UI_profile_glossary", "UI_profile_collection"})
        _tabs->AddTab(UiTerm(caption), _pages[i++]).Caption().Style.Size = 38;
    Add<MenuDetails>("Details");

    _tabs->Init([this](int, bool) {
        CurrentPage().Show();
        LayOutNow();
        _controller->TryMoveToNode(DefaultNavigationNode());
    });
}

void AchievementPanel::Show(UISceneController& controller) {
    if (!_controller) Build(controller);
    SetActive(true);
    // Nothing else here fills the page, so even an unchanged tab is switched to again, for the
    // sake of the callback set in Build.
    _tabs->SwitchTab(_tabs->CurrentTab());
}

ProfileTab& AchievementPanel::CurrentPage() const {
    return *_pages[size_t(_tabs->CurrentTab())];
}

void AchievementPanel::Hide() {
    // While the rewards preview is up, this screen stays active behind it.
    if (!_rewardsPreview->IsActive()) SetActive(false);
}

bool AchievementPanel::HandleEscape() {
    return CurrentPage().HandleEscape();
}

GamepadNavigationNode* AchievementPanel::DefaultNavigationNode() {
    return CurrentPage().DefaultNavigationNode();
}

void AchievementPanel::UpdateGamepadInput(GamepadInputActions& input) {
    // Both exits return at once, so that neither the tabs nor the page act on input after the
    // screen was left.
    if (input.Select.ConsumePress()) return _controller->PopScreen();
    if (input.MenuButton.ConsumePress()) return _controller->ReplaceToPauseMenu();
    _tabs->UpdateGamepadInput(input.BumperLeft, input.BumperRight);
    CurrentPage().UpdateGamepadInput(input);
}

} // namespace veyrun
