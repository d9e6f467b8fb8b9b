/*
 * The scroll position is a target and an offset that glides towards it; the content moves because
 * the negated offset is written into its placement. The wheel, the end of a drag and Reveal set
 * only the target, while dragging the content or the grip moves both at once. LateUpdate then
 * holds both within the laid-out sizes, eases the offset and places the thumb.
 */
#include "engine/canvas/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace veyrun::engine {
namespace {

constexpr float WheelStep = 120.0f;
constexpr float GlideRate = 14.0f;
constexpr float CoastSeconds = 0.18f;
constexpr float ThumbWidth = 6.0f;
constexpr BoxStyle ThumbStyle{.Shape = BoxShape::Rounded, .Corner = 3.0f, .Fill = Color::Hex(0xd9b36a, 0.55f)};

// Pins the content to both edges across the scroll axis but to one point along it, so that there
// it keeps its preferred length.
Placement ContentPlace(int axis) {
    return Between(Anchor::TopLeft, axis == 0 ? Anchor::BottomLeft : Anchor::TopRight);
}

} // namespace

ScrollView::ScrollView(engine::Flow contentFlow)
    : Content(Add("Content", contentFlow)), Thumb(Add<Box>("Thumb", ThumbStyle)),
      _axis(contentFlow.Type == Flow::Kind::Row ? 0 : 1) {
    ClipsChildren = true;
    Content.Place = ContentPlace(_axis);
    Thumb.Place = At(_axis == 0 ? Anchor::BottomLeft : Anchor::TopRight).Sized(ThumbWidth);
    Thumb.SetActive(false);

    On(PointerEvent::Wheel, [this](const PointerInfo& pointer) {
        // Steps add to the target, not to the gliding offset, so quick turns of the wheel add up.
        ScrollTo(std::clamp(_target - pointer.Wheel * WheelStep, 0.0f, MaxOffset()));
    });
    On(PointerEvent::Drag, [this](const PointerInfo& pointer) {
        _dragged -= pointer.Delta[_axis];
        JumpTo(std::clamp(_offset - pointer.Delta[_axis], 0.0f, MaxOffset()));
    });
    // A release at 1000 units a second coasts 180 units further.
    On(PointerEvent::EndDrag, [this] { ScrollTo(_offset + _speed * CoastSeconds); });
    // The bar is thin to the eye but not to the hand.
    Thumb.Add("Grip", Fill(-10.0f)).On(PointerEvent::Drag, [this](const PointerInfo& pointer) {
        // With a view of 400, a thumb of 100 and a MaxOffset of 1200, the thumb travels 300, so
        // each unit of drag scrolls 4.
        const float travel = std::max(Size()[_axis] - Thumb.Size()[_axis], 1.0f);
        JumpTo(std::clamp(_offset + pointer.Delta[_axis] * MaxOffset() / travel, 0.0f, MaxOffset()));
    });
}

float ScrollView::MaxOffset() const {
    return std::max(Content.Size()[_axis] - Size()[_axis], 0.0f);
}

void ScrollView::ScrollTo(float offset) {
    // Only the lower end is limited here; LateUpdate applies the upper one after laying out
    // content that may have grown.
    _target = std::max(offset, 0.0f);
}

void ScrollView::JumpTo(float offset) {
    ScrollTo(offset);
    _offset = _target;
    Content.Place.Offset[_axis] = -_offset;
}

void ScrollView::Reveal(Widget& widget, float margin) {
    LayOutNow();
    const Rect area = widget.CanvasRect();
    const float start = Content.FromCanvas(area.Min)[_axis] - margin;
    const float end = Content.FromCanvas(area.Max)[_axis] + margin;
    // The start is applied after the end, so a widget longer than the view shows its beginning.
    ScrollTo(std::min({std::max(_target, end - Size()[_axis]), start, MaxOffset()}));
}

void ScrollView::LateUpdate() {
    // The content may have grown this frame, and a scroll to its new end must not be cut short.
    if (_target > MaxOffset()) LayOutNow();
    _target = std::min(_target, MaxOffset());
    const float delta = Time().RealDelta;
    // Frames without a drag pull the speed towards zero, so holding still before release stops the
    // coasting.
    if (delta > 0.0f) _speed = std::lerp(_speed, std::exchange(_dragged, 0.0f) / delta, std::min(delta * 20.0f, 1.0f));
    // The exponential makes the glide independent of the frame rate.
    _offset = std::min(std::lerp(_target, _offset, std::exp(-GlideRate * delta)), MaxOffset());
    if (std::abs(_offset - _target) < 0.5f) _offset = _target;
    Content.Place.Offset[_axis] = -_offset;
    PlaceThumb();
}

float ScrollView::ContentLength(int axis) {
    return Content.PreferredSize()[axis];
}

void ScrollView::PlaceThumb() {
    // Hiding the thumb when nothing scrolls also keeps the divisions below away from zero.
    Thumb.SetActive(MaxOffset() > 0.5f);
    if (!Thumb.IsActive()) return;
    const float view = Size()[_axis];
    const float length = std::max(view * view / Content.Size()[_axis], 40.0f);
    Thumb.Place.Size[_axis] = length;
    Thumb.Place.Offset[_axis] = (view - length) * _offset / MaxOffset();
}

} // namespace veyrun::engine
