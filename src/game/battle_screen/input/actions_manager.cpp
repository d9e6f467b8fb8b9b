#include "game/battle_screen/input/actions_manager.h"

#include "core/battle/battle_state.h"
#include "core/battle/board/terrain_data.h"
#include "core/battle/player_checks.h"
#include "core/commands/flow/game_manager.h"
#include "core/data/game_constants.h"
#include "core/platform/platform_layer.h"
#include "engine/engine.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/board/board_manager_presenter.h"
#include "game/battle_screen/board/pawns_manager_presenter.h"
#include "game/battle_screen/displayed.h"
#include "game/battle_screen/hud/cards/deck_preview_button.h"
#include "game/battle_screen/hud/cards/player_hand_presenter.h"
#include "game/battle_screen/hud/ui_manager.h"
#include "game/battle_screen/input/aiming_aids.h"
#include "game/presentation/dialogue/dialogue_presenter.h"
#include "game/presentation/stage/stage.h"
#include "game/ui/items/details_card.h"
#include "game/ui/popups/error_prompt.h"

namespace veyrun {
namespace {

using DiscardState = DeckPreviewButton::CardDiscardState;

// The ring around a hex's centre in which a facing is chosen, in world units.
constexpr float HexInnerSize = 0.27f;
constexpr float HexOuterSize = 3.375f;
// A press that is released this near and this soon is a click.
constexpr float ClickDistance = 50;
constexpr double ClickSeconds = 0.2;
constexpr float MobileDragDistance = 30;
constexpr glm::vec2 FarPoint(-1000);

glm::vec2 BoardPoint(const Stage& stage, glm::vec2 canvasPoint) {
    const auto ground = stage.CanvasToGround(canvasPoint);
    return ground ? glm::vec2(ground->x, ground->z) : FarPoint;
}

void AnimateHero(PawnsManagerPresenter& pawns, void (PawnAnimationController::*animation)()) {
    const Pawn* hero = Displayed().HumanPlayer().Hero();
    if (PawnPresenter* view = hero ? pawns.TryGetPawnPresenter(*hero) : nullptr)
        std::invoke(animation, view->Figure.Animation);
}

} // namespace

std::optional<Direction> PointInFieldDirectionRange(glm::vec2 offset, std::span<const Direction> offered) {
    const float distance = glm::length(offset);
    if (distance < HexInnerSize) return Direction::None;
    if (distance > HexOuterSize) return std::nullopt;
    std::optional<Direction> best;
    float bestAlignment = 0.8f;
    for (const Direction direction : offered) {
        const Vector2 way = ToWorldDirection2D(direction);
        if (const float alignment = glm::dot(offset / distance, {way.x, way.y}); alignment > bestAlignment) {
            best = direction;
            bestAlignment = alignment;
        }
    }
    return best;
}

ActionsManager::ActionsManager(BattleScenePresenter& scene, bool startInMulligan)
    : Hover(scene), Prediction(scene), Indicator(Add<MovementIndicator>("MovementIndicator", scene.Stage)),
      _scene(scene), _cardTrace(Add<CardTrace>("Trace", scene.Stage)), _inMulligan(startInMulligan) {
    _cardTrace.Place = Fill();
    // Over the trace, whose end lies among the wheel's arrows; under the HUD, as the board is.
    Indicator.MoveToFront();
}

bool ActionsManager::AllowActions() const {
    if (!BattleState::DisplayedState()) return false;
    // The turn flow sets the flag as its lists are shown, behind the state: the state itself keeps the player from
    // acting in the computer's turn, during an undo or once the battle is decided, which would act on a stale board.
    return DEBUG_AllowActions ||
           (_allowActions && !_inMulligan && !ActionsBlockedByTutorial && GameManager::CurrentPlayerIsHuman() &&
            !GameManager::Instance.ExecutingUndo && !Displayed().GameFinished);
}

glm::vec2 ActionsManager::HoldOffset() {
    if (!PlatformLayer::IsMobile()) return {};
    const Vector3 offset = Config::Mobile::MouseOffset(CanvasSize().x, CanvasSize().y);
    return {offset.x, -offset.y};
}

glm::vec2 ActionsManager::AimPoint() const {
    return PointerOnCanvas() + (_activeState == ActionState::HoldDrag ? HoldOffset() : glm::vec2(0));
}

DragAction ActionsManager::MoveAttackAction(const Pawn& pawn) {
    if (PawnPresenter* view = _scene.Pawns.TryGetPawnPresenter(pawn)) view->OutlineActive();
    return DragAction::MoveAttack(pawn);
}

void ActionsManager::BeginDrag(DragAction action, Node& source, bool preserveDetailsPresenters) {
    CancelDrag();
    Hover.ForgetPawn();
    if (!preserveDetailsPresenters && !PlatformLayer::IsMobile()) {
        _scene.UI.HidePawnDetails();
        _scene.UI.HideSpellDetails();
    }
    _scene.Board.HighlightFields(action.FieldHighlights, FieldHighlightType::Action);
    if (action.IsSpellcast) AnimateHero(_scene.Pawns, &PawnAnimationController::BeginSpellcast);
    _activeAction = std::move(action);
    _actionStateId = Displayed().BattleStateId;
    _activeState = ActionState::HoldDrag;
    _traceSource = source;
    _dragStart = PointerOnCanvas();
    _dragStartTime = Time().RealNow;
    _predictionDirection = Direction::None;
    _predictionDirty = true;
}

void ActionsManager::CancelDrag() {
    if (!IsDragging()) return EndMobileDrag();
    if (_activeAction->IsSpellcast) AnimateHero(_scene.Pawns, &PawnAnimationController::CancelSpellcast);
    const auto onCancel = _activeAction->OnCancel;
    EndDragInternal();
    if (onCancel) onCancel();
}

void ActionsManager::EndMobileDrag() {
    if (_activeState != ActionState::MobileDragBegin) return;
    _activeState = ActionState::Default;
    _activeAction.reset();
}

bool ActionsManager::Dispatch(HexTarget target) {
    if (!_activeAction || !_activeAction->HasTarget(target) || !AllowActions() ||
        _actionStateId != Displayed().BattleStateId) {
        CancelDrag();
        return false;
    }
    const DragAction action = *_activeAction;
    EndDragInternal();
    _scene.UI.HidePawnDetails();
    _scene.UI.HideSpellDetails();
    if (action.IsSpellcast) AnimateHero(_scene.Pawns, &PawnAnimationController::CompleteSpellcast);
    CommandList executed = action.Apply(Displayed(), target);
    _scene.Pawns.OutlineCurrentPlayer();
    _scene.Dispatcher().Dispatch(std::move(executed));
    return true;
}

void ActionsManager::EndDragInternal() {
    _activeState = ActionState::Default;
    _activeAction.reset();
    ClearDragVisuals();
    Hover.ForgetPawn();
    _cardTrace.HideTrace();
    _scene.Pawns.OutlineCurrentPlayer();
    _scene.Board.StopFieldsHighlight(FieldHighlightType::Action);
    _scene.UI.DeckPreviewButton.SetDiscardHighlight(DiscardState::None, false);
    _scene.UI.DeckPreviewButton.SetMobileInput(false);
}

bool ActionsManager::OnDiscardButtonClick() {
    if (!IsDragging()) return false;
    // A discard ends the drag without cancelling it: the card goes before the drag's own cleanup runs.
    if (_activeAction->CanDiscard) TryDiscardCardFromHand(_activeAction->DraggedCard);
    if (_activeAction->IsSpellcast) AnimateHero(_scene.Pawns, &PawnAnimationController::CancelSpellcast);
    EndDragInternal();
    return true;
}

bool ActionsManager::TryDiscardCardFromHand(const CardPtr& card) {
    if (!card || !AllowActions()) return false;
    if (const Refusal refusal = PlayerChecks::CheckDiscard(Displayed(), *card)) {
        if (refusal != ErrorPromptKind::None) _scene.UI.ErrorPrompt.Show(*refusal);
        return false;
    }
    _scene.UI.PlayerHand.DiscardCard(BattleStateActions::DiscardCard(card));
    return true;
}

void ActionsManager::UpdatePrediction(HexTarget target) {
    if (!_activeAction || !_activeAction->HasTarget(target)) return Prediction.Clear();
    const auto copy = Displayed().CopyForPrediction();
    _activeAction->Apply(*copy, target);
    Prediction.Show(*copy, false);
}

void ActionsManager::UpdateActionTrace(glm::vec2 cursor) {
    if (!_traceSource) return _cardTrace.HideTrace();
    _cardTrace.DrawTrace(*_traceSource, cursor, CardTrace::TraceState::Move);
}

void ActionsManager::ShowDragVisuals(FieldPresenter& field) {
    ClearDragVisuals();
    _prevPresenter = &field;
    const Pawn* pawn = field.TryGetPawn();
    if (pawn)
        _scene.UI.ShowPawnDetails(*pawn);
    else
        _scene.UI.HidePawnDetails();

    _dirFieldDirections = _activeAction->DirectionsAt(field.Coords);
    if (_dirFieldDirections.empty()) return;
    Hover.SetFieldHover(field.Coords);
    _predictionDirty = true;
    _predictionDirection = Direction::None;
    if (std::ranges::any_of(_dirFieldDirections, IsValid)) _activeDirectionField = &field;

    const bool isFoe = PawnsManager::IsEnemyPawn(pawn, Displayed().CurrentPlayerId());
    if (isFoe && _activeAction->UseAttackCursorOnEnemies)
        _scene.UI.CursorManager.OnAttackTargetPresenterMouseOver();
    else if (_activeAction->UseMoveCursor)
        _scene.UI.CursorManager.OnMovablePawnPresenterMouseOver();

    PawnPresenter* view = pawn && _activeAction->HighlightPawns ? _scene.Pawns.TryGetPawnPresenter(*pawn) : nullptr;
    if (view && Hover.SwitchHighlight(view))
        view->SetOutline(isFoe ? PawnOutline::AttackTarget : PawnOutline::AllyTarget);
}

void ActionsManager::ClearDragVisuals() {
    _prevPresenter = _activeDirectionField = nullptr;
    Hover.ClearHover();
    Hover.SwitchHighlight(nullptr);
    Indicator.Hide();
    Prediction.Clear();
    _scene.UI.CursorManager.ReturnToDefault();
}

FieldPresenter* ActionsManager::FieldAt(glm::vec2 canvasPoint) const {
    // A figure's head stands over the hex behind it: a press on the figure means the figure.
    FieldPresenter* ground = _scene.Board.FindFieldPresenter(BoardPoint(_scene.Stage, canvasPoint));
    const auto groundHex = ground ? std::optional(ground->Coords) : std::nullopt;
    if (const PawnPresenter* figure = _scene.Pawns.FigureAt(canvasPoint, groundHex)) {
        const glm::vec3 feet = figure->WorldPosition();
        return _scene.Board.FindFieldPresenter({feet.x, feet.z});
    }
    return ground;
}

std::optional<Direction> ActionsManager::FacingAt(glm::vec2 point) const {
    if (!_activeDirectionField) return std::nullopt;
    const glm::vec3 center = _activeDirectionField->Transform.Position;
    return PointInFieldDirectionRange(BoardPoint(_scene.Stage, point) - glm::vec2(center.x, center.z),
                                      _dirFieldDirections);
}

FieldPresenter* ActionsManager::FieldUnder(glm::vec2 point) const {
    // A drag ends on the ground, as the hex's outline and the facing wheel show it. Were the figures in front taken
    // here too, a move to a hex behind an enemy would become an attack, and an attack aimed at a figure standing over
    // the mover's own facings would become a turn in place.
    return _scene.Board.FindFieldPresenter(BoardPoint(_scene.Stage, point));
}

std::optional<HexTarget> ActionsManager::PointToInput(glm::vec2 point) const {
    if (const auto facing = FacingAt(point);
        facing && _activeAction->HasTarget({_activeDirectionField->Coords, *facing}))
        return HexTarget{_activeDirectionField->Coords, *facing};
    const FieldPresenter* field = FieldUnder(point);
    if (field && _activeAction->HasTarget({field->Coords})) return HexTarget{field->Coords};
    return std::nullopt;
}

void ActionsManager::ContinueDrag(glm::vec2 point) {
    UpdateActionTrace(AimPoint());
    // A hex whose facing is being chosen keeps the pointer well beyond its own edge.
    if (FieldPresenter* field = FieldUnder(point); !FacingAt(point) && field != _prevPresenter) {
        if (field)
            ShowDragVisuals(*field);
        else
            ClearDragVisuals();
    }
    // Between two offered facings nothing is chosen, so the last choice and its prediction stand until another is.
    if (const auto facing = FacingAt(point)) {
        _predictionDirty |= std::exchange(_predictionDirection, *facing) != *facing;
        Indicator.Show(_activeDirectionField->Coords, _dirFieldDirections, *facing, _activeAction->DefaultDirection);
    }
    if (std::exchange(_predictionDirty, false)) UpdatePrediction(PointToInput(point).value_or(HexTarget{OffBoard}));
}

ErrorPromptKind ActionsManager::RefusalOfMiss(std::optional<glm::vec2> point) const {
    if (_activeDirectionField) {
        if (_activeAction->IsSpellcast) return ErrorPromptKind::NoDirectionChosenSpell;
        if (!_activeDirectionField->TryGetPawn()) return ErrorPromptKind::NoDirectionChosen;
    }
    const FieldPresenter* field = point ? FieldUnder(*point) : nullptr;
    if (field && _activeAction->RefusalAt)
        if (const auto refusal = _activeAction->RefusalAt(Displayed(), field->Coords)) return *refusal;
    return _activeAction->ErrorOnFieldOutOfHighlight.value_or(ErrorPromptKind::None);
}

void ActionsManager::EndDrag(glm::vec2 point) {
    ContinueDrag(point);
    if (const auto target = PointToInput(point)) {
        Dispatch(*target);
        return;
    }
    Miss(point);
}

void ActionsManager::Miss(std::optional<glm::vec2> point) {
    if (const ErrorPromptKind refusal = RefusalOfMiss(point); refusal != ErrorPromptKind::None)
        _scene.UI.ErrorPrompt.Show(refusal);
    CancelDrag();
}

void ActionsManager::Update() {
    if (!BattleState::DisplayedState()) return;
    const bool isCovered = _scene.UI.ScreenExists();
    // A drag aims at the state that it began on; one that an undo replaced, or that no longer lets it act, ends it.
    if (!InDefaultState() && (isCovered || !AllowActions() || _actionStateId != Displayed().BattleStateId))
        CancelDrag();
    Hover.KeepDetailsCurrent();
    if (_mode == ButtonMode::Gamepad || !_scene.UI.NavigationEnabled) return;

    if (_activeState == ActionState::MobileDragBegin)
        UpdateMobileDragBegin();
    else if (IsDragging())
        UpdateDrag();
    else
        UpdateHover();
}

void ActionsManager::UpdateMobileDragBegin() {
    const bool pressed = GetInput().Pointer.WasPressed(MouseButton::Left);
    if (Widget* hovered = Engine::Get().Canvas.Hovered()) {
        if (hovered->GetInParents<DetailsCard>()) return;
        // A new press on another panel is meant for that panel, not as the start of the pressed pawn's drag.
        if (pressed) return EndMobileDrag();
    }
    if (!pressed && glm::distance(PointerOnCanvas(), _dragStart) <= MobileDragDistance) return;
    if (!_traceSource) return EndMobileDrag();
    const glm::vec2 pressPosition = _dragStart;
    BeginDrag(*_activeAction, *_traceSource, false);
    _dragStart = pressPosition;
}

void ActionsManager::UpdateHover() {
    const Pointer& pointer = GetInput().Pointer;
    const bool pressed = pointer.WasPressed(MouseButton::Left);
    // What a finger has touched stays described after it is lifted.
    if (!pointer.IsPresent() && !pressed) return;

    const bool overInterface = Engine::Get().Canvas.Hovered() || _scene.UI.ScreenExists() || Displayed().GameFinished;
    FieldPresenter* field = overInterface ? nullptr : FieldAt(PointerOnCanvas());
    if (!field) {
        if (overInterface)
            Hover.ForgetPawn();
        else
            Hover.ClearPawnHover();
        Hover.ClearHover();
        return _scene.UI.CursorManager.ReturnToDefault();
    }
    Hover.CheckPawnHover(field->Coords);
    Hover.SetFieldHover(field->Coords);

    const Pawn* pawn = AllowActions() ? field->TryGetPawn() : nullptr;
    if (PawnsManager::IsFriendlyPawn(pawn, Displayed().CurrentPlayerId()) && pawn->CanMove())
        _scene.UI.CursorManager.OnMovablePawnPresenterMouseOver();
    else
        _scene.UI.CursorManager.ReturnToDefault();
    // Words on the screen let a click through to the controls under them, but a press on the board while they go on
    // only moves them on: taken up unasked, the pawn under it would swallow the next press, meant for another pawn.
    if (pawn && pressed && !_scene.UI.Dialogue.Displaying()) PressPawn(*pawn, *field);
}

void ActionsManager::PressPawn(const Pawn& pawn, FieldPresenter& field) {
    if (const Refusal refusal = PlayerChecks::CheckPawn(Displayed(), pawn)) {
        const ErrorPromptKind prompt = _inMulligan ? ErrorPromptKind::FinishMulliganBeforePlayingCards : *refusal;
        if (prompt != ErrorPromptKind::None) _scene.UI.ErrorPrompt.Show(prompt);
    } else if (PlatformLayer::IsMobile()) {
        _activeAction = MoveAttackAction(pawn);
        _actionStateId = Displayed().BattleStateId;
        _activeState = ActionState::MobileDragBegin;
        _traceSource = field;
        _dragStart = PointerOnCanvas();
    } else {
        BeginDrag(MoveAttackAction(pawn), field, false);
    }
}

void ActionsManager::UpdateDrag() {
    const Pointer& pointer = GetInput().Pointer;
    if (pointer.WasPressed(MouseButton::Right)) return CancelDrag();

    DeckPreviewButton& deck = _scene.UI.DeckPreviewButton;
    const bool isHeld = _activeState == ActionState::HoldDrag;
    deck.SetMobileInput(isHeld && PlatformLayer::IsMobile());
    if (_activeAction->DraggedCard) {
        deck.SetDiscardHighlight(deck.HasMouseOver() ? DiscardState::Discard : DiscardState::Keep,
                                 _activeAction->CanDiscard && Displayed().HumanPlayer().Deck.CanDiscardThisTurn);
    }
    if (deck.HasMouseOver()) return UpdateDragOverDeckButton();

    const glm::vec2 point = AimPoint();
    if (isHeld && !pointer.IsDown(MouseButton::Left)) return ReleaseHold(point);
    if (RefuseUnplayableCard(PointerOnCanvas())) return;
    if (isHeld || !pointer.WasPressed(MouseButton::Left)) {
        // A lifted finger aims at nothing.
        if (pointer.IsPresent()) ContinueDrag(point);
    } else if (Engine::Get().Canvas.Hovered()) {
        // A click meant for a panel must not also play the action on a hex behind it; it ends the drag as a miss.
        Miss();
    } else if (PlatformLayer::IsMobile() && !_activeAction->IsSpellcast) {
        _activeState = ActionState::HoldDrag;
    } else {
        EndDrag(point);
    }
}

void ActionsManager::UpdateDragOverDeckButton() {
    ContinueDrag(FarPoint);
    if (_activeState == ActionState::HoldDrag && !GetInput().Pointer.IsDown(MouseButton::Left)) OnDiscardButtonClick();
}

bool ActionsManager::RefuseUnplayableCard(glm::vec2 pointer) {
    if (!_activeAction->DiscardOnly || pointer.y >= _scene.UI.PlayerHand.DiscardCutoffY()) return false;
    // Being off the board is named before a lack of mana: mana returns next turn, the hero may not.
    ErrorPromptKind refusal = ErrorPromptKind::NotEnoughMana;
    if (!Displayed().HumanPlayer().TryGetHeroPosition())
        refusal = ErrorPromptKind::HeroNotOnBoard;
    else if (_activeAction->ErrorOnFieldOutOfHighlight == ErrorPromptKind::HeroCantMove)
        refusal = ErrorPromptKind::HeroCantMove;
    _scene.UI.ErrorPrompt.Show(refusal);
    CancelDrag();
    return true;
}

void ActionsManager::ReleaseHold(glm::vec2 point) {
    if (glm::distance(PointerOnCanvas(), _dragStart) < ClickDistance && Time().RealNow - _dragStartTime < ClickSeconds)
        _activeState = ActionState::ClickDrag;
    else
        EndDrag(point);
}

} // namespace veyrun
