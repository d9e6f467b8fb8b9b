/*
 * Shows one speaker's line: a typed bubble and, overlapping its outer end, a portrait in a
 * hexagon. Show starts a line and sets the flags; Update turns the flags into fades, tint, scale
 * and a sideways slide. The presenter polls UpdateLine to learn when the line is over, and calls
 * ForceFinishLine when the player presses on. Hide and Deactivate only drop a flag, so the slot
 * fades or dims over the following updates.
 */
#include "game/presentation/dialogue/dialogue_display_slot.h"

#include "engine/animation/animator.h"
#include "engine/animation/ease.h"
#include "game/presentation/stage/pawn_animation_controller.h"

namespace veyrun {
namespace {

constexpr float PortraitHeight = 248;
constexpr float PortraitWidth = PortraitHeight * HexagonAspect;
constexpr float SlotWidth = 860;

constexpr BoxStyle NarrationBubble = [] {
    BoxStyle style = theme::Panel;
    style.Frame = theme::Mist.WithAlpha(0.4f);
    return style;
}();

const AnimatorGraph& MoodGraph() {
    static const AnimatorGraph graph{
        {{"idle", "", true}, {"happy", "", true}, {"sad", "", true}, {"amazed", "", true}, {"upset", "", true}},
        MoodTransitions({"idle", "happy", "sad", "amazed", "upset"})};
    return graph;
}

Box& AddBubble(Widget& slot, bool onTheRight) {
    // The bubble runs on under the portrait.
    constexpr float Under = PortraitWidth / 2;
    const Insets margin(onTheRight ? 0 : Under, 0, onTheRight ? Under : 0, 0);
    // On the portrait's side the bubble starts half a portrait in and pads by the other half plus
    // 28, so the text begins 28 clear of the portrait. The far side pads by 40.
    const Insets padding(onTheRight ? 40 : Under + 28, 24, onTheRight ? Under + 28 : 40, 28);
    return slot.Add<Box>("Bubble", Margins(margin).AtLeast(0, 148), theme::Panel, Stack(padding));
}

} // namespace

AvatarSocket::AvatarSocket()
    : Box(BoxStyle{.Shape = BoxShape::Hexagon, .Frame = theme::GoldFrame, .FrameWidth = 5, .Shadow = theme::Shade}),
      _view(Add<FigureView>("Figure", Fill({5, 6}), FigureView::Framing::Bust)) {
    _view.Mask = BoxShape::Hexagon;
}

void AvatarSocket::Display(std::string_view portrait, ActorMood mood) {
    SetActive(!portrait.empty());
    if (portrait.empty()) {
        // Forgotten too, so that SaveDefaultAvatar cannot store a portrait that is no longer
        // shown.
        _current.clear();
        return _view.Clear();
    }
    // Each line shows its portrait anew, and reads the setting then: a change of it reaches the next line.
    _current = portrait;
    // The figure comes first, because the background takes its tint from the model's accent
    // colour.
    ModelNode& figure = _view.Show(portrait);
    Style.Fill = Gradient::Radial(Lerp(theme::Ink, figure.Model->Accent, 0.6f), theme::Ink);
    if (PlayerProfile::Current().Settings.IK)
        figure.AddComponent<Animator>(MoodGraph()).SetInteger("mood", int(mood));
    else
        figure.Strike(MoodStates[int(mood)], 0.5f);
}

void AvatarSocket::SaveDefaultAvatar() {
    // With nothing on display this leaves the default empty, and a later call can still set it.
    if (_defaultAvatar.empty()) _defaultAvatar = _current;
}

// The members' order counts: the line and click mark are children of the bubble, and the portrait
// that overlaps it is added last.
DialogueDisplaySlot::DialogueDisplaySlot(bool onTheRight)
    : _outward(onTheRight ? 1 : -1), _bubble(AddBubble(*this, onTheRight)),
      _line(_bubble.Add<Typewriter>("Line", Placement(), theme::Text.Sized(28))),
      _clickMark(_bubble.Add<Box>("ClickMark", At(Anchor::Bottom, {0, 10}).Sized(22),
                                  BoxStyle{.Shape = BoxShape::Diamond, .Fill = theme::GoldFrame, .Glow = theme::Gold})),
      _portrait(Add<AvatarSocket>("Portrait",
                                  At(onTheRight ? Anchor::Right : Anchor::Left).Sized(PortraitWidth, PortraitHeight))) {
    Place.Size.x = SlotWidth;
    Opacity = 0;
    SetActive(false);
}

void DialogueDisplaySlot::Show(std::string_view line, std::string_view portrait, ActorMood mood, bool waitForClick) {
    SetActive(true);
    // The fades are not reset, so a slot still on the screen takes its next line without sliding
    // in again.
    _shown = _speaking = _inLineAnimation = true;
    _interrupted = false;
    _waitForClick = waitForClick;
    _bubble.Style = line.starts_with("<i>") ? NarrationBubble : theme::Panel;
    _portrait.Display(portrait, mood);
    _line.Type(line);
}

bool DialogueDisplaySlot::UpdateLine() const {
    // A line that waits for a click is not over when its last letter appears, only once
    // ForceFinishLine has run. Any other line ends with its typing.
    return _interrupted || (_inLineAnimation && _line.AllLettersShown() && !_waitForClick);
}

// On a line that waits for a click, one press returns true and the presenter moves on at once. On
// any other the first press completes the text and returns false; UpdateLine then reports the end
// and the presenter's pause begins. Further calls for the same line return false.
bool DialogueDisplaySlot::ForceFinishLine() {
    const bool awaitedClick = std::exchange(_waitForClick, false);
    if (!std::exchange(_inLineAnimation, false)) return false;
    _line.Skip();
    _interrupted = true;
    return awaitedClick;
}

void DialogueDisplaySlot::Update() {
    FadeTowards(_shownFade, _shown, 0.22f);
    FadeTowards(_speakingFade, _speaking);
    Opacity = _shownFade;
    // A speaker has full colour and size; a listener sinks to 0.6 of the brightness and 0.96 of
    // the size.
    Tint = Color().Scaled(0.6f + 0.4f * _speakingFade);
    Scale = 0.96f + 0.04f * _speakingFade;
    // Slides in from 60 units outwards, to the left for the left slot, and comes to rest when the
    // fade is complete.
    Shift.x = _outward * 60 * (1 - Eased(Ease::OutCubic, _shownFade));
    _clickMark.SetActive(_waitForClick);
    _clickMark.Shift.y = 3 * float(std::sin(Time().RealNow * 5));
    // Switched off only after the fade has run out; earlier, the slot would vanish at once.
    if (!_shown && _shownFade == 0) SetActive(false);
}

} // namespace veyrun
