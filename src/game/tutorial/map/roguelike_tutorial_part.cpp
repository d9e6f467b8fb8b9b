/*
 * Runs the common course of a lesson. Start sets the saved phase and either begins anew or
 * resumes; after that Update polls the lesson, and the continue button or the gamepad leads to
 * OnContinueClick. The phase is read from and written to the current run, so there must be one.
 * OpenScreen notes the active box, on which typing, confirming, hiding and reopening then work.
 * Boxes and arrows belong to the tutorial's Boxes, so the part must not be used after those are
 * emptied.
 */
#include "game/tutorial/map/roguelike_tutorial_part.h"

#include "core/tutorial/tutorial_rules.h"
#include "game/presentation/sfx_manager.h"
#include "game/run_screens/deck_builder/deck_builder_presenter.h"
#include "game/run_screens/roguelike_state_panel.h"
#include "game/tutorial/map/roguelike_tutorial.h"
#include "game/ui/items/inventory_item_button.h"

namespace veyrun {

RoguelikeTutorialPart::RoguelikeTutorialPart(RoguelikeTutorial& tutorial)
    : _mapController(tutorial.Controller), _deckbuilder(tutorial.Controller.DeckBuilder), _tutorial(tutorial) {}

bool RoguelikeTutorialPart::Start(int startPhase) {
    EnterPhase(startPhase);
    return startPhase == 0 ? Restart() : ContinueFromCurrentPhase();
}

bool RoguelikeTutorialPart::Restart() {
    EnterPhase(0);
    OnStart();
    return false;
}

bool RoguelikeTutorialPart::Update() {
    // The shade put up by ExpectDeckbuilderInput goes as soon as the deck builder is open,
    // whatever the phase, and before the lesson's own step runs.
    if (DeckbuilderIsOpen()) _tutorial.BlockAllButDeckButton(false);
    return OnUpdate();
}

void RoguelikeTutorialPart::HandleInput(GamepadButton& confirm) {
    // The press is consumed last, so nothing is taken from the gamepad here while the button is
    // not up.
    if (_activeScreen && _activeScreen->ShowingContinueButton() && confirm.ConsumePress()) OnContinueClick();
}

void RoguelikeTutorialPart::HideActiveScreen(IFullScreenUI& current) {
    // Once the box is covered, a further screen must not replace the remembered one: if A hid the
    // box, only A on top brings it back.
    if (IsCovered() || !_activeScreen || !_activeScreen->IsActive()) return;
    CloseScreen(*_activeScreen);
    // Set after CloseScreen, which clears it.
    _tutorialClosedScreen = &current;
}

void RoguelikeTutorialPart::ReopenActiveScreen(IFullScreenUI* current) {
    // Without the IsCovered test a null screen would equal the null mark of an uncovered part and
    // open a box again.
    if (IsCovered() && current == _tutorialClosedScreen) OpenScreen(*_activeScreen, _withContinueButton);
}

int RoguelikeTutorialPart::Phase() {
    return CurrentRun().TutorialPhase;
}

void RoguelikeTutorialPart::EnterPhase(int phase) {
    TutorialRules::EnterPhase(CurrentRun(), phase);
}

bool RoguelikeTutorialPart::FinishTutorial() {
    TutorialRules::FinishMapLesson(CurrentRun());
    return true;
}

MapTutorialScreen& RoguelikeTutorialPart::AddBox(TutorialSpeaker speaker, std::string_view key, Placement place) {
    return _tutorial.Boxes.Add<MapTutorialScreen>(std::string(key), speaker, key, place);
}

MapTutorialScreen& RoguelikeTutorialPart::MapBox(TutorialSpeaker speaker, std::string_view key) {
    return AddBox(speaker, key, At(Anchor::Right, {-56, 0}).Width(580));
}

MapTutorialScreen& RoguelikeTutorialPart::OpenDeckBox(TutorialSpeaker speaker, std::string_view key) {
    return AddBox(speaker, key, At(Anchor::Left, {500, 0}).Width(760)).Pointing(Anchor::Right, [this] {
        return &_mapController.StatePanel.DeckBuilderButton;
    });
}

MapTutorialScreen& RoguelikeTutorialPart::DeckBox(TutorialSpeaker speaker, std::string_view key) {
    // Under the last row of a tutorial's deck.
    return AddBox(speaker, key, At(Anchor::Center, {-208, 300}).Width(660));
}

MapTutorialScreen& RoguelikeTutorialPart::LeaveDeckBox(TutorialSpeaker speaker, std::string_view key) {
    return DeckBox(speaker, key).Pointing(Anchor::Right, [this] { return _mapController.Find<Widget>("BackButton"); });
}

MapTutorialScreen& RoguelikeTutorialPart::EventBox(TutorialSpeaker speaker, std::string_view key) {
    // Over the event's picture.
    return AddBox(speaker, key, At(Anchor::Center, {28, -380}).Width(820));
}

Widget& RoguelikeTutorialPart::AddArrowOverCard(int slot) {
    return _tutorial.Boxes.Add<TutorialArrow>("Arrow", Anchor::Top,
                                              TutorialArrow::Towards(_deckbuilder.GetDisplayContainerFor(slot)));
}

void RoguelikeTutorialPart::OpenScreen(MapTutorialScreen& box, bool withContinueButton) {
    _withContinueButton = withContinueButton;
    _activeScreen = &box;
    _tutorialClosedScreen = nullptr;
    box.Show(withContinueButton, [this] { OnContinueClick(); });
    SFXManager::PostEvent("Play_Popup_open");
}

void RoguelikeTutorialPart::CloseScreen(MapTutorialScreen& box) {
    // The active box stays noted after it is hidden, as ReopenActiveScreen needs it.
    box.Hide();
    _tutorialClosedScreen = nullptr;
    SFXManager::PostEvent("Play_Popup_click");
}

void RoguelikeTutorialPart::AcceptClicks() {
    _tutorial.ClickHandler.SetActive(true);
}

void RoguelikeTutorialPart::EndAcceptClicks() {
    _tutorial.ClickHandler.SetActive(false);
}

void RoguelikeTutorialPart::ExpectDeckbuilderInput() {
    _tutorial.BlockAllButDeckButton(true);
}

void RoguelikeTutorialPart::LockDeckbuilder(bool locked) {
    _deckbuilder.LockForTutorial(locked);
}

bool RoguelikeTutorialPart::DeckbuilderIsOpen() const {
    return _deckbuilder.IsActive();
}

} // namespace veyrun
