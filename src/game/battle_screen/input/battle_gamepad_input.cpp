/*
 * Lets a gamepad play the battle by moving one focus among the board, the hand and the panels
 * around them. Buttons come in through `UpdateInput`, which offers them to one claimant after
 * another, and steps of the stick through `OnNavigationInput`; both call `Update` first, to bring
 * the focus in line with a battle that may have changed. `_currentState` tells what the focus does
 * in the battle itself, while `_aside` lays a panel over it and leaves that state in place for
 * `RestoreFocus`. The drag belongs to `ActionsManager`, so the state here has to be kept in step
 * with it: begin, move the cursor among targets, perhaps choose a facing, dispatch, end.
 */
#include "game/battle_screen/input/battle_gamepad_input.h"

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/battle/player_checks.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/board/board_manager_presenter.h"
#include "game/battle_screen/board/pawns_manager_presenter.h"
#include "game/battle_screen/displayed.h"
#include "game/battle_screen/hud/cards/deck_preview_button.h"
#include "game/battle_screen/hud/cards/player_hand_presenter.h"
#include "game/battle_screen/hud/enemy_panel.h"
#include "game/battle_screen/hud/rules_panel.h"
#include "game/battle_screen/hud/skill_buttons_panel.h"
#include "game/battle_screen/hud/turn_buttons.h"
#include "game/battle_screen/hud/tutorial_bubble.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/battle_screen/input/actions_manager.h"
#include "game/battle_screen/input/aiming_aids.h"
#include "game/presentation/stage/stage.h"
#include "game/ui/popups/error_prompt.h"

namespace veyrun {
namespace {

using enum BattleGamepadInput::State;
using DiscardState = DeckPreviewButton::CardDiscardState;

// Callers pass neighbours that may lie off the board, so the coordinates are checked before
// anything is looked up. A hex that is neither walkable nor special can still be selected for its
// spawner, if the spawn found there counts at least one or is fog.
bool IsSelectable(HexCoords coords) {
    const BoardManager& board = Displayed().BoardManager;
    if (!Board::CoordsValid(coords)) return false;
    if (board.IsWalkable(coords) || board.TryGetSpecialHex(coords)) return true;
    const auto spawner = board.TryGetSpawner(coords);
    if (!spawner) return false;
    const auto spawn = Displayed().GetSpawnerSpawn(*spawner, 0);
    return spawn.Count >= 1 || spawn.IsFog();
}

HexCoords DefaultPosition() {
    const Pawn* hero = Displayed().HumanPlayer().Hero();
    if (hero && hero->IsOnBoard()) return hero->Coordinates;
    // An entombed hero's hex lies off the board, and a decided battle may have lost its hero without fault.
    if (!hero && !Displayed().GameFinished)
        LogError("Tried to auto-select hero position but no hero was found. Defaulting to (3,3)");
    return {3, 3};
}

// The straight distance between the centres in the world, not a number of steps.
float WorldDistance(HexCoords a, HexCoords b) {
    return glm::distance(HexPosition(a), HexPosition(b));
}

} // namespace

BattleGamepadInput::BattleGamepadInput(BattleScenePresenter& scene)
    : _scene(scene), _gamepadCursor(scene.Stage.World.Add<EffectNode>("GamepadCursor", "effect:move_marker")) {
    _gamepadCursor.SetActive(false);
}

// Splits the circle into six sectors of 60 degrees, one for each neighbour. A stick within 30
// degrees of level goes sideways: (1, 0.5) gives {1, -1}, as 0.5 is below 0.577, while (0.5, 0.8)
// gives {0, -1}. An x of exactly 0 counts as left, and a stick at rest still yields {-1, 0}, so
// callers must rule that out themselves.
HexCoords BattleGamepadInput::Quantize(glm::vec2 stick) {
    constexpr float Tan30 = 0.57735026f;
    if (std::abs(stick.y) < Tan30 * std::abs(stick.x)) return stick.x > 0 ? HexCoords{1, -1} : HexCoords{-1, 1};
    if (stick.y >= 0) return stick.x > 0 ? HexCoords{0, -1} : HexCoords{-1, 0};
    return stick.x > 0 ? HexCoords{1, 0} : HexCoords{0, 1};
}

void BattleGamepadInput::Enable() {
    _enabled = true;
    TakeFocus();
}

// Only a real change of mode resets the focus. On a change away from the gamepad `TakeFocus` does
// nothing, which leaves the cursor hidden and the drag cancelled.
void BattleGamepadInput::SetControlsMode(ButtonMode mode) {
    if (std::exchange(_buttonMode, mode) != mode && _enabled && _currentState != PostVictory) {
        ReturnToDefault();
        TakeFocus();
    }
    _scene.UI.TutorialBubble.SetControlsMode(mode);
}

void BattleGamepadInput::TakeFocus() {
    if (_buttonMode != ButtonMode::Gamepad || _currentState == PostVictory) return;
    if (_scene.Actions.InMulligan())
        SelectHand(false);
    else
        SelectDefault();
}

// The targets of a running action were found in the state that is about to be undone. A focus
// without an action stays where it is, and `Update` refreshes it afterwards.
void BattleGamepadInput::PrepareUndo() {
    if (HasAction()) ReturnToDefault();
}

void BattleGamepadInput::EndBattle() {
    // Has to come before the state is set, because `ReturnToDefault` does nothing after victory.
    ReturnToDefault();
    _currentState = PostVictory;
}

void BattleGamepadInput::Update() {
    // The board drops a drag that is no longer allowed.
    if (HasAction() && !_scene.Actions.ActiveAction()) {
        // `EndDrag` goes back only one step from the choice of a facing. Setting this state first
        // makes it leave the whole action.
        _currentState = ActiveAction;
        EndDrag();
    }
    // Drawn anew at each update, since the hex's place on the canvas depends on the view.
    if (HasAction()) return _scene.Actions.UpdateActionTrace(_scene.HexToCanvas(_selectedPosition));
    if (_aside != Aside::None || _scene.UI.ScreenExists()) return;

    // The battle changes under a resting focus: a played card leaves its slot, an undo replaces the pawns.
    if (_currentState == HandSelected && !_scene.UI.PlayerHand.SelectedSlot().IsDisplayingCard)
        SelectHand(true);
    else if (_currentState == CursorDefault && _gamepadCursor.IsActive())
        _scene.Actions.Hover.CheckPawnHover(_selectedPosition);
}

// The order decides who gets a button that several could use: the end of turn, the skill wheel,
// the bumpers, the deck, the panels, a lesson's bubble, the mulligan, and the board last. A
// claimant that takes over returns, so that one press does not act twice.
void BattleGamepadInput::UpdateInput(GamepadInputActions& input) {
    if (!_enabled || _currentState == PostVictory) return;
    Update();
    UIManager& ui = _scene.UI;
    const bool inMulligan = _scene.Actions.InMulligan();
    if (!ui.TutorialBubble.IsActive() && !inMulligan && ui.TurnEndButton.IsActiveInTree()) {
        const auto result = ui.TurnEndButton.HandleGamepadInput(input);
        if (result.PredictionOpened || result.NextTurn) return;
    }
    if (UpdateSkillWheel(input) || UpdateBumpers(input)) return;
    UpdateDeckButton(input.SecondaryConfirm);
    if (UpdateAsides(input)) return;

    if (ui.TutorialBubble.IsActive()) {
        ui.TutorialBubble.UpdateInput(input.Confirm);
        return;
    }
    // The board gets the focus once the hand reports that the mulligan is done; until then nothing
    // below is reached.
    if (inMulligan) {
        if (ui.PlayerHand.UpdateMulliganInput(input)) SelectDefault();
        return;
    }
    UpdateDiscardHold(input.SecondaryConfirm);
    // Confirm is consumed before `AllowActions` is asked, so a press made while the board is
    // closed is used up and does not act later.
    if (_currentState == SelectingDirectionForAction) {
        UpdateFacing(input);
    } else if (input.Confirm.ConsumePress() && _scene.Actions.AllowActions()) {
        ui.TurnEndButton.HidePrediction();
        if (_currentState == HandSelected)
            ConfirmCard();
        else if (_currentState == CursorDefault)
            ConfirmPawn();
        else
            ConfirmTarget();
    }
}

// Returns whether the press was used. Without an action it is left unconsumed for others. While a
// facing is chosen, one press goes back to the target and a second drops the action.
bool BattleGamepadInput::UpdateCancelInput(GamepadButton& cancel) {
    if (!HasAction() || !cancel.ConsumePress()) return false;
    EndDrag();
    return true;
}

// The wheel is open as long as its button is held, and letting go takes up the chosen skill. The
// result is true while the wheel keeps the input to itself; on release it is false, so the rest of
// the frame's input goes on.
bool BattleGamepadInput::UpdateSkillWheel(GamepadInputActions& input) {
    SkillButtonsPanel& skills = _scene.UI.SkillButtons;
    const bool isHeld = input.SkillSelect.TryGetHoldProgress() && skills.IsActiveInTree() && skills.CanInteract();
    if (_aside != Aside::Skills) {
        if (!isHeld) return false;
        // A card being aimed goes back to the hand, a facing being chosen back to its target, as Cancel takes them.
        if (HasAction()) EndDrag();
        HideCursor();
        // Clears `_aside`, so it has to come before the wheel claims it.
        ReleaseAside();
        _aside = Aside::Skills;
        skills.BeginGamepadInteraction();
    }
    if (isHeld) {
        skills.UpdateGamepadInput(input.Navigate);
        if (!input.Cancel.ConsumePress()) return true;
        // Otherwise the button, still held down, would open the wheel again on the next update.
        input.SkillSelect.CancelHold();
        ReleaseAside();
        RestoreFocus();
        _scene.Actions.ClearPrediction();
        return true;
    }
    // Cleared by hand, as `ReleaseAside` would end the interaction itself and drop the skill that
    // it returns.
    _aside = Aside::None;
    SkillButton& chosen = skills.EndGamepadInteraction();
    // The wheel offers only skills that are ready; one whose effect finds nothing to aim at is told so by the
    // empty target list, as a card without a target is.
    const bool isUsable = PlayerChecks::IsSkillAvailable(Displayed(), chosen.Skill) && chosen.IsActiveInTree() &&
                          _scene.Actions.AllowActions();
    // With nothing taken up the focus would stay nowhere, the cursor hidden and the hand let go.
    if (!isUsable || !BeginDragAndSelectTarget(chosen.GetDragAction(), chosen)) RestoreFocus();
    return false;
}

// The first press only brings the focus to the hand; further ones step through the cards. Left
// wins when both are pressed.
bool BattleGamepadInput::UpdateBumpers(GamepadInputActions& input) {
    if (!_scene.UI.PlayerHand.IsActiveInTree() || !_scene.UI.PlayerHand.CanGamepadSelect()) return false;
    const bool left = input.BumperLeft.ConsumePress();
    if (!left && !input.BumperRight.ConsumePress()) return false;
    // Must be read before `CancelDrag` forgets the active slot. A card being aimed counts as in
    // hand, so a bumper drops it and goes on to its neighbour.
    const bool wasInHand = _currentState == HandSelected || _activeHandSlot;
    CancelDrag();
    ReleaseAside();
    SelectHand(wasInHand);
    if (wasInHand) StepHand(left);
    return true;
}

// `SecondaryConfirm` serves both the deck button and the discard. This tells which of them gets
// it.
bool BattleGamepadInput::OffersDiscard() const {
    return _currentState == HandSelected && !_scene.UI.PlayerHand.SelectedSlot().IsGuide() &&
           !_scene.Actions.InMulligan();
}

void BattleGamepadInput::UpdateDeckButton(GamepadButton& button) {
    DeckPreviewButton& deck = _scene.UI.DeckPreviewButton;
    // A lesson hides the button to rule discarding out.
    if (deck.IsActiveInTree() && _currentState != ActiveAction && !OffersDiscard()) deck.UpdateInput(button);
}

void BattleGamepadInput::UpdateDiscardHold(GamepadButton& button) {
    DeckPreviewButton& deck = _scene.UI.DeckPreviewButton;
    if (!deck.IsActiveInTree()) return;
    // Without a hold this passes 0, so progress shown for an earlier hold does not remain.
    deck.OnGamepadHold(button.TryGetHoldProgress().value_or(0));
    // A discard that is possible takes a completed hold. When it is not, a plain press already
    // makes the attempt, and `TryDiscardCardFromHand` decides.
    if (deck.CanDiscard() ? button.ConsumeHold() : button.ConsumePress()) OnDiscardButtonClick();
}

// The attempt is the last condition because it acts: it must not run for a focus outside the hand
// or a slot without a card. After a discard the focus goes to the hex last selected, as no slot is
// active for `EndDrag` to return to.
bool BattleGamepadInput::OnDiscardButtonClick() {
    const PlayerHandSlot& slot = _scene.UI.PlayerHand.SelectedSlot();
    if (_currentState != HandSelected || _aside != Aside::None || !slot.HoldsCard() ||
        !_scene.UI.DeckPreviewButton.IsActiveInTree() || !_scene.Actions.TryDiscardCardFromHand(slot.DisplayedCard))
        return false;
    _scene.UI.DeckPreviewButton.OnGamepadHold(0);
    EndDrag();
    return true;
}

// True when a panel has the focus, has just taken it or has just let it go. `UpdateInput` then
// stops, so a Confirm does not reach the board from a panel.
bool BattleGamepadInput::UpdateAsides(GamepadInputActions& input) {
    const bool showsBoss = _scene.UI.EnemyPanel.CanGamepadSelect();
    if (_aside == Aside::Enhancements || _aside == Aside::Rules) {
        if (showsBoss && input.AnalogPressRight.ConsumePress())
            EnterEnemyPanel(true);
        else if (input.AnalogPressLeft.ConsumePress())
            LeaveAside();
        return true;
    }
    // The stick's press reaches the icons only by way of the enhancements; a push off the board reaches rules too.
    if (IconCount(Aside::Enhancements) > 0 && CanEnterIcons() && input.AnalogPressLeft.ConsumePress()) {
        EnterIcons();
        return true;
    }
    if (_aside == Aside::EnemyPanel) {
        if (input.AnalogPressRight.ConsumePress()) LeaveAside();
        return true;
    }
    if (showsBoss && input.AnalogPressRight.ConsumePress()) {
        EnterEnemyPanel(true);
        return true;
    }
    return false;
}

void BattleGamepadInput::ConfirmCard() {
    PlayerHandSlot& slot = _scene.UI.PlayerHand.SelectedSlot();
    // A card that has left the hand since its slot was drawn is not played.
    if (!slot.HoldsCard() || Displayed().CurrentPlayer().FindCardInHand(*slot.DisplayedCard) == BattleDeck::NoSlot)
        return;
    // Mana first, then a hero on the board; any other reason shows as the lack of a target.
    if (const ErrorPromptKind reason = slot.DisplayedCard->WhyUnusable(Displayed()); reason != ErrorPromptKind::None) {
        _scene.UI.ErrorPrompt.Show(reason);
    } else if (BeginDragAndSelectTarget(slot.GetDragAction(), slot)) {
        // Set only after the drag has begun, because the call above may cancel an older action and
        // with it clear `_activeHandSlot`. The slot is what brings the focus back to the hand when
        // the drag ends.
        slot.HighlightActive();
        _activeHandSlot = &slot;
    }
}

void BattleGamepadInput::ConfirmPawn() {
    const Pawn* pawn = Displayed().PawnsManager.TryGetPawn(_selectedPosition);
    PawnPresenter* view = pawn ? _scene.Pawns.TryGetPawnPresenter(*pawn) : nullptr;
    // A pawn that may not act is passed over without a prompt.
    if (!view || PlayerChecks::CheckPawn(Displayed(), *pawn)) return;
    DragAction action = _scene.Actions.MoveAttackAction(*pawn);
    action.DefaultDirection = Direction::Dir1;
    _scene.Actions.BeginDrag(std::move(action), *view, false);
    // The state comes before the cursor, since `MoveCursor` shows targets and a prediction only in
    // `ActiveAction`. The cursor starts on the pawn itself.
    _currentState = ActiveAction;
    MoveCursor(_selectedPosition);
}

bool BattleGamepadInput::BeginDragAndSelectTarget(DragAction action, Node& source) {
    // The empty list has to be sorted out first, as `std::ranges::min` needs at least one element.
    if (action.Targets.empty()) {
        _scene.UI.ErrorPrompt.Show(ErrorPromptKind::NoValidTarget);
        return false;
    }
    // A skill taken up while a card still waits for its facing replaces the card, whose slot must not stay marked.
    if (HasAction()) CancelDrag();
    const auto fromHero = [hero = DefaultPosition()](HexTarget target) { return WorldDistance(hero, target.Coords); };
    // Taken before the action is moved into `BeginDrag`. The distance is measured from the hero,
    // and of equally near targets the first in the list wins.
    const HexCoords nearest = std::ranges::min(action.Targets, {}, fromHero).Coords;
    action.DefaultDirection = Direction::Dir1;
    _scene.UI.PlayerHand.OnGamepadDeselect();
    _scene.Actions.BeginDrag(std::move(action), source, false);
    _currentState = ActiveAction;
    MoveCursor(nearest);
    return true;
}

void BattleGamepadInput::ConfirmTarget() {
    const DragAction& action = *_scene.Actions.ActiveAction();
    _validDirections = action.DirectionsAt(_selectedPosition);
    // A hex without a target ignores Confirm, and the aiming goes on.
    if (_validDirections.empty()) return;
    // A hex that offers no facing is played at once. One real facing on offer is enough to open
    // the choice.
    if (std::ranges::none_of(_validDirections, IsValid)) {
        _scene.Actions.Dispatch({_selectedPosition});
        return EndDrag();
    }
    _currentState = SelectingDirectionForAction;
    // A spell's facing filter may rule the default facing out; the first offered one stands in for it, so that a
    // Confirm at once never plays a target that the action does not have.
    const bool offersDefault = action.HasTarget({_selectedPosition, action.DefaultDirection});
    _selectedDirection = offersDefault ? action.DefaultDirection : _validDirections.front();
    _gamepadCursor.SetActive(false);
    _scene.Actions.UpdatePrediction({_selectedPosition, _selectedDirection});
}

void BattleGamepadInput::UpdateFacing(GamepadInputActions& input) {
    constexpr float DeadZone = 0.3f;
    ActionsManager& actions = _scene.Actions;
    // A stick pushed by 0.3 or less keeps the facing chosen last, so it can be let go before
    // Confirm. A push towards a facing that is not offered changes nothing either.
    if (const glm::vec2 stick = input.Navigate.Value(); glm::length(stick) > DeadZone) {
        const Direction facing = GetDirectionFromOffset(Quantize(stick));
        if (facing != _selectedDirection && actions.ActiveAction()->HasTarget({_selectedPosition, facing})) {
            _selectedDirection = facing;
            actions.UpdatePrediction({_selectedPosition, facing});
        }
    }
    actions.Indicator.Show(_selectedPosition, _validDirections, _selectedDirection,
                           actions.ActiveAction()->DefaultDirection);
    if (!input.Confirm.ConsumePress()) return;
    actions.Dispatch({_selectedPosition, _selectedDirection});
    // The stick that chose the facing must not walk the cursor off.
    input.Navigate.CancelHold();
    // Without this `EndDrag` would take the dispatched action for a facing still being chosen and
    // go back to its target.
    _currentState = ActiveAction;
    EndDrag();
}

// Speaks for the state kept here. The board may already have dropped its drag, until `Update`
// notices.
bool BattleGamepadInput::HasAction() const {
    return _currentState == ActiveAction || _currentState == SelectingDirectionForAction;
}

// Goes back one step: from a facing to its target, and from a target to the hand if a card was
// aimed, else to the board.
void BattleGamepadInput::EndDrag() {
    _selectedDirection = Direction::None;
    if (_currentState == SelectingDirectionForAction) {
        _currentState = ActiveAction;
        return MoveCursor(_selectedPosition);
    }
    // Read first, because `CancelDrag` clears the slot.
    const bool cameFromHand = _activeHandSlot != nullptr;
    CancelDrag();
    if (cameFromHand) return SelectHand(true);
    _currentState = CursorDefault;
    MoveCursor(_selectedPosition);
}

// Drops the action whole but gives the focus no new place; that is left to the caller. It may be
// called without an action, and a focus in the hand keeps its state.
void BattleGamepadInput::CancelDrag() {
    _selectedDirection = Direction::None;
    _scene.Actions.CancelDrag();
    if (_activeHandSlot) std::exchange(_activeHandSlot, nullptr)->ClearHighlightActive();
    if (HasAction()) _currentState = CursorDefault;
}

void BattleGamepadInput::ReturnToDefault() {
    // Once the battle is decided the board takes no more input, whatever asks for the focus back.
    if (_currentState == PostVictory) return;
    CancelDrag();
    ReleaseAside();
    _scene.UI.PlayerHand.OnGamepadDeselect();
    // The state says cursor while the cursor is hidden. `Update` therefore also checks that the
    // cursor is active before it refreshes the hover.
    _currentState = CursorDefault;
    HideCursor();
}

// Set `_currentState` before calling this: it decides whether the hex is hovered or aimed at. The
// position is stored in either case, even when no field is found to show the aim on.
void BattleGamepadInput::MoveCursor(HexCoords coords) {
    _scene.UI.PlayerHand.OnGamepadDeselect();
    _selectedPosition = coords;
    _gamepadCursor.Transform.Position = HexPosition(coords);
    _gamepadCursor.SetActive(true);
    ActionsManager& actions = _scene.Actions;
    if (_currentState != ActiveAction) {
        actions.Hover.CheckPawnHover(coords);
        actions.Hover.SetFieldHover(coords);
    } else if (FieldPresenter* field = _scene.Board.TryGetFieldPresenter(coords); field && actions.ActiveAction()) {
        actions.ShowDragVisuals(*field);
        actions.UpdatePrediction({coords});
    }
}

// Leaves `_selectedPosition` alone, so that `RestoreFocus` can bring the cursor back to the same
// hex.
void BattleGamepadInput::HideCursor() {
    _gamepadCursor.SetActive(false);
    _scene.Actions.ClearPrediction();
    _scene.Actions.Hover.ClearPawnHover();
    _scene.Actions.Hover.ClearHover();
}

void BattleGamepadInput::SelectDefault() {
    _scene.UI.PlayerHand.OnGamepadDeselect();
    _currentState = CursorDefault;
    MoveCursor(DefaultPosition());
}

// A hand that cannot be selected sends the focus to the board instead, except in the mulligan. The
// argument chooses whether the slot selected before is kept.
void BattleGamepadInput::SelectHand(bool onPreviousSelected) {
    if (!_scene.UI.PlayerHand.CanGamepadSelect() && !_scene.Actions.InMulligan()) return SelectDefault();
    HideCursor();
    _currentState = HandSelected;
    _scene.UI.PlayerHand.OnGamepadSelect(onPreviousSelected);
    RefreshDiscardHighlight();
}

void BattleGamepadInput::StepHand(bool left) {
    if (left)
        _scene.UI.PlayerHand.HandleNavigationLeft();
    else
        _scene.UI.PlayerHand.HandleNavigationRight();
    RefreshDiscardHighlight();
}

void BattleGamepadInput::RefreshDiscardHighlight() {
    const bool offered = !_scene.UI.PlayerHand.SelectedSlot().IsGuide() && !_scene.Actions.InMulligan();
    _scene.UI.DeckPreviewButton.SetDiscardHighlight(offered ? DiscardState::Discard : DiscardState::None,
                                                    offered && Displayed().HumanPlayer().Deck.CanDiscardThisTurn);
}

// Returns to what lay under a panel: the hand at its previous slot, or the cursor on its last hex.
// From another state the cursor goes to the hero.
void BattleGamepadInput::RestoreFocus() {
    if (_currentState == HandSelected)
        SelectHand(true);
    else
        MoveCursor(_currentState == CursorDefault ? _selectedPosition : DefaultPosition());
}

void BattleGamepadInput::OnNavigationInput(GamepadNavigationTick tick) {
    // The wheel and the choice of a facing read the stick's value themselves, so its ticks must
    // not move the focus as well.
    if (!_enabled || _scene.UI.TutorialBubble.IsActive() || _aside == Aside::Skills ||
        _currentState == SelectingDirectionForAction || _currentState == PostVictory)
        return;
    // A tick must not act on a drag that the board has dropped, as `NavigateTargets` dereferences
    // the active action.
    Update();
    _scene.UI.TurnEndButton.HidePrediction();
    // Gives a straight push a slight lean to the left. `NavigateBoard` can then mirror it: (0, 1)
    // tries {-1, 0} first and, with x turned to 0.001, {0, -1} next.
    const glm::vec2 way(tick.Value.x == 0 ? -0.001f : tick.Value.x, tick.Value.y);
    if (_aside == Aside::EnemyPanel)
        NavigateEnemyPanel(way);
    else if (_aside != Aside::None)
        NavigateIcons(way);
    else if (_currentState == HandSelected)
        NavigateHand(way);
    else if (_currentState == ActiveAction)
        NavigateTargets(way);
    else
        NavigateBoard(way);
}

void BattleGamepadInput::NavigateBoard(glm::vec2 way) {
    HexCoords next = _selectedPosition + Quantize(way);
    // No neighbour lies straight up or down, so either of the two will do.
    if (!IsSelectable(next) && std::abs(way.y) > std::abs(way.x)) next = _selectedPosition + Quantize({-way.x, way.y});
    // Only a push that finds no hex leaves the board: nearly straight down to the hand, up and
    // right to the enemy panel, left to the icons.
    if (IsSelectable(next))
        MoveCursor(next);
    else if (way.y < 0 && std::abs(way.x) < 0.3f && _scene.UI.PlayerHand.CanGamepadSelect())
        SelectHand(false);
    else if (way.y > 0.125f && way.x > 0.125f)
        EnterEnemyPanel(false);
    else if (way.x < -0.125f)
        EnterIcons();
}

void BattleGamepadInput::NavigateTargets(glm::vec2 way) {
    HexCoords best = _selectedPosition;
    float bestScore = 0;
    for (const HexTarget& target : _scene.Actions.ActiveAction()->Targets) {
        const glm::vec2 offset = _scene.HexToCanvas(target.Coords) - _scene.HexToCanvas(_selectedPosition);
        const float distance = WorldDistance(target.Coords, _selectedPosition);
        // Favours targets that are near and lie along the push. Pushing right, a target 100 canvas
        // units away at distance 1 scores 100 / 1.1 = 91, one twice as far 200 / 4.1 = 49. The y
        // term is subtracted because the canvas runs downwards, and the 0.1 keeps the current hex
        // from dividing by zero.
        const float score = (offset.x * way.x - offset.y * way.y) / (distance * distance + 0.1f);
        if (score > bestScore) {
            best = target.Coords;
            bestScore = score;
        }
    }
    // The score has to exceed 0, so targets behind the push or on the current hex do not count,
    // and the cursor may stay.
    if (best != _selectedPosition) MoveCursor(best);
}

void BattleGamepadInput::NavigateHand(glm::vec2 way) {
    // Only a push steeper upwards than 45 degrees leaves the hand; any other, downwards too, steps
    // through the cards.
    if (way.y > std::abs(way.x))
        SelectDefault();
    else
        StepHand(way.x < 0);
}

void BattleGamepadInput::NavigateIcons(glm::vec2 way) {
    // An undo may show fewer icons than there were.
    if (!Icon(_aside, _selectedIcon)) return LeaveAside();
    // The ticks step through the icons by their order, not by the links of RefreshEnhancementNavigation: right from
    // the last icon of a row goes on to the first of the next, and up steps back as left does.
    const bool sideways = std::abs(way.x) > std::abs(way.y);
    if (_aside == Aside::Rules) {
        if (sideways && way.x > 0)
            LeaveAside();
        else if (way.y > 0 && _selectedIcon == 0)
            FocusIcon(Aside::Enhancements, 0);
        else if (way.y > 0)
            FocusIcon(Aside::Rules, _selectedIcon - 1);
        else if (IsActiveIcon(Aside::Rules, _selectedIcon + 1))
            FocusIcon(Aside::Rules, _selectedIcon + 1);
    } else if (way.y < 0 && !sideways) {
        if (IsActiveIcon(Aside::Rules, 0)) {
            // Coming back up from the rules lands on the first enhancement, so that is the one to
            // remember.
            _selectedEnhancement = 0;
            FocusIcon(Aside::Rules, 0);
        }
    } else if (way.x > 0 && !IsActiveIcon(Aside::Enhancements, _selectedIcon + 1)) {
        LeaveAside();
    } else {
        // Left from the first icon asks for index -1, which `FocusIcon` ignores.
        FocusIcon(Aside::Enhancements, _selectedIcon + (way.x > 0 ? 1 : -1));
    }
}

void BattleGamepadInput::RefreshEnhancementNavigation(std::span<PassiveAbilityPresenter* const> icons) {
    using namespace GamepadNavigation;
    Nodes enhancements = LeavesOf(icons), rules = LeavesOf(_scene.UI.Rules.RuleDisplays.ActiveDisplays);
    ConnectGrid(enhancements, RulesPanel::IconsPerRow());
    // Swaps the vertical links that `ConnectGrid` has made. Where there are rules, the loop below
    // replaces every `Down` again.
    for (GamepadNavigationNode* node : enhancements)
        std::swap(node->Up, node->Down);
    ClearConnections(rules);
    ConnectColumn(rules);
    // `front` needs an element in both lists. With either one empty there is nothing to join.
    if (enhancements.empty() || rules.empty()) return;
    for (GamepadNavigationNode* node : enhancements)
        node->Down = rules.front();
    rules.front()->Up = enhancements.front();
}

void BattleGamepadInput::NavigateEnemyPanel(glm::vec2 way) {
    EnemyPanel& panel = _scene.UI.EnemyPanel;
    const bool downward = std::abs(way.x) < -way.y;
    // A push that is neither right nor downward counts as left, straight up included. Left leaves
    // the panel when `HandleNavigationLeft` returns false.
    if (!downward && way.x > 0)
        panel.HandleNavigationRight();
    else if (downward || !panel.HandleNavigationLeft())
        LeaveAside();
}

int BattleGamepadInput::IconCount(Aside row) const {
    const RulesPanel& icons = _scene.UI.Rules;
    return int(row == Aside::Rules ? icons.RuleDisplays.ActiveDisplays.size()
                                   : icons.EnhancementDisplays.ActiveDisplays.size());
}

// Null for an index outside the row, which callers use as the test for its end.
MirelButton* BattleGamepadInput::Icon(Aside row, int index) const {
    if (index < 0 || index >= IconCount(row)) return nullptr;
    if (row == Aside::Rules) return _scene.UI.Rules.RuleDisplays.ActiveDisplays[index];
    return _scene.UI.Rules.EnhancementDisplays.ActiveDisplays[index];
}

bool BattleGamepadInput::IsActiveIcon(Aside row, int index) const {
    const MirelButton* icon = Icon(row, index);
    return icon && icon->IsActiveInTree();
}

void BattleGamepadInput::FocusIcon(Aside row, int index) {
    MirelButton* icon = Icon(row, index);
    if (!icon) return;
    // The old icon is found through `_aside` and `_selectedIcon`, so it must be released before
    // they change. A missing new icon has returned above and leaves the focus as it was.
    ReleaseAside();
    _aside = row;
    _selectedIcon = index;
    if (row == Aside::Enhancements) _selectedEnhancement = index;
    icon->OnGamepadSelected(true);
}

bool BattleGamepadInput::CanEnterIcons() const {
    return IsActiveIcon(Aside::Enhancements, 0) || IsActiveIcon(Aside::Rules, 0);
}

// If five enhancements have become three, a remembered index of 4 becomes 2.
void BattleGamepadInput::EnterIcons() {
    if (!CanEnterIcons()) return;
    MakeWayForAside();
    // The icons come back to the enhancement last looked at; the row may have grown shorter since.
    if (IsActiveIcon(Aside::Enhancements, 0))
        FocusIcon(Aside::Enhancements, std::min(_selectedEnhancement, IconCount(Aside::Enhancements) - 1));
    else
        FocusIcon(Aside::Rules, 0);
}

void BattleGamepadInput::EnterEnemyPanel(bool forceBoss) {
    if (!_scene.UI.EnemyPanel.CanGamepadSelect()) return;
    // The hand keeps its focus, the place that the focus comes back to; only the icons give it up.
    CancelDrag();
    HideCursor();
    ReleaseAside();
    _aside = Aside::EnemyPanel;
    _scene.UI.EnemyPanel.OnGamepadSelect(forceBoss);
}

// Deselects the hand but keeps `_currentState`, so that leaving the icons selects the same slot
// again.
void BattleGamepadInput::MakeWayForAside() {
    CancelDrag();
    HideCursor();
    ReleaseAside();
    _scene.UI.PlayerHand.OnGamepadDeselect();
}

void BattleGamepadInput::ReleaseAside() {
    // Only lets go of the panel and gives the focus no new place. Safe to call with none open, and
    // an icon that has gone in the meantime is skipped.
    const Aside left = std::exchange(_aside, Aside::None);
    if (left == Aside::Skills)
        _scene.UI.SkillButtons.EndGamepadInteraction();
    else if (left == Aside::EnemyPanel)
        _scene.UI.EnemyPanel.OnGamepadDeselect();
    else if (MirelButton* icon = left == Aside::None ? nullptr : Icon(left, _selectedIcon))
        icon->OnGamepadSelected(false);
}

void BattleGamepadInput::LeaveAside() {
    ReleaseAside();
    RestoreFocus();
}

} // namespace veyrun
