/*
 * Draws the filled share of the shape's width, but tests the pointer against the whole shape.
 */
#include "engine/canvas/box.h"

#include "engine/canvas/painter.h"

namespace veyrun::engine {

void Box::Draw(Painter& painter) {
    painter.DrawBox({{}, Size() * glm::vec2(std::clamp(FillAmount, 0.0f, 1.0f), 1.0f)}, Style);
}

bool Box::Contains(glm::vec2 localPoint) const {
    return ShapeContains(Style.Shape, LocalRect(), Style.Corner, localPoint);
}

} // namespace veyrun::engine
