#pragma once

#include "core/battle/error_prompt_kind.h"
#include "core/run/rules/deck_builder.h"
#include "game/run_screens/run_scene_screen.h"
#include "game/ui/display_array.h"

namespace veyrun {

namespace engine {
class ScrollView;
}
class CanvasFXRenderer;
class Collection3DModelDisplay;
class DeckBuilderDragButton;
class DeckBuilderRepairConfirmPanel;
class ErrorPrompt;
class GamepadNavigationGroup;
class InventoryItemButton;
class LumiCostDisplay;
class LumiGainDisplay;
class RoguelikeStatePanel;
class TabPanel;

/// Where the player looks through the run's deck and spends lumi, orbs and lumi globes on it. Every change is a drag
/// from a tool or an orb to a card or a skill, or a click on the one and then on the other, and is made to the run at
/// once. A slot is a deck position, `Inventory::HeroCardIdx` or `Inventory::CommanderCardIdx`.
class DeckBuilderPresenter final : public RunSceneScreen {
public:
    enum class State { Normal, DraggingOrb, DraggingLumiGlobe, DraggingDestroy, DraggingUpgrade, DraggingHealFatigue };
    enum class Tab { Orbs, Preview3D };

    explicit DeckBuilderPresenter(RoguelikeMapController& controller);

    void Show();
    State CurrentState() const { return _currentState; }

    // What the tutorial points at and waits for.
    InventoryItemButton& GetDisplayContainerFor(int slot) const;
    /// The tool that starts one of the three tool states.
    DeckBuilderDragButton& ToolFor(State state) const;
    const std::vector<InventoryItemButton*>& OrbTiles() const { return _orbTiles->ActiveDisplays; }
    bool Tutorial_GetDestroyDone() const { return _destroyedCard.has_value(); }
    /// While it is locked, the screen cannot be left.
    void LockForTutorial(bool locked) { _lockedByTutorial = locked; }

    void OnReturn() override { Show(); }
    void Hide() override;
    bool BackButtonVisible() const override;
    bool HandleEscape() override;
    GamepadNavigationNode* DefaultNavigationNode() override;
    void UpdateGamepadInput(GamepadInputActions& input) override;

private:
    static constexpr int CardsPerRow = 4;
    static constexpr int VisibleCardRows = 3;
    static constexpr int VisibleOrbRows = 2;

    /// A tile that can be pointed at.
    struct Target {
        enum class Kind { Card, Skill, Orb };
        Kind Type = Kind::Card;
        int Idx = 0;
        bool operator==(const Target&) const = default;
    };

    // Building and showing.
    void BuildCompanions(Widget& frame);
    void BuildDeck(Widget& frame);
    void BuildWorkbench(Widget& frame);
    void AddTool(Widget& row, State state, std::string name, std::string_view icon, Color light,
                 const std::string& textId);
    HexButton::CallbackSet CallbacksFor(Target::Kind kind);
    void ShowTiles();
    void ShowSlot(int slot);
    void RefreshStatuses();
    void LinkCardGrid(bool dragging);
    void LinkOrbGrid();
    HexStatus RestingStatus(Target target) const;
    /// The deck, the guide, the hero and the skills, in the order in which a gamepad drag tries them.
    std::vector<Target> Targets() const;
    InventoryItemButton& TileOf(Target target) const;
    bool OnPreviewTab() const;
    void OnSwitchTab();
    void PreviewModel(int slot);

    // Pointing.
    int& MousedOverIdx(Target::Kind kind);
    /// The card slot, else the skill, else the orb, as the gamepad aims.
    std::optional<Target> MousedOver() const;
    /// What a drop lands on: a card slot, else a skill.
    std::optional<Target> DropTarget() const;
    void ForgetMousedOver();
    void Update() override;
    void OnTileClick(Target target);
    void Enter(Target target);
    void Leave(Target target);
    void AimBesideFinger(glm::vec2 point);
    /// With a gamepad the grids turn their pages by whole rows to keep the focus in view.
    void FollowCard(int slot);
    void FollowOrb(int orbIdx);
    void Describe(Target target);
    void DescribeSlot(int slot);
    void ShowCost(int cost, int slot);
    void HideCost();

    // Dragging.
    bool Accepts(State state, Target target) const;
    ErrorPromptKind Refusal(State state) const;
    void BeginOrbDrag(int orbIdx, bool addOffset);
    void BeginDrag(State state, MirelButton& source, bool addOffset);
    void Drop();
    void Apply(State state, Target target, Widget& source);
    void PlaceOrb(int orbIdx, int slot);
    void EndDrag();
    /// False when there is no drag.
    bool CancelDrag();
    void ReturnFocusTo(MirelButton* source);
    void SetDestroyedCard(std::optional<DeckBuilder::DestroyedCard> card);

    InventoryItemButton* _heroTile;
    InventoryItemButton* _guideTile;
    InventoryItemButton* _undoButton;
    std::optional<DisplayArray<InventoryItemButton>> _cardTiles, _skillTiles, _orbTiles;
    std::vector<std::pair<State, DeckBuilderDragButton*>> _tools;
    ScrollView* _cardGrid;
    ScrollView* _orbGrid;
    GamepadNavigationGroup* _cardGroup;
    GamepadNavigationGroup* _orbGroup;
    Widget* _noOrbsNote;
    RoguelikeStatePanel* _statePanel;
    TabPanel* _tabPanel;
    Collection3DModelDisplay* _model;
    LumiCostDisplay* _costMarker;
    LumiGainDisplay* _gainMarker;
    CanvasFXRenderer* _effects;
    ErrorPrompt* _errorPrompt;
    DeckBuilderRepairConfirmPanel* _replaceOrbPanel;

    State _currentState = State::Normal;
    MirelButton* _dragSource = nullptr;
    uint64_t _dragStartFrame = 0;
    int _draggedOrb = 0;
    /// The press that is under way began by dropping something.
    bool _pressEndedDrag = false;
    /// A dragging finger aims beside itself, so that it does not hide its target.
    bool _offsetIsActive = false;
    // What the pointer or the gamepad's focus is on, one of each kind: an orb stays pointed at while it is dragged
    // to a card or a skill.
    int _mousedOverCardIdx = Inventory::InvalidItemIdx;
    int _mousedOverSkillIdx = Inventory::InvalidItemIdx;
    int _mouseOverOrbIdx = Inventory::InvalidItemIdx;
    // Where the grids were last scrolled for.
    const InventoryItemButton* _prevPresenter = nullptr;
    int _prevIdx = 0;
    int _prevOrbIdx = 0;
    std::optional<DeckBuilder::DestroyedCard> _destroyedCard;
    bool _lockedByTutorial = false;
};

} // namespace veyrun
