/*
 * Covers the screen with a scrim and one text window, built hidden; a tap only deactivates it, so
 * Show can bring the same widget up again.
 */
#include "game/tutorial/map/event_screen_fatigue_tutorial.h"

#include "game/presentation/sfx_manager.h"
#include "game/tutorial/tutorial_text_window.h"

namespace veyrun {

EventScreenFatigueTutorial::EventScreenFatigueTutorial() : Box(theme::Scrim) {
    Place = Fill();
    // Skip leaves the text written out in full, as Show types nothing.
    Add<TutorialTextWindow>("Window", At(Anchor::Center).Width(820), TutorialSpeaker::Pathfinder, "event_fatigue")
        .UpperLine.Skip();
    OnTap([this] {
        SetActive(false);
        SFXManager::PostEvent("Play_Popup_click");
        SFXManager::PostEvent("Play_Popup_close");
    });
    SetActive(false);
}

void EventScreenFatigueTutorial::Show() {
    SetActive(true);
    SFXManager::PostEvent("Play_Popup_open");
}

} // namespace veyrun
