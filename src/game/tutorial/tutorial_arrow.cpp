/*
 * Keeps an arrow beside a target that may move or vanish: LateUpdate asks for its rectangle, sets
 * the tip and fades the arrow in or out, and Draw paints the bobbing shape.
 */
#include "game/tutorial/tutorial_arrow.h"

#include "engine/canvas/painter.h"
#include "engine/clock.h"

namespace veyrun {
namespace {

constexpr float ArrowLength = 64;

/// Pointing down, with its tip at the bottom of `area`.
void DrawArrowShape(Painter& painter, const Rect& area, float swell, const Gradient& fill) {
    const float neck = area.Min.y + area.Height() * 0.45f;
    const float middle = area.Center().x;
    const float shaft = area.Width() * 0.17f + swell;
    const glm::vec2 head[] = {{area.Min.x - 2.2f * swell, neck - swell},
                              {area.Max.x + 2.2f * swell, neck - swell},
                              {middle, area.Max.y + 1.7f * swell}};
    painter.DrawBox({{middle - shaft, area.Min.y - swell}, {middle + shaft, neck + 1}}, {.Fill = fill.From});
    painter.DrawPolygon(head, fill);
}

} // namespace

TutorialArrow::TutorialArrow(glm::vec2 side, Target target) : PointsAt(std::move(target)), _side(side) {
    // The side must differ from the centre, or there is no direction to normalize. The arrow's
    // middle then sits 64 / 2 + 6 = 38 units outwards.
    const glm::vec2 outwards = glm::normalize(side - Anchor::Center);
    Place = At(Anchor::Center, outwards * (ArrowLength / 2 + 6)).Sized(ArrowLength);
    // The shape points down, so a side straight above gives atan2(0, 1), no turn, and one straight
    // to the right gives 90 degrees.
    Angle = glm::degrees(std::atan2(outwards.x, -outwards.y));
    Opacity = 0;
    Follows = [this] { return _tip; };
}

TutorialArrow::Target TutorialArrow::Towards(Handle<Widget> widget) {
    return [widget] { return widget && widget->IsActiveInTree() ? std::optional(widget->CanvasRect()) : std::nullopt; };
}

void TutorialArrow::LateUpdate() {
    const std::optional<Rect> target = PointsAt ? PointsAt() : std::nullopt;
    // With no target the last tip is kept, so the arrow fades out where it stood.
    if (target) _tip = target->At(_side);
    FadeTowards(Opacity, target.has_value(), 0.2f);
}

void TutorialArrow::Draw(Painter& painter) {
    // The shift runs between 0 and -14, so the bobbing only draws the arrow back from its resting
    // place.
    const Rect area = LocalRect().Inset({6, 0}).Moved({0, -7 - 7 * float(std::sin(Time().RealNow * 5))});
    painter.DrawGlow(area.Inset(-32), theme::BrightGold.WithAlpha(0.45f));
    DrawArrowShape(painter, area, 3, theme::Ink);
    DrawArrowShape(painter, area, 0, {theme::BrightGold, theme::Gold});
}

} // namespace veyrun
