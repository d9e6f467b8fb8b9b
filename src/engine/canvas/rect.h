#pragma once

#include <glm/glm.hpp>

/// Plane geometry of the canvas: the origin is the top left corner and y runs down.
namespace veyrun::engine {

struct Insets {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;

    constexpr Insets() = default;
    constexpr Insets(float all) : Insets(all, all) {}
    constexpr Insets(float sides, float ends) : Insets(sides, ends, sides, ends) {}
    constexpr Insets(float left, float top, float right, float bottom)
        : Left(left), Top(top), Right(right), Bottom(bottom) {}

    constexpr float Before(int axis) const { return axis == 0 ? Left : Top; }
    constexpr float Total(int axis) const { return axis == 0 ? Left + Right : Top + Bottom; }
};

struct Rect {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};

    static Rect Around(glm::vec2 center, glm::vec2 size) { return {center - size * 0.5f, center + size * 0.5f}; }

    float Width() const { return Max.x - Min.x; }
    float Height() const { return Max.y - Min.y; }
    glm::vec2 Size() const { return Max - Min; }
    glm::vec2 Center() const { return (Min + Max) * 0.5f; }
    /// The point at a fraction of each side, such as `Anchor::Top`.
    glm::vec2 At(glm::vec2 fraction) const { return Min + Size() * fraction; }
    bool IsEmpty() const { return Max.x <= Min.x || Max.y <= Min.y; }
    bool Contains(glm::vec2 p) const { return p.x >= Min.x && p.y >= Min.y && p.x < Max.x && p.y < Max.y; }
    Rect Inset(Insets by) const { return {Min + glm::vec2(by.Left, by.Top), Max - glm::vec2(by.Right, by.Bottom)}; }
    Rect Moved(glm::vec2 by) const { return {Min + by, Max + by}; }
    Rect Intersection(const Rect& other) const { return {glm::max(Min, other.Min), glm::min(Max, other.Max)}; }
    bool Overlaps(const Rect& other) const { return !Intersection(other).IsEmpty(); }
    bool operator==(const Rect&) const = default;
};

/// A move, turn and scale in the plane: where the unit axes and the origin go.
struct Affine {
    glm::vec2 X{1.0f, 0.0f};
    glm::vec2 Y{0.0f, 1.0f};
    glm::vec2 Origin{0.0f};

    glm::vec2 operator()(glm::vec2 p) const {
        return {X.x * p.x + Y.x * p.y + Origin.x, X.y * p.x + Y.y * p.y + Origin.y};
    }
    /// The upright rectangle around the transformed one.
    Rect operator()(const Rect& rect) const {
        return Rect::Around((*this)(rect.Center()), glm::abs(X) * rect.Width() + glm::abs(Y) * rect.Height());
    }
    Affine operator*(const Affine& inner) const {
        return {{X.x * inner.X.x + Y.x * inner.X.y, X.y * inner.X.x + Y.y * inner.X.y},
                {X.x * inner.Y.x + Y.x * inner.Y.y, X.y * inner.Y.x + Y.y * inner.Y.y},
                (*this)(inner.Origin)};
    }
    /// The point that maps to `p`; not finite when the scale is zero.
    glm::vec2 Undo(glm::vec2 p) const {
        p -= Origin;
        return glm::vec2(p.x * Y.y - p.y * Y.x, p.y * X.x - p.x * X.y) / (X.x * Y.y - X.y * Y.x);
    }
};

} // namespace veyrun::engine
