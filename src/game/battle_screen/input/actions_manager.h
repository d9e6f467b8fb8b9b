#pragma once

#include "core/commands/display/presenters.h"
#include "game/battle_screen/input/board_hover.h"
#include "game/battle_screen/input/drag_action.h"
#include "game/battle_screen/input/outcome_prediction.h"
#include "game/ui/gamepad/gamepad_input.h"
#include "game/ui/theme.h"

#include <optional>

namespace veyrun {

class BattleScenePresenter;
class CardTrace;
class FieldPresenter;
class MovementIndicator;

/// Turns the pointer's gestures over the board into actions. It is the one gate through which the player, with any
/// device, changes the battle.
class ActionsManager final : public Node, public IBoardInput {
public:
    enum class ActionState {
        Default,
        HoldDrag,
        /// The drag goes on after a quick click, until the next one.
        ClickDrag,
        /// A finger rests on a pawn and has not moved yet.
        MobileDragBegin,
    };

    ActionsManager(BattleScenePresenter& scene, bool startInMulligan);

    BoardHover Hover;
    OutcomePrediction Prediction;
    MovementIndicator& Indicator;

    bool ActionsBlockedByTutorial = false;
    bool TurnEndBlocked = false;
    /// Lets a developer act whenever they like.
    bool DEBUG_AllowActions = false;

    /// The human is to move in a battle that is not over, and no mulligan, undo or lesson stands in the way.
    bool AllowActions() const;
    void SetAllowActions(bool allow) override { _allowActions = allow; }
    void BlockForMulligan() override { _inMulligan = true; }
    void ReleaseMulliganBlock() override { _inMulligan = false; }
    bool InMulligan() const override { return _inMulligan; }
    bool TurnEndBlockedByTutorial() const override { return TurnEndBlocked; }
    void SetControlsMode(ButtonMode mode) { _mode = mode; }

    ActionState State() const { return _activeState; }
    bool InDefaultState() const { return _activeState == ActionState::Default; }
    const DragAction* ActiveAction() const { return _activeAction ? &*_activeAction : nullptr; }

    /// The trace starts at `source`, a widget or a node of the world. A drag that is running is cancelled first.
    void BeginDrag(DragAction action, Node& source, bool preserveDetailsPresenters);
    void CancelDrag();
    /// Carries the active action out, if that is allowed and the target is still legal, and ends the drag.
    bool Dispatch(HexTarget target);
    /// Forgets a pawn that a finger has touched and not dragged.
    void EndMobileDrag();
    /// Also gives the pawn's view its outline.
    DragAction MoveAttackAction(const Pawn& pawn);

    void ShowDragVisuals(FieldPresenter& field);
    void ClearDragVisuals();
    void UpdateActionTrace(glm::vec2 cursor);

    /// True when a drag was running, which the click then ends.
    bool OnDiscardButtonClick();
    bool TryDiscardCardFromHand(const CardPtr& card);

    void CheckPawnHover(HexCoords coords) { Hover.CheckPawnHover(coords); }
    /// The hex at a point of the canvas: that of the nearest figure seen there, else that of the ground.
    FieldPresenter* FieldAt(glm::vec2 canvasPoint) const;
    void UpdatePrediction(HexTarget target);
    void ShowPrediction(BattleState& prediction, bool startNewTurnBeforeObjectivesShow) {
        Prediction.Show(prediction, startNewTurnBeforeObjectivesShow);
    }
    void ClearPrediction() { Prediction.Clear(); }

    /// Where a held drag aims relative to the pointer: on a phone, clear of the finger.
    static glm::vec2 HoldOffset();

private:
    void Update() override;
    void UpdateMobileDragBegin();
    void UpdateHover();
    void UpdateDrag();
    void PressPawn(const Pawn& pawn, FieldPresenter& field);
    void UpdateDragOverDeckButton();
    bool RefuseUnplayableCard(glm::vec2 pointer);
    void ReleaseHold(glm::vec2 point);

    // Points are on the canvas.
    void ContinueDrag(glm::vec2 point);
    void EndDrag(glm::vec2 point);
    std::optional<HexTarget> PointToInput(glm::vec2 point) const;
    std::optional<Direction> FacingAt(glm::vec2 point) const;
    FieldPresenter* FieldUnder(glm::vec2 point) const;
    /// For a release at `point`, if the drag was released over the board.
    ErrorPromptKind RefusalOfMiss(std::optional<glm::vec2> point) const;
    /// Ends a drag that found no target, with the refusal that says why.
    void Miss(std::optional<glm::vec2> point = std::nullopt);
    void EndDragInternal();

    bool IsDragging() const { return _activeState == ActionState::HoldDrag || _activeState == ActionState::ClickDrag; }
    glm::vec2 AimPoint() const;

    BattleScenePresenter& _scene;
    CardTrace& _cardTrace;
    bool _inMulligan;
    bool _allowActions = false;
    ButtonMode _mode = CurrentButtonMode();

    ActionState _activeState = ActionState::Default;
    std::optional<DragAction> _activeAction;
    /// The id of the state that the action's targets were found in.
    int _actionStateId = 0;
    Handle<Node> _traceSource;
    glm::vec2 _dragStart{0};
    double _dragStartTime = 0;

    FieldPresenter* _prevPresenter = nullptr;
    /// The hex on which a facing is being chosen.
    FieldPresenter* _activeDirectionField = nullptr;
    std::vector<Direction> _dirFieldDirections;
    Direction _predictionDirection = Direction::None;
    bool _predictionDirty = true;
};

/// The facing that a point chooses, given relative to the centre of a hex: `None` in the middle, and nothing when it is
/// too far out or points at no facing that is offered.
std::optional<Direction> PointInFieldDirectionRange(glm::vec2 offset, std::span<const Direction> offered);

} // namespace veyrun
