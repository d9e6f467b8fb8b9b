/// The rules to look up: mechanics, each with a page and a picture or film, and abilities, each with a tooltip.
#pragma once

#include "game/menus/profile/profile_tab.h"

namespace veyrun {

class GlossaryAbilityPanel;
class GlossaryGameMechanicsPanel;

class GlossaryTab final : public TabbedGrids {
public:
    enum class Tab { Mechanics, Abilities };

    explicit GlossaryTab(UISceneController& controller);

    bool HandleEscape() override;
    GamepadNavigationNode* DefaultNavigationNode() override { return DefaultNavigationNode(false); }
    /// `left` when the focus comes by moving left past a grid's edge: it then enters at the right end of the first row.
    GamepadNavigationNode* DefaultNavigationNode(bool left);
    void UpdateGamepadInput(GamepadInputActions& input) override;

private:
    void OnSwitchTab(int tab, bool left);

    GlossaryGameMechanicsPanel& _mechanicsTab;
    GlossaryAbilityPanel& _abilitiesTab;
};

} // namespace veyrun
