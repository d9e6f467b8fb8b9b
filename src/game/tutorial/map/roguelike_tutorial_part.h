#pragma once

#include "game/tutorial/map/map_tutorial_screen.h"

#include <memory>

namespace veyrun {

class DeckBuilderPresenter;
class IFullScreenUI;
class RoguelikeMapController;
class RoguelikeTutorial;
enum class MapLesson;

/// One lesson between battles: a few phases, each with its text box. The phase is kept in the run, and so in its save.
class RoguelikeTutorialPart {
public:
    explicit RoguelikeTutorialPart(RoguelikeTutorial& tutorial);
    virtual ~RoguelikeTutorialPart() = default;

    // Both answer whether the part is finished.
    bool Start(int startPhase);
    bool Update();

    bool IsTyping() const { return _activeScreen && _activeScreen->IsTyping(); }
    bool FastForwardText() { return _activeScreen && _activeScreen->FastForwardText(); }
    void HandleInput(GamepadButton& confirm);

    /// The box makes way for a screen that is pushed over `current`, until `current` is on top again.
    void HideActiveScreen(IFullScreenUI& current);
    void ReopenActiveScreen(IFullScreenUI* current);
    bool IsCovered() const { return _tutorialClosedScreen != nullptr; }

protected:
    /// Resumes at a saved phase other than 0. True when nothing is left to show.
    virtual bool ContinueFromCurrentPhase() = 0;
    virtual void OnStart() = 0;
    virtual bool OnUpdate() = 0;
    virtual void OnContinueClick() {}

    static int Phase();
    static void EnterPhase(int phase);
    /// Answers true, for `OnUpdate` and `ContinueFromCurrentPhase` to hand on.
    static bool FinishTutorial();
    /// Starts over, and answers false likewise.
    bool Restart();

    // Each box has its place on one of the screens.
    MapTutorialScreen& MapBox(TutorialSpeaker speaker, std::string_view key);
    /// It points at the button that opens the deck builder.
    MapTutorialScreen& OpenDeckBox(TutorialSpeaker speaker, std::string_view key);
    MapTutorialScreen& DeckBox(TutorialSpeaker speaker, std::string_view key);
    /// It points at the back button.
    MapTutorialScreen& LeaveDeckBox(TutorialSpeaker speaker, std::string_view key);
    MapTutorialScreen& EventBox(TutorialSpeaker speaker, std::string_view key);
    Widget& AddArrowOverCard(int slot);

    void OpenScreen(MapTutorialScreen& box, bool withContinueButton);
    void CloseScreen(MapTutorialScreen& box);
    void AcceptClicks();
    void EndAcceptClicks();
    void ExpectDeckbuilderInput();
    void LockDeckbuilder(bool locked);
    bool DeckbuilderIsOpen() const;

    RoguelikeMapController& _mapController;
    DeckBuilderPresenter& _deckbuilder;

private:
    MapTutorialScreen& AddBox(TutorialSpeaker speaker, std::string_view key, Placement place);

    RoguelikeTutorial& _tutorial;
    MapTutorialScreen* _activeScreen = nullptr;
    bool _withContinueButton = false;
    /// While the box is hidden for another screen: the screen that it belongs to.
    IFullScreenUI* _tutorialClosedScreen = nullptr;
};

/// Whether the map has a part for the value: the parts' boxes are made with them.
bool NamesTutorialPart(MapLesson lesson);
/// Null for a value that names no part.
std::unique_ptr<RoguelikeTutorialPart> MakeTutorialPart(MapLesson lesson, RoguelikeTutorial& tutorial);

} // namespace veyrun
