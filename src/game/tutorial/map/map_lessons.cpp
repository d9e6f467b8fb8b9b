/// The five lessons between the tutorial's battles. Saves hold the numbers of their phases.

#include "core/run/run_state.h"
#include "core/tutorial/tutorial_rules.h"
#include "game/run_screens/deck_builder/deck_builder_drag_button.h"
#include "game/run_screens/deck_builder/deck_builder_presenter.h"
#include "game/run_screens/nodes/event_screen.h"
#include "game/run_screens/roguelike_map_controller.h"
#include "game/tutorial/map/roguelike_tutorial_part.h"
#include "game/ui/items/inventory_item_button.h"
#include "game/ui/ui_utility.h"

namespace veyrun {
namespace {

using Speaker = TutorialSpeaker;
using DeckTool = DeckBuilderPresenter::State;

// The returned function keeps a reference to the deck builder, which must outlive the arrow that
// uses it, and looks the tool up anew on each call.
std::function<Widget*()> ToolIn(const DeckBuilderPresenter& deck, DeckTool tool) {
    return [&deck, tool] { return &deck.ToolFor(tool); };
}

// With no orb left the answer is null, which TutorialArrow::Towards turns into no target, so the
// arrow fades out instead of reading the front of an empty list.
std::function<Widget*()> FirstOrbIn(const DeckBuilderPresenter& deck) {
    return [&deck] { return deck.OrbTiles().empty() ? nullptr : deck.OrbTiles().front(); };
}

/// The first look at the map.
class RoguelikeTutorial1 final : public RoguelikeTutorialPart {
public:
    using RoguelikeTutorialPart::RoguelikeTutorialPart;

private:
    enum Step { WelcomeMessage, TitleCard, ShowingFirstEvent, MoveOn };

    // Any saved phase starts the lesson over: a save at MoveOn, 3, goes back to 0, and OnStart
    // moves on to TitleCard, 1, at once.
    bool ContinueFromCurrentPhase() override { return Restart(); }

    void OnStart() override {
        EnterPhase(TitleCard);
        _mapController.ShowTitleCard();
    }

    bool OnUpdate() override {
        if (Phase() == TitleCard && !_mapController.ShowingTitleCard() && _mapController.ShowingMap()) {
            EnterPhase(ShowingFirstEvent);
            OpenScreen(_firstEvent, true);
            AcceptClicks();
        }
        return false;
    }

    void OnContinueClick() override {
        if (Phase() == ShowingFirstEvent) {
            EnterPhase(MoveOn);
            CloseScreen(_firstEvent);
            OpenScreen(_moveOn, true);
        } else if (Phase() == MoveOn) {
            CloseScreen(_moveOn);
            // OnUpdate here always answers false, so RoguelikeTutorial::Update does not end this
            // part. The click cover has to come down here, or it would go on taking the clicks on
            // the map.
            EndAcceptClicks();
            FinishTutorial();
        }
    }

    MapTutorialScreen& _firstEvent = MapBox(Speaker::Pathfinder, "map_road");
    MapTutorialScreen& _moveOn = MapBox(Speaker::Pathfinder, "map_move_on");
};

/// The deck builder and a first wisp.
class RoguelikeTutorial2 final : public RoguelikeTutorialPart {
public:
    using RoguelikeTutorialPart::RoguelikeTutorialPart;

private:
    enum Step {
        WaitingForDeckbuilder,
        DeckbuilderIntro,
        DeckbuilderPanels,
        DeckbuilderWaitForUpgrade,
        DeckbuilderAfterUpgrade
    };

    bool ContinueFromCurrentPhase() override {
        // Only the last phase, 4, counts as finished. A save at 1, 2 or 3 opens the deck builder
        // and goes back to the intro, so a player who stopped at 3 clicks through both
        // explanations again before the orb is asked for.
        if (Phase() >= DeckbuilderAfterUpgrade) return FinishTutorial();
        _mapController.ShowDeckbuilder();
        Introduce();
        return false;
    }

    // Restart has just entered phase 0, which is WaitingForDeckbuilder, so no phase is set here.
    void OnStart() override {
        OpenScreen(_waitingForDeckbuilder, false);
        ExpectDeckbuilderInput();
    }

    void Introduce() {
        EnterPhase(DeckbuilderIntro);
        LockDeckbuilder(true);
        OpenScreen(_deckbuilderIntro, true);
        AcceptClicks();
    }

    bool OnUpdate() override {
        if (Phase() == WaitingForDeckbuilder && DeckbuilderIsOpen()) {
            CloseScreen(_waitingForDeckbuilder);
            Introduce();
        } else if (Phase() == DeckbuilderWaitForUpgrade && CurrentRun().Inventory.OrbCount() == 0) {
            // An orb count of 0 is the sign that the orb was given. Nothing else is checked, so an
            // inventory without orbs passes this step at the first update.
            EnterPhase(DeckbuilderAfterUpgrade);
            CloseScreen(_deckbuilderWaitForUpgrade);
            OpenScreen(_deckbuilderAfterUpgrade, false);
            LockDeckbuilder(false);
        } else if (Phase() == DeckbuilderAfterUpgrade && !DeckbuilderIsOpen()) {
            CloseScreen(_deckbuilderAfterUpgrade);
            return FinishTutorial();
        }
        return false;
    }

    void OnContinueClick() override {
        if (Phase() == DeckbuilderIntro) {
            EnterPhase(DeckbuilderPanels);
            CloseScreen(_deckbuilderIntro);
            OpenScreen(_deckbuilderPointAtPanels, true);
        } else if (Phase() == DeckbuilderPanels) {
            EnterPhase(DeckbuilderWaitForUpgrade);
            CloseScreen(_deckbuilderPointAtPanels);
            OpenScreen(_deckbuilderWaitForUpgrade, false);
            // The cover must come down for this step, since it blocks the pointer and the player
            // now has to reach the orb in the deck builder.
            EndAcceptClicks();
        }
    }

    MapTutorialScreen& _waitingForDeckbuilder = OpenDeckBox(Speaker::Pathfinder, "wisp_open_deck");
    MapTutorialScreen& _deckbuilderIntro = DeckBox(Speaker::Pathfinder, "wisp_deck");
    MapTutorialScreen& _deckbuilderPointAtPanels =
        DeckBox(Speaker::Pathfinder, "wisp_shelf").Pointing(Anchor::Right, FirstOrbIn(_deckbuilder));
    MapTutorialScreen& _deckbuilderWaitForUpgrade =
        DeckBox(Speaker::Pathfinder, "wisp_give").Pointing(Anchor::Right, FirstOrbIn(_deckbuilder));
    MapTutorialScreen& _deckbuilderAfterUpgrade = LeaveDeckBox(Speaker::Pathfinder, "wisp_done");
};

/// Spending lumi on a level.
class RoguelikeTutorial3 final : public RoguelikeTutorialPart {
public:
    using RoguelikeTutorialPart::RoguelikeTutorialPart;

private:
    enum Step { None, LadyTalkingAboutLumi, LumiInfobox, LumiAfterUpgrade };

    // Restart answers false, so this is false for every phase. At LumiAfterUpgrade it is not
    // called: the phase stays, no box is opened, and OnUpdate ends the lesson once the deck
    // builder is closed.
    bool ContinueFromCurrentPhase() override { return Phase() != LumiAfterUpgrade && Restart(); }

    void OnStart() override {
        OpenScreen(_ladyLineAboutLumi, false);
        EnterPhase(LadyTalkingAboutLumi);
        ExpectDeckbuilderInput();
    }

    bool OnUpdate() override {
        if (Phase() == LadyTalkingAboutLumi && DeckbuilderIsOpen()) {
            EnterPhase(LumiInfobox);
            CloseScreen(_ladyLineAboutLumi);
            OpenScreen(_lumiInfoBox, false);
            LockDeckbuilder(true);
        } else if (Phase() == LumiInfobox && TutorialRules::HasLevelledCard(CurrentRun().Inventory)) {
            LockDeckbuilder(false);
            CloseScreen(_lumiInfoBox);
            OpenScreen(_afterUpgrade, false);
            EnterPhase(LumiAfterUpgrade);
        } else if (Phase() == LumiAfterUpgrade && !DeckbuilderIsOpen()) {
            // A lesson resumed at this phase never opened the box, and closing it anyway would
            // play the click sound for nothing.
            if (_afterUpgrade.IsActive()) CloseScreen(_afterUpgrade);
            return FinishTutorial();
        }
        return false;
    }

    MapTutorialScreen& _ladyLineAboutLumi = OpenDeckBox(Speaker::Lady, "lumi_open_deck");
    MapTutorialScreen& _lumiInfoBox = DeckBox(Speaker::Pathfinder, "lumi_level_up")
                                          .Pointing(Anchor::Top, ToolIn(_deckbuilder, DeckTool::DraggingUpgrade));
    MapTutorialScreen& _afterUpgrade = LeaveDeckBox(Speaker::Lady, "lumi_done");
};

/// Fatigue, the lumi globe and the event.
class RoguelikeTutorial4 final : public RoguelikeTutorialPart {
public:
    using RoguelikeTutorialPart::RoguelikeTutorialPart;

private:
    // OnUpdate splits the phases by order: those before WaitingForEvent, 0 to 4, are handled in
    // the deck builder and the later ones on the map. A new phase has to be put on the right side
    // of that line.
    enum Step {
        WaitingForDeckbuilder,
        FatigueInfo,
        WaitingForHealFatigue,
        WaitingForUseLumiGlobe,
        GoBackToMap,
        WaitingForEvent,
        Event,
        Done
    };

    // Phase 0 does not come here, as Start handles it. The healing phases 1 and 2 go back to 0, 3
    // reopens the deck builder with its box, 4 and 5 wait for the event, and 6 and 7 finish the
    // lesson.
    bool ContinueFromCurrentPhase() override {
        switch (Phase()) {
        case FatigueInfo:
        case WaitingForHealFatigue: return Restart();
        case WaitingForUseLumiGlobe:
            _mapController.ShowDeckbuilder();
            LockDeckbuilder(true);
            OpenScreen(_ayaLumiGlobe, false);
            return false;
        case GoBackToMap:
        case WaitingForEvent: EnterPhase(WaitingForEvent); return false;
        default: return FinishTutorial();
        }
    }

    void OnStart() override {
        OpenScreen(_ayaGoodJob, false);
        ExpectDeckbuilderInput();
    }

    bool OnUpdate() override {
        // OnContinueClick cannot report the end, so it leaves Done behind, and this hands true to
        // RoguelikeTutorial, which then ends the part.
        if (Phase() == Done) return FinishTutorial();
        Phase() < WaitingForEvent ? UpdateInDeckbuilder() : UpdateOnMap();
        return false;
    }

    void UpdateInDeckbuilder() {
        const Inventory& inventory = CurrentRun().Inventory;
        if (Phase() == WaitingForDeckbuilder && DeckbuilderIsOpen()) {
            EnterPhase(FatigueInfo);
            AcceptClicks();
            LockDeckbuilder(true);
            CloseScreen(_ayaGoodJob);
            OpenScreen(_fatigueInfoBox, true);
        } else if (Phase() == WaitingForHealFatigue && inventory.LumiSpentOnHealing > 0) {
            EnterPhase(WaitingForUseLumiGlobe);
            // The arrows are children of the shared Boxes, not of the box being closed, so they
            // need removing on their own; otherwise they would stay until the part ends.
            DestroyAll(_fatigueArrows);
            CloseScreen(_ayaFatigue);
            OpenScreen(_ayaLumiGlobe, false);
        } else if (Phase() == WaitingForUseLumiGlobe) {
            // This step does not rely on the deck builder staying open: the box goes out of sight
            // with it and comes back with it, and the step can only be completed while it is open.
            _ayaLumiGlobe.SetActive(DeckbuilderIsOpen());
            if (!DeckbuilderIsOpen() || !TutorialRules::IsGlobeLessonDone(inventory)) return;
            EnterPhase(GoBackToMap);
            CloseScreen(_ayaLumiGlobe);
            OpenScreen(_ayaDestroy, false);
            LockDeckbuilder(false);
        } else if (Phase() == GoBackToMap && !DeckbuilderIsOpen()) {
            CloseScreen(_ayaDestroy);
            EnterPhase(WaitingForEvent);
        }
    }

    // Leaving the event before the box is clicked goes back to WaitingForEvent, so the box opens
    // again at the next visit. After the click the phase is Done, and OnUpdate finishes without
    // coming here.
    void UpdateOnMap() {
        const bool inEvent = _eventScreen.IsActive();
        if (Phase() == WaitingForEvent && inEvent) {
            EnterPhase(Event);
            AcceptClicks();
            OpenScreen(_ayaEvent, true);
        } else if (Phase() == Event && !inEvent) {
            // Back on the map, the event's node must be free to be chosen again.
            EnterPhase(WaitingForEvent);
            EndAcceptClicks();
        }
    }

    void OnContinueClick() override {
        if (Phase() == FatigueInfo) {
            EnterPhase(WaitingForHealFatigue);
            CloseScreen(_fatigueInfoBox);
            OpenScreen(_ayaFatigue, false);
            EndAcceptClicks();
            for (const int slot : TutorialRules::BeginHealingLesson(CurrentRun().Inventory))
                _fatigueArrows.push_back(&AddArrowOverCard(slot));
        } else if (Phase() == Event) {
            CloseScreen(_ayaEvent);
            EndAcceptClicks();
            EnterPhase(Done);
        }
    }

    MapTutorialScreen& _ayaGoodJob = OpenDeckBox(Speaker::Aya, "fatigue_open_deck");
    MapTutorialScreen& _fatigueInfoBox = DeckBox(Speaker::Aya, "fatigue_info");
    MapTutorialScreen& _ayaFatigue = DeckBox(Speaker::Aya, "fatigue_heal")
                                         .Pointing(Anchor::Top, ToolIn(_deckbuilder, DeckTool::DraggingHealFatigue));
    MapTutorialScreen& _ayaLumiGlobe =
        DeckBox(Speaker::Aya, "globe_use").Pointing(Anchor::Right, FirstOrbIn(_deckbuilder));
    MapTutorialScreen& _ayaDestroy = LeaveDeckBox(Speaker::Aya, "globe_done");
    MapTutorialScreen& _ayaEvent = EventBox(Speaker::Aya, "event_choose");
    std::vector<Widget*> _fatigueArrows;
    // The pointer is dereferenced as the part is built, so the map controller must already have an
    // EventScreen among its children.
    const EventScreen& _eventScreen = *_mapController.GetInChildren<EventScreen>();
};

/// Releasing a card.
class RoguelikeTutorial6 final : public RoguelikeTutorialPart {
public:
    using RoguelikeTutorialPart::RoguelikeTutorialPart;

private:
    enum Step { WaitingForDeckbuilder, WaitingForDestroy };

    bool ContinueFromCurrentPhase() override { return Restart(); }

    void OnStart() override {
        OpenScreen(_ayaEnterDeckbuilder, false);
        ExpectDeckbuilderInput();
    }

    bool OnUpdate() override {
        if (Phase() == WaitingForDeckbuilder && DeckbuilderIsOpen()) {
            EnterPhase(WaitingForDestroy);
            LockDeckbuilder(true);
            CloseScreen(_ayaEnterDeckbuilder);
            OpenScreen(_ayaDestroy, false);
            // No slot means no arrow, and the text box alone leads on. The arrow is not
            // remembered, because EndPart destroys it with the boxes when the lesson is over.
            if (const auto slot = TutorialRules::FindCardToRelease(CurrentRun().Inventory)) AddArrowOverCard(*slot);
        } else if (Phase() == WaitingForDestroy && _deckbuilder.Tutorial_GetDestroyDone()) {
            LockDeckbuilder(false);
            CloseScreen(_ayaDestroy);
            return FinishTutorial();
        }
        return false;
    }

    MapTutorialScreen& _ayaEnterDeckbuilder = OpenDeckBox(Speaker::Aya, "release_open_deck");
    MapTutorialScreen& _ayaDestroy =
        DeckBox(Speaker::Aya, "release_card").Pointing(Anchor::Top, ToolIn(_deckbuilder, DeckTool::DraggingDestroy));
};

} // namespace

// The cases must match those of MakeTutorialPart. ContinueTutorialFromState asks here first and
// then calls Start on the new part with no null check, so a value listed only here would
// dereference null.
bool NamesTutorialPart(MapLesson lesson) {
    switch (lesson) {
    case MapLesson::Road:
    case MapLesson::Wisp:
    case MapLesson::LevelUp:
    case MapLesson::Fatigue:
    case MapLesson::Release: return true;
    default: return false;
    }
}

// Building a part puts its boxes into the tutorial's Boxes, so the part before must be ended
// first; emptying Boxes afterwards would destroy the new ones as well.
std::unique_ptr<RoguelikeTutorialPart> MakeTutorialPart(MapLesson lesson, RoguelikeTutorial& tutorial) {
    switch (lesson) {
    case MapLesson::Road: return std::make_unique<RoguelikeTutorial1>(tutorial);
    case MapLesson::Wisp: return std::make_unique<RoguelikeTutorial2>(tutorial);
    case MapLesson::LevelUp: return std::make_unique<RoguelikeTutorial3>(tutorial);
    case MapLesson::Fatigue: return std::make_unique<RoguelikeTutorial4>(tutorial);
    case MapLesson::Release: return std::make_unique<RoguelikeTutorial6>(tutorial);
    default: return nullptr;
    }
}

} // namespace veyrun
