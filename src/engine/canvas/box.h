#pragma once

#include "engine/canvas/shape.h"
#include "engine/canvas/widget.h"

namespace veyrun::engine {

/// A painted shape: a panel, a badge, a bar, a rule. The pointer, if it is stopped at all, is stopped by the shape.
class Box : public Widget {
public:
    explicit Box(const BoxStyle& style = {}, engine::Flow flow = {}) : Widget(flow), Style(style) {}
    explicit Box(const Gradient& fill) : Style{.Fill = fill} {}

    BoxStyle Style;
    /// The part of the width that is drawn, from the left.
    float FillAmount = 1.0f;

protected:
    void Draw(Painter& painter) override;
    bool Contains(glm::vec2 localPoint) const override;
};

/// A widget that is drawn by a function, for ornaments too small to deserve a class.
class Drawing : public Widget {
public:
    using Function = std::function<void(Painter& painter, const Rect& area)>;

    explicit Drawing(Function paint) : Paint(std::move(paint)) {}

    Function Paint;

protected:
    void Draw(Painter& painter) override { Paint(painter, LocalRect()); }
};

} // namespace veyrun::engine
