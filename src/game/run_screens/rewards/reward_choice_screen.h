#pragma once

#include "game/run_screens/run_scene_screen.h"
#include "game/ui/display_array.h"

namespace veyrun {

/// One item on offer, shown in full. Its terms open while it is pointed at or marked.
class BattleRewardSlot final : public MirelButton {
public:
    enum class State {
        Offered,
        /// Tapped on a phone, and waiting for the confirm button.
        Marked,
        Taken,
        /// Only to be looked at.
        Shown,
        Fading,
    };

    BattleRewardSlot();

    CardDetailsPresenter& Card;

    /// After `Card` has been given its item.
    void SetState(State state);
    State CurrentState() const { return _state; }

private:
    void LateUpdate() override;

    State _state = State::Offered;
    float _lift = 0.0f;
    bool _explaining = false;
};

/// A row of items to take from, which fades out once the choice is made. A click takes an item; on a phone a tap marks
/// it and the confirm button takes it.
class RewardChoiceScreen : public RunSceneScreen {
public:
    /// Starts the choice over, or finishes if it was made before this screen was covered.
    void OnReturn() override;
    void Hide() override;
    GamepadNavigationNode* DefaultNavigationNode() override;
    void UpdateGamepadInput(GamepadInputActions& input) override;
    /// While the left trigger is held, the terms of every card are shown.
    void HandleInput(GamepadInputActions& input);

protected:
    RewardChoiceScreen(RoguelikeMapController& controller, bool statusPanel, bool back);

    /// Lets `choices` of `count` items be taken. With none to choose, or all to be had, a button takes what there is.
    void Offer(int count, int choices, bool grantsAll);
    virtual void DisplayOption(int idx, CardDetailsPresenter& card) = 0;
    /// Once for each offer, before the fade.
    virtual void Submit(const std::vector<int>& taken) = 0;
    /// After the fade.
    virtual void Finish() = 0;

    Label* _header;
    /// On a phone the first item comes marked, ready for the confirm button.
    bool _marksFirstOnPhone = true;

private:
    void DisplayInternal();
    void OnSlotClicked(int idx);
    void Mark(std::optional<int> idx);
    void Take(int idx);
    void SubmitAndClose();
    Task FadeOut();

    Widget* _content;
    Widget* _row;
    std::optional<DisplayArray<BattleRewardSlot>> _slots;
    MirelButton* _confirmSelection;
    MirelButton* _continueButton;
    std::vector<int> _taken;
    std::optional<int> _marked;
    int _count = 0;
    int _numChoices = 0;
    bool _grantsAll = false;
    bool _closing = false;
};

} // namespace veyrun
