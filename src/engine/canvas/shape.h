#pragma once

#include <boost/container/static_vector.hpp>

#include "base/color.h"
#include "engine/canvas/rect.h"

/// The outlines that the canvas draws and hit-tests, and how they are painted.
namespace veyrun::engine {

inline constexpr Color Transparent{0.0f, 0.0f, 0.0f, 0.0f};

enum class BoxShape {
    Rectangle,
    CutCorners,
    Rounded,
    Circle,
    /// Points at the top and bottom; regular when it is `HexagonAspect` times as wide as high.
    Hexagon,
    /// A bar that ends in a point on either side, `corner` deep.
    Lozenge,
    Diamond,
};

inline constexpr float HexagonAspect = 0.8660254f;

/// A convex polygon, clockwise on the screen.
using Contour = boost::container::static_vector<glm::vec2, 64>;

Contour ContourOf(BoxShape shape, const Rect& rect, float corner);
bool ShapeContains(BoxShape shape, const Rect& rect, float corner, glm::vec2 point);

/// One colour, or a blend of two from top to bottom, from left to right, or from the middle outwards.
struct Gradient {
    enum class Kind { Vertical, Horizontal, Radial };

    Color From = Transparent;
    Color To = Transparent;
    Kind Direction = Kind::Vertical;

    constexpr Gradient() = default;
    constexpr Gradient(Color color) : From(color), To(color) {}
    constexpr Gradient(Color from, Color to, Kind direction = Kind::Vertical)
        : From(from), To(to), Direction(direction) {}

    static constexpr Gradient Horizontal(Color left, Color right) { return {left, right, Kind::Horizontal}; }
    static constexpr Gradient Radial(Color middle, Color rim) { return {middle, rim, Kind::Radial}; }
    constexpr bool IsVisible() const { return From.A > 0.0f || To.A > 0.0f; }
};

/// A shape with its fill, the frame inside its edge, and the shadow and glow outside it.
struct BoxStyle {
    BoxShape Shape = BoxShape::Rectangle;
    float Corner = 0.0f;
    Gradient Fill;
    Gradient Frame;
    float FrameWidth = 1.5f;
    Color Shadow = Transparent;
    float ShadowSize = 16.0f;
    Color Glow = Transparent;
    float GlowSize = 16.0f;
};

/// Blends without passing through grey where one end is transparent.
Color Blend(Color from, Color to, float t);
Gradient Lerp(const Gradient& from, const Gradient& to, float t);
BoxStyle Lerp(const BoxStyle& from, const BoxStyle& to, float t);

} // namespace veyrun::engine
