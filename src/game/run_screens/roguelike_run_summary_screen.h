#pragma once

#include "core/data/ids.h"
#include "game/ui/controls/mirel_button.h"
#include "game/ui/display_array.h"
#include "game/ui/screen.h"

namespace veyrun {

class CardDetailsPresenter;
class InventoryItemButton;
class UISceneController;

enum class RunVictoryState { Cancelled, Victory, Defeat };

/// Closes a run: its result, then the items that the profile's new levels unlock. It brings its own details view, so it
/// can stand in any scene.
class RoguelikeRunSummaryScreen : public Screen {
public:
    static constexpr float HideStatusDelay = 5.0f;
    static constexpr float HideStatusDuration = 1.5f;

    RoguelikeRunSummaryScreen();

    /// For a victory or a defeat, call it before the run is ended. The additional background hides the scene behind.
    void Show(UISceneController& controller, RunVictoryState victory, bool showAdditionalBackground);

    void Hide() override {}
    GamepadNavigationNode* DefaultNavigationNode() override;

private:
    void ShowResult(bool won);
    Task ShowLater();
    void ShowButtons();
    void ShowRewards();

    Image& _additionalBackground;
    Widget& _result;
    Box& _unlocks;
    DisplayArray<InventoryItemButton> _displays;
    Widget& _buttons;
    MirelButton& _mainMenuButton;
    MirelButton& _newRunButton;
    CardDetailsPresenter& _details;
    UISceneController* _controller = nullptr;
    std::vector<ItemId> _unlockedItems;
};

} // namespace veyrun
