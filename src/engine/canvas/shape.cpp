/*
 * Outlines are convex polygons built from corner radii and a segment count, and the hit test runs
 * against the same polygon that ContourOf returns. Styles are mixed part by part: numbers and
 * colours change gradually, while shapes and gradient directions switch halfway.
 */
#include "engine/canvas/shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace veyrun::engine {
namespace {

constexpr float QuarterTurn = std::numbers::pi_v<float> / 2.0f;

/// Four quarter ellipses of `steps` segments; one segment makes a cut corner.
Contour CorneredContour(const Rect& rect, glm::vec2 radius, int steps) {
    const Rect centers = rect.Inset({radius.x, radius.y});
    // Bottom right, bottom left, top left, top right: with y running down, growing angles go
    // clockwise in this order.
    const glm::vec2 corners[] = {centers.Max, centers.At({0, 1}), centers.Min, centers.At({1, 0})};
    Contour contour;
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= steps; ++step) {
            const float angle = QuarterTurn * (float(corner) + float(step) / float(steps));
            const glm::vec2 point = corners[corner] + glm::vec2(std::cos(angle), std::sin(angle)) * radius;
            // Arcs that share an end would repeat a point. A diamond makes eight points this way,
            // of which four remain once the closing one is dropped below.
            if (contour.empty() || glm::distance(point, contour.back()) > 0.05f) contour.push_back(point);
        }
    }
    if (contour.size() > 1 && glm::distance(contour.front(), contour.back()) <= 0.05f) contour.pop_back();
    return contour;
}

int StepsFor(float radius) {
    // The upper limit matters: 15 steps give 4 * 16 = 64 points, exactly what a Contour can hold.
    // A radius of 16 gets 6 steps.
    return std::clamp(int(std::sqrt(radius) * 1.5f), 2, 15);
}

} // namespace

Contour ContourOf(BoxShape shape, const Rect& rect, float corner) {
    if (rect.IsEmpty()) return {};
    const glm::vec2 half = rect.Size() * 0.5f;
    // The radius stops at half the shorter side, so that opposite corners cannot cross.
    const float radius = std::min({corner, half.x, half.y});
    switch (shape) {
    case BoxShape::Rectangle: break;
    case BoxShape::CutCorners: return CorneredContour(rect, glm::vec2(radius), 1);
    case BoxShape::Rounded: return CorneredContour(rect, glm::vec2(radius), StepsFor(radius));
    case BoxShape::Circle: return CorneredContour(rect, half, StepsFor(std::max(half.x, half.y)));
    // In a rectangle of 80 by 100 the radius is (40, 25): points at the middle of the top and
    // bottom, and upright sides from 25 to 75.
    case BoxShape::Hexagon: return CorneredContour(rect, {half.x, half.y / 2.0f}, 1);
    case BoxShape::Lozenge: return CorneredContour(rect, {std::min(corner, half.x), half.y}, 1);
    case BoxShape::Diamond: return CorneredContour(rect, half, 1);
    }
    return {rect.Min, rect.At({1, 0}), rect.Max, rect.At({0, 1})};
}

bool ShapeContains(BoxShape shape, const Rect& rect, float corner, glm::vec2 point) {
    if (!rect.Contains(point)) return false;
    const Contour contour = ContourOf(shape, rect, corner);
    for (size_t i = 0; i < contour.size(); ++i) {
        const glm::vec2 edge = contour[(i + 1) % contour.size()] - contour[i];
        const glm::vec2 toPoint = point - contour[i];
        // Inside a clockwise contour the cross product is not negative for any edge; a point on an
        // edge counts as inside.
        if (edge.x * toPoint.y < edge.y * toPoint.x) return false;
    }
    return true;
}

Color Blend(Color from, Color to, float t) {
    const float alpha = std::lerp(from.A, to.A, t);
    // Each colour weighs as much as its alpha. Halfway from transparent to opaque red, the weight
    // is 1 * 0.5 / 0.5 = 1: pure red at half alpha. The test for zero alpha also guards the
    // division.
    return alpha <= 0.0f ? Transparent : Lerp(from, to, to.A * t / alpha).WithAlpha(alpha);
}

Gradient Lerp(const Gradient& from, const Gradient& to, float t) {
    return {Blend(from.From, to.From, t), Blend(from.To, to.To, t), t < 0.5f ? from.Direction : to.Direction};
}

BoxStyle Lerp(const BoxStyle& from, const BoxStyle& to, float t) {
    // Values of t outside 0 to 1 give the nearer end unchanged.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? from : to;
    return {t < 0.5f ? from.Shape : to.Shape,
            std::lerp(from.Corner, to.Corner, t),
            Lerp(from.Fill, to.Fill, t),
            Lerp(from.Frame, to.Frame, t),
            std::lerp(from.FrameWidth, to.FrameWidth, t),
            Blend(from.Shadow, to.Shadow, t),
            std::lerp(from.ShadowSize, to.ShadowSize, t),
            Blend(from.Glow, to.Glow, t),
            std::lerp(from.GlowSize, to.GlowSize, t)};
}

} // namespace veyrun::engine
