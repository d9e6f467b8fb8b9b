#pragma once

#include "core/battle/board/hex_list.h"
#include "game/ui/gamepad/gamepad_input.h"
#include "game/ui/theme.h"

#include <span>
#include <vector>

namespace veyrun {

class BattleScenePresenter;
class GamepadNavigationNode;
class MirelButton;
class PassiveAbilityPresenter;
class PlayerHandSlot;
struct DragAction;

/// Lets a gamepad do all that the pointer does in a battle: a cursor walks the hexes, and buttons or a push off the
/// board's edge reach the hand, the skills, the enemy's panel and the icons of enhancements and rules.
class BattleGamepadInput {
public:
    enum class State { CursorDefault, HandSelected, ActiveAction, SelectingDirectionForAction, PostVictory };

    /// The scene must have its HUD by the first call of anything else.
    explicit BattleGamepadInput(BattleScenePresenter& scene);

    /// The step to the neighbouring hex that a stick points at.
    static HexCoords Quantize(glm::vec2 stick);

    void Enable();
    void SetControlsMode(ButtonMode mode);
    void UpdateInput(GamepadInputActions& input);
    void OnNavigationInput(GamepadNavigationTick tick);
    /// True when the press took back a step of the pending action.
    bool UpdateCancelInput(GamepadButton& cancel);
    /// Each frame in gamepad mode.
    void Update();
    /// True when the focused card was discarded.
    bool OnDiscardButtonClick();
    /// Links the enhancement icons as the rows they are shown in, which stack upward, the rule icons as a column below
    /// them, and every enhancement down to the first rule, whose way up leads to the first enhancement.
    void RefreshEnhancementNavigation(std::span<PassiveAbilityPresenter* const> icons);

    void EndTurn() { ReturnToDefault(); }
    void PrepareUndo();
    void EndBattle();
    void Ending() { EndBattle(); }

    State CurrentState() const { return _currentState; }
    HexCoords SelectedPosition() const { return _selectedPosition; }
    Direction SelectedDirection() const { return _selectedDirection; }

private:
    /// What has the focus when neither the board nor the hand has.
    enum class Aside { None, Skills, Enhancements, Rules, EnemyPanel };

    // These answer whether they took the frame's input.
    bool UpdateSkillWheel(GamepadInputActions& input);
    bool UpdateBumpers(GamepadInputActions& input);
    bool UpdateAsides(GamepadInputActions& input);
    /// The press that opens the deck's piles, where the focus offers no card to discard.
    void UpdateDeckButton(GamepadButton& button);
    void UpdateDiscardHold(GamepadButton& button);
    bool OffersDiscard() const;
    void UpdateFacing(GamepadInputActions& input);
    void ConfirmCard();
    void ConfirmPawn();
    void ConfirmTarget();

    void NavigateBoard(glm::vec2 way);
    void NavigateTargets(glm::vec2 way);
    void NavigateHand(glm::vec2 way);
    void NavigateIcons(glm::vec2 way);
    void NavigateEnemyPanel(glm::vec2 way);

    void MoveCursor(HexCoords coords);
    void HideCursor();
    void SelectDefault();
    void SelectHand(bool onPreviousSelected);
    void StepHand(bool left);
    void RefreshDiscardHighlight();
    void TakeFocus();
    void RestoreFocus();

    void EnterIcons();
    void FocusIcon(Aside row, int index);
    bool IsActiveIcon(Aside row, int index) const;
    bool CanEnterIcons() const;
    int IconCount(Aside row) const;
    /// Null past either end of the row.
    MirelButton* Icon(Aside row, int index) const;
    void MakeWayForAside();
    void EnterEnemyPanel(bool forceBoss);
    void ReleaseAside();
    void LeaveAside();

    bool HasAction() const;
    bool BeginDragAndSelectTarget(DragAction action, Node& source);
    void EndDrag();
    void CancelDrag();
    void ReturnToDefault();

    BattleScenePresenter& _scene;
    Node& _gamepadCursor;
    State _currentState = State::CursorDefault;
    ButtonMode _buttonMode = ButtonMode::None;
    bool _enabled = false;

    HexCoords _selectedPosition{3, 3};
    std::vector<Direction> _validDirections;
    Direction _selectedDirection = Direction::None;
    PlayerHandSlot* _activeHandSlot = nullptr;
    Aside _aside = Aside::None;
    int _selectedIcon = 0;
    int _selectedEnhancement = 0;
};

} // namespace veyrun
