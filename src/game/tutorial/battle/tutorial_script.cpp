/*
 * Carries out the words that lessons are written in, by driving the overlay, the board's input
 * locks and the interface sections. `PrepareScene` wires a lesson to its overlay, and `Init` later
 * starts the first step. A step shows a screen, begins its text and waits; the screen's completion
 * can start the next step, until `EndTutorial` lifts the locks. Typing and delays take copies of
 * the current skip token, which a press cancels and a new screen replaces.
 */
#include "game/tutorial/battle/tutorial_script.h"

#include "core/battle/battle_state.h"
#include "core/commands/flow/game_manager.h"
#include "engine/animation/tween.h"
#include "game/battle_screen/battle_scene_presenter.h"
#include "game/battle_screen/board/pawn_stats_manager_presenter.h"
#include "game/battle_screen/hud/cards/player_hand_presenter.h"
#include "game/battle_screen/hud/end_battle_screen.h"
#include "game/battle_screen/hud/turn_buttons.h"
#include "game/battle_screen/input/actions_manager.h"
#include "game/presentation/dialogue/dialogue_presenter.h"
#include "game/tutorial/battle/tutorial_parent.h"

#include <numbers>

namespace veyrun {
namespace {

/// About the room that a figure takes above the middle of its hex.
constexpr Rect FigureArea{{-50, -124}, {50, 0}};

} // namespace

void TutorialScript::PrepareScene(BattleLesson lesson, BattleScenePresenter& scene) {
    auto& overlay = scene.UI.Add<TutorialParent>("Tutorial", Fill(), scene.UI);
    // The overlay uses its script without a null check when it starts and updates, so the script
    // is set before the overlay is handed to the interface.
    overlay.RunScript(AddLesson(lesson, scene, overlay));
    scene.UI.Tutorial = &overlay;
    scene.Actions.ActionsBlockedByTutorial = true;
}

void TutorialScript::Init() {
    // These lifts cover only the time before the first screen: showing one puts everything lifted
    // back, and `ShowScreen` then lifts the two panels again.
    MoveUIToFront(EUISection::PawnDetails, ScreenAnchor::MiddleLeft);
    MoveUIToFront(EUISection::CardDetails, ScreenAnchor::MiddleLeft);
    if (Widget* profile = _scene.UI.GetSubsection(EUISection::PlayerProfileButton))
        profile->Get<MirelButton>()->SetInteractable(false);
    Run(Begin());
}

void TutorialScript::OnUpdate() {
    if (GetInput().Pointer.WasPressed(MouseButton::Left)) OnClick();
}

// Runs as a screen's completion, or from the overlay's update once the end screen is up. Closing
// drops the current screen without its callback, so no further step starts from it.
void TutorialScript::EndTutorial() {
    AllowStandardInteraction(true);
    AllowEndTurn(true);
    _overlay.Close();
}

bool TutorialScript::IsCancelled() const {
    // A battle that is over ends its lesson too, though it is still displayed: a step that went on would cover the
    // end screen with its words, or block the board input that the gamepad needs to leave it.
    return !BattleState::DisplayedState() || _scene.UI.EndScreen.IsActive();
}

BattleState& TutorialScript::State() {
    return *BattleState::DisplayedState();
}

void TutorialScript::ShowScreen(const TutorialScreenTemplate& screen, Callback onComplete) {
    // A fresh token, so that the press that hurried or closed the last screen does not also rush
    // this one. It must come before `BeginText`, which copies the token.
    StopSkipping();
    _overlay.ShowScreen(screen, [this, onComplete = std::move(onComplete)] {
        if (onComplete && !IsCancelled()) onComplete();
    });
    // Has to follow the overlay's `ShowScreen`, which puts all lifted elements back.
    MoveDetailsToFront();
}

void TutorialScript::MoveDetailsToFront() {
    MoveUIToFront(EUISection::CardDetails, ScreenAnchor::MiddleLeft);
    MoveUIToFront(EUISection::PawnDetails, ScreenAnchor::MiddleLeft);
}

void TutorialScript::ShowContinueButton() {
    if (TutorialScreen* screen = _overlay.CurrentScreen()) screen->ShowContinueButton();
}

void TutorialScript::EndCurrentScreen() {
    _overlay.EndCurrentScreen();
}

// The typing keeps the token it was given: after `StopSkipping`, a press cancels the new token and
// no longer hurries a text already running.
TaskHandle TutorialScript::BeginText(TutorialScreen::BetweenLines betweenTexts) {
    TutorialScreen* screen = _overlay.CurrentScreen();
    return screen ? screen->ShowText(_skipToken, std::move(betweenTexts)) : TaskHandle();
}

Task TutorialScript::WaitFor(TaskHandle task) {
    co_await When([&task] { return !task.IsRunning(); });
}

Task TutorialScript::Delay(int milliseconds) {
    // With no token left to wait on, the step goes no further.
    if (_skipTokenDisposed) co_await Until([] { return false; });
    co_await Delay(milliseconds, _skipToken);
}

Task TutorialScript::Delay(int milliseconds, SkipToken token) {
    Task delay = SkippableDelay(milliseconds, token);
    co_await delay;
    // `SkippableDelay` knows nothing of the battle, so this last wait checks it: if the battle
    // ended meanwhile, the step does not resume.
    co_await When([] { return true; });
}

Widget* TutorialScript::FindAuxObject(int idx) const {
    const TutorialScreen* screen = _overlay.CurrentScreen();
    return screen ? screen->AuxiliaryObject(idx) : nullptr;
}

void TutorialScript::EnableAuxObject(int idx) {
    Widget* object = FindAuxObject(idx);
    if (!object) return;
    object->SetActive(true);
    if (const auto section = _overlay.CurrentScreen()->Template.AuxiliaryObjects[idx].Section)
        AttachAuxObjectToUI(*section, idx);
}

void TutorialScript::HideAuxObject(int idx) {
    if (Widget* object = FindAuxObject(idx)) object->SetActive(false);
}

void TutorialScript::AttachAuxObjectToUI(EUISection section, int idx) {
    AttachAuxObject(TutorialArrow::Towards(_scene.UI.GetSubsection(section)), idx);
    const TutorialScreen* screen = _overlay.CurrentScreen();
    // The boxes under the objectives would lie beneath an arrow that points up at them.
    if (section == EUISection::Objectives && screen &&
        screen->Template.AuxiliaryObjects[size_t(idx)].Side == Anchor::Bottom)
        _scene.UI.MakeRoomBelowObjectives(FindAuxObject(idx));
}

void TutorialScript::AttachAuxObjectToCard(PlayerHandSlot* slot, int idx) {
    if (!slot) return;
    // The closure keeps the slot, not the card, and looks for a card each time it is asked; that
    // is how the arrow can return after an undo.
    AttachAuxObject([slot] { return slot->HoldsCard() ? std::optional(slot->CanvasRect()) : std::nullopt; }, idx);
}

void TutorialScript::AttachAuxObject(TutorialArrow::Target target, int idx) {
    // A film fails the cast and a missing object stays null, so both are ignored.
    auto* arrow = dynamic_cast<TutorialArrow*>(FindAuxObject(idx));
    if (!arrow) return;
    arrow->SetActive(true);
    arrow->PointsAt = std::move(target);
}

void TutorialScript::AttachAuxObjectToPawnStatsPresenter(std::string_view pawnId, glm::vec2 side,
                                                         const std::string& attachmentId) {
    for (const PawnStatsPresenter* first : _scene.PawnStats.FindPresentersOf(pawnId)) {
        // An undo makes every bar anew, so the pawn is followed by its id.
        _overlay.Attach(attachmentId, side, [this, side, id = first->Pawn.Handle.Id]() -> std::optional<Rect> {
            // For a bar centred on (600, 400) the figure's rectangle runs from (550, 276) to (650,
            // 400). Once no bar has the id, the arrow has no target.
            for (const PawnStatsPresenter* bar : _scene.PawnStats.AllPresenters)
                if (bar->Pawn.Handle.Id == id)
                    return side == Anchor::Top ? FigureArea.Moved(bar->CanvasCenter()) : bar->Stats.CanvasRect();
            return std::nullopt;
        });
    }
}

void TutorialScript::AttachAuxObjectToCoords(std::initializer_list<HexCoords> cells, const std::string& attachmentId) {
    for (const HexCoords cell : cells)
        _overlay.Attach(attachmentId, Anchor::Top, [this, cell] {
            return Rect::Around(_scene.HexToCanvas(cell), {100, 130});
        });
}

void TutorialScript::DeleteAttachment(const std::string& attachmentId) {
    _overlay.DeleteAttachments(attachmentId);
}

void TutorialScript::AllowStandardInteraction(bool value) {
    _scene.Actions.ActionsBlockedByTutorial = !value;
}

void TutorialScript::AllowEndTurn(bool value) {
    _scene.Actions.TurnEndBlocked = !value;
    _scene.UI.TurnEndButton.SetInteractable(value);
}

void TutorialScript::EnableUI(EUISection section) {
    if (Widget* element = _scene.UI.GetSubsection(section)) element->SetActive(true);
}

void TutorialScript::DisableUI(EUISection section) {
    if (Widget* element = _scene.UI.GetSubsection(section)) element->SetActive(false);
}

// The lift lasts until the screen changes, so call it after `ShowScreen`. The anchor is only
// tested for being one of the nine places; it does not move the element.
void TutorialScript::MoveUIToFront(EUISection section, ScreenAnchor anchor) {
    if (Widget* element = _scene.UI.GetSubsection(section)) _overlay.MoveToForeground(*element, anchor);
}

void TutorialScript::MoveUIToFrontAgain(EUISection section) {
    // After `MoveUIToFront` the old sibling index is on record and comes back when the screen
    // changes; without that record the new order stays.
    if (Widget* element = _scene.UI.GetSubsection(section)) element->MoveToFront();
}

void TutorialScript::ScaleUISection(EUISection section, float targetScale, Ease curve, float duration) {
    Widget* element = _scene.UI.GetSubsection(section);
    if (!element) return;
    const float start = element->Scale;
    // With no subject, so that a later one does not stop this one.
    Animate(*element, duration, [element, start, targetScale, curve](float t) {
        // The clamp flattens curves that overshoot: from 1 to 1.2, an eased value of 1.1 gives
        // 1.2, not 1.22.
        element->Scale = start + (targetScale - start) * std::clamp(Eased(curve, t), 0.0f, 1.0f);
    });
}

void TutorialScript::StartDialogue(std::string_view id) {
    _scene.UI.Dialogue.StartById(id);
}

void TutorialScript::SetStatsScale(std::string_view pawnId, float scale) {
    for (PawnStatsPresenter* bar : _scene.PawnStats.FindPresentersOf(pawnId))
        bar->SetStatsScale(scale);
}

PlayerHandSlot* TutorialScript::AddCard(CardId card) {
    const CardPtr created =
        Card::Create(State().Cards(), card, CardUpgrades::Empty(), Inventory::TemporaryCardIdx, PlayerId::One);
    const int slot = State().CurrentPlayer().AddCardToHand(created);
    // Made after the card is added, so that an undo returns to a hand that already holds it. The
    // point is created even when the hand was full.
    GameManager::Instance.CreateUndoPoint(GameManager::NoPawn, false);
    if (slot < 0) return nullptr;
    _scene.UI.PlayerHand.ShowCard(slot, created, false);
    return &_scene.UI.PlayerHand.GetSlot(slot);
}

} // namespace veyrun
