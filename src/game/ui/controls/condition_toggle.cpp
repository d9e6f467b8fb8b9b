/*
 * Shows one objective as a painted check box beside its label. Setting the state stores the status
 * and prediction and restyles the label at once, while the box is painted by a callback that reads
 * the stored values at each draw.
 */
#include "game/ui/controls/condition_toggle.h"

#include <array>
#include <cmath>

#include "core/battle/objectives/objective_definition.h"
#include "engine/canvas/painter.h"

namespace veyrun {
namespace {

// `open` is used for a status that is neither completed nor failed.
Color ColorOf(ObjectiveStatus status, Color open) {
    return status == ObjectiveStatus::Completed ? theme::Good : status == ObjectiveStatus::Failed ? theme::Bad : open;
}

// Points are fractions of the area, so the marks scale with the box, though their line width stays
// at 3. An undecided status draws nothing.
void DrawMark(Painter& painter, const Rect& area, ObjectiveStatus status, Color color) {
    if (status == ObjectiveStatus::Completed)
        painter.DrawPath(std::array{area.At({0.3f, 0.5f}), area.At({0.45f, 0.65f}), area.At({0.71f, 0.36f})}, 3.0f,
                         color);
    if (status != ObjectiveStatus::Failed) return;
    painter.DrawLine(area.At({0.35f, 0.35f}), area.At({0.65f, 0.65f}), 3.0f, color);
    painter.DrawLine(area.At({0.65f, 0.35f}), area.At({0.35f, 0.65f}), 3.0f, color);
}

} // namespace

ConditionToggle::ConditionToggle() : Widget(Row(12)), _label(Add<Label>("Label", Grow(), theme::Text)) {
    // The label already exists from the initializer list, so the box is moved to index 0 to stand
    // before it in the row.
    Add<Drawing>("Check", Sized(30).Aligned(Align::Start), [this](Painter& painter, const Rect& area) {
        DrawCheckBox(painter, area);
    }).SetSiblingIndex(0);
}

void ConditionToggle::SetState(ObjectiveStatus status, std::string_view label, ObjectiveStatus predictionStatus) {
    _status = status;
    // A decided condition drops its prediction, so two marks never overlap: `Completed` with a
    // predicted `Failed` shows only the tick.
    _prediction = status == ObjectiveStatus::None ? predictionStatus : ObjectiveStatus::None;
    _label.SetText(label);
    // `IsBonus` colours the label only here, so set it before this call; the box reads it at each
    // draw.
    _label.Style.Color = ColorOf(status, IsBonus ? theme::Mist : theme::Ivory);
    _label.Style.Strike = status == ObjectiveStatus::Failed;
}

void ConditionToggle::DrawCheckBox(Painter& painter, const Rect& area) const {
    const Color color = ColorOf(_status, IsBonus ? theme::Mist : theme::Gold);
    // Swings between 0.4 and 1.0.
    const float pulse = 0.7f + 0.3f * float(std::sin(Time().RealNow * 6.0));
    // Without a prediction this is transparent, and multiplying the glow by its alpha keeps the
    // glow out too.
    const Color predicted = ColorOf(_prediction, Transparent);
    // Side objectives have a round box, main ones a hexagon.
    painter.DrawBox(IsBonus ? area.Inset(2.0f) : area.Inset({2.0f, 0.0f}),
                    {.Shape = IsBonus ? BoxShape::Circle : BoxShape::Hexagon,
                     .Fill = _status == ObjectiveStatus::None ? theme::Ink.WithAlpha(0.7f) : color,
                     .Frame = color,
                     .FrameWidth = 2.0f,
                     .Glow = predicted.WithAlpha(0.6f * predicted.A * pulse),
                     .GlowSize = 10.0f});
    DrawMark(painter, area, _status, theme::Ink);
    DrawMark(painter, area, _prediction, predicted.WithAlpha(pulse));
}

} // namespace veyrun
