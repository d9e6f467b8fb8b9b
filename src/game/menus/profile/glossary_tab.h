/// The rules to look up: mechanics, each with a page and a picture or film, and abilities, each with a tooltip.
#pragma once

#include "game/menus/profile/profile_tab.h"

#include <array>

namespace veyrun {

class GlossaryGameMechanicDetailsDisplay;

class GlossaryTab final : public TabbedGrids {
public:
    explicit GlossaryTab(UISceneController& controller);

    bool HandleEscape() override;
    GamepadNavigationNode* DefaultNavigationNode() override { return EntryNode(false); }
    void UpdateGamepadInput(GamepadInputActions& input) override;

private:
    void AddMechanics(Widget& grid);
    void AddAbilities(Widget& grid);
    /// The focus enters at the right end of the first row when it comes by moving left.
    GamepadNavigationNode* EntryNode(bool left);

    /// By inner tab.
    std::array<GamepadNavigation::Nodes, 2> _entries;
    GlossaryGameMechanicDetailsDisplay* _details = nullptr;
    /// The entry whose page is open.
    MirelButton* _opened = nullptr;
};

} // namespace veyrun
