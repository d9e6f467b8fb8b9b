/*
 * Shows a row of item cards and collects the indices of those taken, leaving a derived screen to
 * fill the cards, receive the result and decide what follows. Offer stores the terms and
 * DisplayInternal builds the slots from them. A click then goes to Take, or on mobile to Mark
 * first and to Take through the confirm button. Once enough are taken, or the continue button is
 * pressed, SubmitAndClose hands over the list and FadeOut ends in Finish. The state given to a
 * slot decides whether it can be clicked, while its own LateUpdate animates it frame by frame.
 */
#include "game/run_screens/rewards/reward_choice_screen.h"

#include "core/platform/platform_layer.h"
#include "core/util/arrays.h"
#include "engine/animation/tween.h"
#include "game/presentation/sfx_manager.h"
#include "game/ui/items/card_details_presenter.h"

namespace veyrun {
namespace {

constexpr float SlotWidth = 352.0f;
constexpr float SlotGap = 28.0f;
constexpr float RowRoom = 1220.0f;
constexpr float FadeOutSeconds = 0.45f;

} // namespace

BattleRewardSlot::BattleRewardSlot() : Card(Add<CardDetailsPresenter>("Card", Width(SlotWidth))) {
    Card.ForceAlwaysShow = true;
    // The slot is the button, so the card inside it takes no input of its own.
    Card.Interactive = Card.ShouldPlayAppearSound = false;
    Card.ForceHideDetailsInfoMobile();
    Card.Panel.Place.MinSize.y = 340;
    Card.Terms.Layer = theme::ListLayer;
    Sound.Kind = ButtonKind::DeckBuilderCard;
}

void BattleRewardSlot::SetState(State state) {
    _state = state;
    SetInteractable(state == State::Offered || state == State::Marked);
    Card.Tile.SetPicked(state == State::Marked || state == State::Taken);
    Card.CloseTermsPanel();
    Card.HideTermsPanel();
    // Forgetting that the terms were open makes the next LateUpdate see a change if the slot is
    // still pointed at, and it opens them again for the new state.
    _explaining = false;
    if (state == State::Fading)
        TweenTo(*this, Opacity, 0.0f, 0.2f);
    else
        TweenTo(*this, Opacity, 1.0f, 0.2f);
}

void BattleRewardSlot::LateUpdate() {
    MirelButton::LateUpdate();
    // A marked slot counts as pointed at, so its terms stay open without a pointer. Fading
    // overrules even a hover.
    const bool pointedAt = (IsHovered() || IsSelected() || _state == State::Marked) && _state != State::Fading;
    // The panel is told only when the value changes, not in every frame.
    if (std::exchange(_explaining, pointedAt) != pointedAt) pointedAt ? Card.OpenTermsPanel() : Card.CloseTermsPanel();
    // A slot that is only shown opens its terms under the pointer but does not rise, as it is not
    // interactable. A taken one is not interactable either, yet it stays raised to show the
    // choice.
    FadeTowards(_lift, (pointedAt && Interactable()) || _state == State::Taken);
    Shift.y = -16.0f * Eased(Ease::OutQuad, _lift);
    Card.Tile.Highlight(_lift > 0.5f);
    Card.Panel.Style.Frame = Lerp(theme::Panel.Frame, theme::GoldFrame, _lift);
    Card.Panel.Style.FrameWidth = theme::Panel.FrameWidth + 1.5f * _lift;
    Card.Panel.Style.Glow = theme::Gold.WithAlpha(0.4f * _lift);
}

RewardChoiceScreen::RewardChoiceScreen(RoguelikeMapController& controller, bool statusPanel, bool back)
    : RunSceneScreen(controller, statusPanel, back) {
    AddVeil(*this, 0.55f);
    _content = &Add("Content", Between(Anchor::Left, Anchor::Right).Height(1080));
    _header = &AddScreenTitle(*_content, {}, At(Anchor::Top, {0, 88}).Width(RunContentWidth));
    _row = &_content->Add("Slots", At(Anchor::Top, {0, 248}), Row(SlotGap).Aligned(Align::Stretch));
    _slots.emplace(*_row, "Slot");
    const auto addButton = [this](std::string name, std::string_view caption) {
        return &_content
                    ->Add<MirelButton>(std::move(name), At(Anchor::Bottom, {0, -48}), UiTerm(caption),
                                       theme::PrimaryButton)
                    .WithSound(ButtonKind::ContinueButton);
    };
    // value() throws when nothing is marked. Mark prevents that by making this button interactable
    // only while there is a mark.
    _confirmSelection = &addButton("Confirm", "UI_run_confirm")->Init([this] { Take(_marked.value()); });
    // The marked item's terms hang below it.
    _confirmSelection->PlaceAt(At(Anchor::BottomRight, glm::vec2(-48)));
    _continueButton = &addButton("Continue", "UI_run_continue")->Init([this] { SubmitAndClose(); });
}

// The terms are kept in fields because OnReturn may have to build the same offer again. This is
// the only place that clears _closing, so a submitted offer stays submitted until the next one.
void RewardChoiceScreen::Offer(int count, int choices, bool grantsAll) {
    _count = count;
    _numChoices = choices;
    _grantsAll = grantsAll;
    _closing = false;
    DisplayInternal();
}

void RewardChoiceScreen::DisplayInternal() {
    const bool choosing = _numChoices > 0 && !_grantsAll;
    // A fade still running from the last closing would go on pulling the content's opacity to
    // zero, so it is stopped before the opacity is restored.
    KillTweens(*this);
    _content->Opacity = 1.0f;
    // Shrinks the row when it would be wider than RowRoom. Three slots need 3 * 380 = 1140 and
    // keep full size; four need 1520 and are scaled to about 0.8. For no slots the division gives
    // infinity, and min leaves 1.
    _row->Scale = std::min(1.0f, RowRoom / (float(_count) * (SlotWidth + SlotGap)));
    _taken.clear();
    SetActive(true);
    const auto& slots = _slots->PrepareDisplays(size_t(_count));
    for (int i = 0; i < _count; ++i) {
        BattleRewardSlot& slot = *slots[size_t(i)];
        slot.Init(i, [this](int clicked) { OnSlotClicked(clicked); });
        // The card gets its item before SetState, which closes and hides the terms panel of that
        // item. The opacity is zeroed in between, so that the tween begun by SetState fades the
        // slot in.
        DisplayOption(i, slot.Card);
        slot.Opacity = 0.0f;
        slot.SetState(choosing ? BattleRewardSlot::State::Offered : BattleRewardSlot::State::Shown);
        // With everything granted the list is complete from the start, and the continue button
        // submits it as it is. With no choices and no grant it submits an empty list.
        if (_grantsAll) _taken.push_back(i);
    }
    _continueButton->SetActive(!choosing);
    _confirmSelection->SetActive(choosing && PlatformLayer::IsMobile());
    // Cleared directly rather than through Mark, which would set the slot at the old index to
    // Offered, although that index belongs to the previous display.
    _marked.reset();
    Mark(_confirmSelection->IsActive() && _marksFirstOnPhone ? std::optional(0) : std::nullopt);
}

void RewardChoiceScreen::OnSlotClicked(int idx) {
    SFXManager::PostEvent("Play_Menu_CharacterSelect_click");
    PlatformLayer::IsMobile() ? Mark(idx) : Take(idx);
}

void RewardChoiceScreen::Mark(std::optional<int> idx) {
    // The old mark is undone before the new one is set, so at most one slot is marked, and marking
    // the same slot twice leaves it marked.
    if (_marked) _slots->Displays[size_t(*_marked)]->SetState(BattleRewardSlot::State::Offered);
    _marked = idx;
    if (_marked) _slots->Displays[size_t(*_marked)]->SetState(BattleRewardSlot::State::Marked);
    _confirmSelection->SetInteractable(_marked.has_value());
}

void RewardChoiceScreen::Take(int idx) {
    // Must come before the slot is set to Taken: it returns a marked slot to Offered and would
    // otherwise undo the taking. The index was passed by value, so it survives the clearing of
    // _marked.
    Mark(std::nullopt);
    _slots->Displays[size_t(idx)]->SetState(BattleRewardSlot::State::Taken);
    _taken.push_back(idx);
    // With two choices the first take stops here and the other slots remain on offer; the second
    // goes on to fade them and close. A taken slot is no longer interactable, so it is not offered
    // for a second take.
    if (Count(_taken) < _numChoices) return;
    for (BattleRewardSlot* slot : _slots->ActiveDisplays)
        if (slot->CurrentState() != BattleRewardSlot::State::Taken) slot->SetState(BattleRewardSlot::State::Fading);
    SubmitAndClose();
}

void RewardChoiceScreen::SubmitAndClose() {
    // Another press during the fade finds _closing set and returns, so the list is submitted once
    // for each offer.
    if (std::exchange(_closing, true)) return;
    Submit(_taken);
    Run(FadeOut());
}

Task RewardChoiceScreen::FadeOut() {
    TweenTo(*this, _content->Opacity, 0.0f, FadeOutSeconds, Ease::InCubic);
    co_await Delay(FadeOutSeconds);
    Finish();
}

void RewardChoiceScreen::OnReturn() {
    // If the choice was already submitted, the fade may have been cut short by Hide before it
    // reached Finish, so Finish is called here. Otherwise the offer is rebuilt and earlier partial
    // takes are dropped.
    _closing ? Finish() : DisplayInternal();
}

void RewardChoiceScreen::Hide() {
    // Stops a pending FadeOut, which would otherwise call Finish after the screen has been hidden.
    StopTasks();
    SetActive(false);
}

GamepadNavigationNode* RewardChoiceScreen::DefaultNavigationNode() {
    // The first item, also where everything is granted and the continue button waits below; only an empty set has
    // no item to begin on.
    if (_slots->ActiveDisplays.empty()) return &_continueButton->Leaf();
    return &_slots->ActiveDisplays.front()->Leaf();
}

void RewardChoiceScreen::UpdateGamepadInput(GamepadInputActions& input) {
    HandleInput(input);
}

void RewardChoiceScreen::HandleInput(GamepadInputActions& input) {
    for (BattleRewardSlot* slot : _slots->ActiveDisplays)
        input.TriggerLeft.IsDown() ? slot->Card.ShowTermsPanel() : slot->Card.HideTermsPanel();
}

} // namespace veyrun
