#pragma once

#include "core/data/ids.h"
#include "game/ui/controls/mirel_button.h"
#include "game/ui/display_array.h"
#include "game/ui/shared_panels.h"

namespace veyrun {

class CardDetailsPresenter;
class InventoryItemButton;
class PassiveAbilityPresenter;
class TooltipBox;
struct Inventory;

/// The status panel's region of the gamepad's graph: its icons leave it to the right, back to the screen beside it,
/// and by no other way.
class StatePanelGamepadNavigation final : public GamepadNavigationGroup {
public:
    StatePanelGamepadNavigation() { KeepsToLinks = true; }

    UISceneController* Controller = nullptr;

protected:
    GamepadNavigationNode* GetRightInternal() override;
};

/// The current run at a glance: its hero, what it carries, and the way to the deck builder. It follows the run by
/// itself, and keeps what it last showed when there is none.
class RoguelikeStatePanel final : public Box, public IStatePanel {
public:
    /// The deck builder's own panel does without the hero and the button.
    RoguelikeStatePanel(CardDetailsPresenter& details, bool withHero);

    InventoryItemButton& Portrait;
    Widget& Counters;
    MirelButton& DeckBuilderButton;
    bool ForceTrinketUnselectable = false;

    void Init(UISceneController& controller) override { _navigation.Controller = &controller; }
    void Show(bool shown) override { SetActive(shown); }
    bool IsShown() const override { return IsActive(); }
    void SetControlMode(ButtonMode mode) override { ApplyControlsMode(*this, mode); }
    void UpdateSecondaryConfirmInput(GamepadButton& input) override { DeckBuilderButton.UpdateInput(input); }

private:
    void LateUpdate() override;
    void ShowHero(const Inventory& inventory);
    void ShowEnhancements(const std::vector<EnhancementId>& enhancements);

    CardDetailsPresenter& _details;
    Label& _lumiCounter;
    Label& _cardsInDeckCounter;
    Label& _orbCounter;
    Widget& _enhancementGrid;
    DisplayArray<PassiveAbilityPresenter> _passivePresenters;
    TooltipBox& _fatigueDisplay;
    StatePanelGamepadNavigation& _navigation;
    std::vector<EnhancementId> _displayedEnhancements;
    /// The hero's card, attack, health and fatigue.
    std::optional<std::array<int, 4>> _displayedHero;
};

} // namespace veyrun
