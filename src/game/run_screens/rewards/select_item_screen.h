#pragma once

#include "core/run/inventory/inventory_item.h"
#include "game/run_screens/run_scene_screen.h"
#include "game/ui/display_array.h"

namespace veyrun {

namespace engine {
class ScrollView;
}
class InventoryItemButton;

/// Answers the run's pending request for some of its items. It cannot be left without a decision.
class SelectItemScreen final : public RunSceneScreen {
public:
    explicit SelectItemScreen(RoguelikeMapController& controller);

    /// There is at least one item.
    void Show(int countMin, int countMax, std::vector<ItemInstance> items);

    GamepadNavigationNode* DefaultNavigationNode() override;
    void UpdateGamepadInput(GamepadInputActions& input) override { _continueButton->UpdateInput(input.Special); }

private:
    static constexpr int NoTile = -1;

    void OptionMouseEnter(int idx);
    void OptionMouseExit(int idx);
    void OnClick(int idx);
    void Refresh();
    void OnContinueClicked();

    ScrollView* _grid;
    Label* _purpose;
    Label* _choicesLeft;
    MirelButton* _continueButton;
    std::optional<DisplayArray<InventoryItemButton>> _displays;
    std::vector<ItemInstance> _displayed;
    /// In the order in which they were picked.
    std::vector<int> _selected;
    int _countMin = 0;
    int _countMax = 0;
    int _mousedOver = NoTile;
    /// The tile that the grid was last scrolled for.
    int _prevIdx = 0;
};

} // namespace veyrun
