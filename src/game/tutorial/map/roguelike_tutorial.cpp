#include "game/tutorial/map/roguelike_tutorial.h"

#include "core/run/game_state.h"
#include "core/tutorial/tutorial_rules.h"
#include "game/app/game.h"
#include "game/presentation/sfx_manager.h"
#include "game/run_screens/deck_builder/deck_builder_presenter.h"
#include "game/run_screens/roguelike_state_panel.h"
#include "game/tutorial/map/roguelike_tutorial_part.h"

namespace veyrun {
namespace {

/// Over the run's screens, and under the menus and the corner buttons.
constexpr int MapLessonLayer = 40;

} // namespace

RoguelikeTutorial::RoguelikeTutorial(RoguelikeMapController& controller)
    : Controller(controller), ClickHandler(Add("ClickHandler", Fill())),
      DeckStepInputBlocker(Add<Box>("DeckStepBlocker", Fill(), Gradient(theme::Ink.WithAlpha(0.4f)))),
      Boxes(Add("Boxes", Fill())) {
    Place = Fill();
    Layer = MapLessonLayer;
    // A tap on either cover or on a box comes up to here.
    OnTap([this] {
        if (_activePart) _activePart->FastForwardText();
    });
    BlocksPointer = false;
    for (Widget* cover : std::initializer_list<Widget*>{&ClickHandler, &DeckStepInputBlocker}) {
        cover->BlocksPointer = true;
        cover->SetActive(false);
    }
    DeckStepInputBlocker.AddComponent<Entrance>(glm::vec2(0));
}

RoguelikeTutorial::~RoguelikeTutorial() = default;

void RoguelikeTutorial::BlockAllButDeckButton(bool blocked) {
    DeckStepInputBlocker.SetActive(blocked);
    Controller.StatePanel.DeckBuilderButton.Layer = blocked ? MapLessonLayer + 1 : 0;
}

void RoguelikeTutorial::ContinueTutorialFromState(RoguelikeMapController& /*controller*/) {
    const auto lesson = MapLesson(CurrentRun().ShowingTutorial);
    if (lesson == MapLesson::Finished) {
        Run(FinishTutorialRun());
        return;
    }
    // A value that names no part starts nothing and leaves a part that is still running as it is.
    if (!NamesTutorialPart(lesson)) return;
    // What the part before left up goes with it, also when the part now started turns out to be finished: its cover
    // would otherwise take every click on the map, and no part would be left to lift it.
    EndPart();
    _activePart = MakeTutorialPart(lesson, *this);
    if (_activePart->Start(CurrentRun().TutorialPhase))
        EndPart();
    else
        SFXManager::PostEvent("Play_Popup_open");
}

Task RoguelikeTutorial::FinishTutorialRun() {
    if (TutorialRules::FinishTutorialRun()) co_return Controller.ShowLadyUnlock();
    // This scene may still be opening, and a move that is asked for during another is dropped.
    ClickHandler.SetActive(true);
    co_await Until([] { return !Game::Instance().ScenesManager.InTransition(); });
    Game::Instance().CompleteTutorialGame();
}

void RoguelikeTutorial::EndPart() {
    _activePart.reset();
    Boxes.DestroyChildren();
    ClickHandler.SetActive(false);
    BlockAllButDeckButton(false);
    Controller.DeckBuilder.LockForTutorial(false);
}

void RoguelikeTutorial::Update() {
    if (GameState::CurrentRun && _activePart && _activePart->Update()) EndPart();
}

void RoguelikeTutorial::OnEndTutorialNodeClick() {
    TutorialRules::OnEndTutorialNode(CurrentRun());
}

bool RoguelikeTutorial::UpdateInput(GamepadInputActions& input) {
    // A menu that has opened over the lesson keeps the gamepad.
    if (!_activePart || _activePart->IsCovered()) return false;
    if (_activePart->IsTyping() && input.Confirm.ConsumePress()) return _activePart->FastForwardText();
    _activePart->HandleInput(input.Confirm);
    return ClickHandler.IsActive();
}

bool RoguelikeTutorial::WaitsForDeckbuilder() const {
    return _activePart && !_activePart->IsCovered() && DeckStepInputBlocker.IsActive();
}

void RoguelikeTutorial::HideActiveScreen(IFullScreenUI& screen) {
    if (_activePart) _activePart->HideActiveScreen(screen);
}

void RoguelikeTutorial::ReopenActiveScreen(IFullScreenUI* screen) {
    if (_activePart) _activePart->ReopenActiveScreen(screen);
}

} // namespace veyrun
