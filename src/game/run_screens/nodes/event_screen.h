#pragma once

#include "core/data/ids.h"
#include "game/run_screens/run_scene_screen.h"
#include "game/ui/display_array.h"

namespace veyrun {

/// One choice of an event: what the hero does, and what that means for the run.
class EventChoiceButton final : public MirelButton {
public:
    EventChoiceButton();

    Label& ChoiceName;
    Label& Gameplay;

    /// A choice whose requirements are not met is shown with a lock.
    void SetAvailable(bool available);

private:
    Image& _lock;
};

/// The current node's event: a story and its choices, then the outcome of the one taken. The player leaves it by
/// popping it, whether before or after the choice.
class EventScreen final : public RunSceneScreen {
public:
    explicit EventScreen(RoguelikeMapController& controller);

    void Show(EventId event);
    /// True, once, after a choice has been made, whose effects are then waiting in the run.
    bool TakeOutcome() { return std::exchange(_chosen, false); }

    void OnReturn() override;
    void Hide() override;
    GamepadNavigationNode* DefaultNavigationNode() override;

private:
    void ShowInternal();
    void ShowChoice(int idx, EventChoiceButton& button);
    void PreviewLinkedItem(int idx);
    void Mark(int idx);
    void ConfirmChoice(int idx);

    Image* _eventImage;
    Label* _title;
    Label* _description;
    std::optional<DisplayArray<EventChoiceButton>> _choiceButtons;
    MirelButton* _confirmButton;
    MirelButton* _continueButton;
    /// Shown when a choice costs fatigue.
    MirelButton* _fatigueHelp;
    EventId _displayedEvent;
    int _selectedChoiceOnMobile = -1;
    bool _chosen = false;
};

} // namespace veyrun
