#pragma once

#include "core/run/rules/node_rules.h"
#include "game/run_screens/run_scene_screen.h"

namespace veyrun {

class InventoryItemButton;

/// The two worlds that the next chapter can be played in, each with a taste of what its boss offers.
class WorldSelectionScreen final : public RunSceneScreen {
public:
    explicit WorldSelectionScreen(RoguelikeMapController& controller);

    void Show();
    GamepadNavigationNode* DefaultNavigationNode() override { return &_worlds[0].Button->Leaf(); }

private:
    struct WorldSelectionButton {
        MirelButton* Button;
        Image* Picture;
        Label* Name;
        InventoryItemButton* Item;
        InventoryItemButton* Trinket;
    };

    void Highlight(int selected);
    void ShowPreview(InventoryItemButton& tile, const ItemInstance& item);

    std::array<WorldSelectionButton, 2> _worlds{};
    std::array<WorldChoice::Option, 2> _options;
};

} // namespace veyrun
