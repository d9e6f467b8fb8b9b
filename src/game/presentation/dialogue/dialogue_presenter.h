#pragma once

#include <array>

#include "core/commands/display/presenters.h"
#include "game/presentation/dialogue/dialogue_display_slot.h"
#include "game/ui/controls/mirel_button.h"

namespace veyrun {

/// The button under a screen's story that plays its dialogue again; the right stick presses it as well.
class WorldMapDialogueButton final : public MirelButton {
public:
    WorldMapDialogueButton() : MirelButton(std::string_view("icon:conversation")) {}

    /// Offers `onClick`, at once pressable.
    void Show(std::function<void()> onClick);
    /// Greyed and deaf while its dialogue is being told.
    void SetInteractive(bool interactive) { SetInteractable(interactive); }
    void UpdateGamepadInput(GamepadInputActions& input);
};

/// Plays sequences of spoken lines. Let it fill the screen above everything else: it catches every click while it is
/// displaying, unless it lets them through. The first line of a sequence waits for the player; the others follow by
/// themselves.
class DialoguePresenter : public Widget, public IDialoguePresenter, public IControlsModeListener {
public:
    static constexpr float IntervalBetweenLines = 2.2f;

    /// On the world map it knows the map's narrative, seats the heroes on the left and offers to replay.
    explicit DialoguePresenter(bool worldMap = false);

    /// The left and the right bubble, and the button that `ShowDialogueStart` shows; a screen may place them anew.
    const std::array<DialogueDisplaySlot*, 2> Slots;
    WorldMapDialogueButton& ReplayButton;

    bool Displaying() const { return _state != State::Inactive; }
    /// From now on a click moves the words on and also reaches the control under them, which then acts as well.
    void LetClicksThrough() { _clicksThrough = true; }

    void Init(const DialogueSetup& dialogue) override { _dialogues = dialogue; }
    void OnStartLevel() override;
    /// Looks among the global dialogues first. Refused, with an error, while another sequence is shown.
    void StartById(std::string_view id) override;
    /// Replaces whatever is shown.
    void ShowSequence(const DialogueSetup::Sequence& sequence, Callback onComplete, bool skippableOnAny) override;
    /// Shows the sequence and afterwards a button that replays it. An empty id does nothing.
    void ShowDialogueStart(std::string id);
    void ShowDialogue(std::string_view id);

    /// What a click does.
    void NextStep();
    void UpdateInput(GamepadInputActions& input);
    void SetControlsMode(ButtonMode mode) override;
    void Close() { FinishSequence(); }

protected:
    void Update() override;

private:
    enum class State { Inactive, Showing, WaitingBetweenLines };

    void NextLine(bool waitOnClick);
    void FinishSequence();
    void RefreshPrompt();

    const bool _worldMap;
    GamepadInfo& _gamepadInfo;
    DialogueSetup _dialogues;
    DialogueSetup::Sequence _sequence;
    Callback _onComplete;
    State _state = State::Inactive;
    ButtonMode _mode = CurrentButtonMode();
    DialogueDisplaySlot* _activeSlot = nullptr;
    size_t _nextLine = 0;
    double _lastLineFinish = 0;
    /// Set by the first sequence shown, and never cleared.
    bool _showingDialogue = false;
    /// The screen shows a level without words, and offers no replay, until the next sequence.
    bool _levelWithoutWords = false;
    bool _skippableOnAny = false;
    bool _clicksThrough = false;
};

} // namespace veyrun
