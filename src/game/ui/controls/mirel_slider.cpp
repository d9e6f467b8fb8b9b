/*
 * Turns pointer positions and left or right navigation into a value between two limits, and draws
 * it as a knob on a groove. Both kinds of input go through SetValue, which clamps and then
 * notifies. Track() gives the one rectangle that pointer input and drawing share, so the knob
 * lands under the pointer.
 */
#include "game/ui/controls/mirel_slider.h"

#include "core/platform/platform_layer.h"
#include "engine/canvas/painter.h"

namespace veyrun {
namespace {

constexpr float KnobHeight = 36.0f;
constexpr BoxStyle Groove{.Shape = BoxShape::Lozenge,
                          .Corner = 6,
                          .Fill = Color::Hex(0x070d10, 0.85f),
                          .Frame = theme::Gold.WithAlpha(0.35f),
                          .FrameWidth = 1};

constexpr BoxStyle Filling(Color color) {
    return {.Shape = BoxShape::Lozenge, .Corner = 4, .Fill = Gradient::Horizontal(color.Scaled(0.65f), color)};
}

} // namespace

MirelSlider::MirelSlider(float minimum, float maximum) : Minimum(minimum), Maximum(maximum), _value(minimum) {
    Place.MinSize = {240.0f, PlatformLayer::IsMobile() ? 80.0f : 56.0f};
    const auto follow = [this](const PointerInfo& pointer) {
        if (!Interactable() || pointer.Button != MouseButton::Left) return;
        // A slider 240 wide has its track from 22 to 218: x = 120 gives 0.5 of the range, and x =
        // 230 gives about 1.06, which the clamp in SetValueWithoutNotify brings back to Maximum.
        // That clamp needs Minimum to be no greater than Maximum.
        SetValue(std::lerp(Minimum, Maximum, (FromCanvas(pointer.Position).x - Track().Min.x) / Track().Width()));
    };
    On(PointerEvent::Down, follow);
    On(PointerEvent::Drag, follow);
}

void MirelSlider::SetValue(float value) {
    const float previous = _value;
    SetValueWithoutNotify(value);
    // Compares after clamping: from 0.95 in a range of 0 to 1, OnRight stores 1 and notifies, and
    // the next OnRight is silent.
    if (_value != previous) InvokeCopy(OnValueChanged, _value);
}

bool MirelSlider::OnNavigate(NavigationDirection direction) {
    if (direction != NavigationDirection::Left && direction != NavigationDirection::Right) return false;
    if (Interactable()) direction == NavigationDirection::Left ? OnLeft() : OnRight();
    // Left and right count as handled even while the slider is not interactable.
    return true;
}

Rect MirelSlider::Track() const {
    // Leaves 22 at either end, enough for half the knob. The least width of 1 keeps the pointer's
    // division above from dividing by zero.
    return Rect::Around(Size() * 0.5f, {std::max(Size().x - KnobHeight - 8.0f, 1.0f), 12.0f});
}

void MirelSlider::Draw(Painter& painter) {
    MirelButton::Draw(painter);
    const Rect track = Track();
    // Equal limits put the knob at the left end instead of dividing by zero.
    const glm::vec2 knob = track.At({Maximum > Minimum ? (_value - Minimum) / (Maximum - Minimum) : 0.0f, 0.5f});
    const Color gold = Blend(Blend(theme::Gold, theme::BrightGold, HoverFade()), Color::Hex(0x4a585a), DisabledFade());
    painter.DrawBox(track, Groove);
    painter.DrawBox(Rect{track.Min, {knob.x, track.Max.y}}.Inset(2.0f), Filling(gold));
    painter.DrawBox(Rect::Around(knob, HexSize(KnobHeight)), {.Shape = BoxShape::Hexagon,
                                                              .Fill = {theme::RaisedSlate, theme::Ink},
                                                              .Frame = {gold, gold.Scaled(0.7f)},
                                                              .FrameWidth = 3,
                                                              .Shadow = theme::Shade,
                                                              .ShadowSize = 8,
                                                              .Glow = theme::Gold.WithAlpha(0.4f * HoverFade()),
                                                              .GlowSize = 12});
    painter.DrawBox(Rect::Around(knob, HexSize(12.0f + 6.0f * PressFade())),
                    {.Shape = BoxShape::Hexagon, .Fill = gold});
}

ProgressBar::ProgressBar(Color color) : Box(Groove), Bar(Add<Box>("Bar", Fill(3.0f), Filling(color))) {
    Place.Size.y = 18.0f;
    Place.MinSize.x = 80.0f;
    Bar.FillAmount = 0.0f;
}

} // namespace veyrun
