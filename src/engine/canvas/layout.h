#pragma once

#include <optional>

#include "engine/canvas/rect.h"

/// How a widget sits in its parent (`Placement`) and how it lines up its children (`Flow`).
namespace veyrun::engine {

/// A length that follows from the content, or from the room that the parent gives.
inline constexpr float Auto = -1.0f;

namespace Anchor {
inline constexpr glm::vec2 TopLeft{0.0f, 0.0f}, Top{0.5f, 0.0f}, TopRight{1.0f, 0.0f};
inline constexpr glm::vec2 Left{0.0f, 0.5f}, Center{0.5f, 0.5f}, Right{1.0f, 0.5f};
inline constexpr glm::vec2 BottomLeft{0.0f, 1.0f}, Bottom{0.5f, 1.0f}, BottomRight{1.0f, 1.0f};
} // namespace Anchor

enum class Align { Start, Center, End, Stretch };

/// Start with one of the free functions below and chain the rest: `At(Anchor::Top, {0, 32}).Width(640)`.
struct Placement {
    /// Anchored widgets stand apart from the parent's flow and padding, and do not count towards its size.
    bool Anchored = false;
    /// Fractions of the parent. Where the two differ, the widget stretches between them.
    glm::vec2 AnchorMin{0.0f};
    glm::vec2 AnchorMax{0.0f};
    /// The point of the widget that sits on the anchor.
    glm::vec2 Pivot{0.0f};
    glm::vec2 Offset{0.0f};
    glm::vec2 Size{Auto};
    glm::vec2 MinSize{0.0f};
    glm::vec2 MaxSize{1e6f};
    Insets Margin;
    /// The widget's share of the room that is left in a row or column.
    float Weight = 0.0f;
    /// Replaces the flow's `Across` for this widget.
    std::optional<Align> Alignment;

    Placement Sized(float width, float height) const { return With(&Placement::Size, {width, height}); }
    Placement Sized(float side) const { return Sized(side, side); }
    Placement Width(float width) const { return Sized(width, Size.y); }
    Placement Height(float height) const { return Sized(Size.x, height); }
    Placement AtLeast(float width, float height = 0.0f) const { return With(&Placement::MinSize, {width, height}); }
    Placement AtMost(float width, float height = 1e6f) const { return With(&Placement::MaxSize, {width, height}); }
    Placement Pivoted(glm::vec2 pivot) const { return With(&Placement::Pivot, pivot); }
    Placement Margins(Insets margin) const { return With(&Placement::Margin, margin); }
    Placement Grow(float weight = 1.0f) const { return With(&Placement::Weight, weight); }
    Placement Aligned(Align align) const { return With(&Placement::Alignment, align); }

private:
    template <class T>
    Placement With(T Placement::*field, std::type_identity_t<T> value) const {
        Placement changed = *this;
        changed.*field = value;
        return changed;
    }
};

/// Puts the widget's own `anchor` point on the parent's, moved by `offset`.
inline Placement At(glm::vec2 anchor, glm::vec2 offset = {}) {
    return {true, anchor, anchor, anchor, offset};
}
/// Stretches between two points of the parent: from `Anchor::TopLeft` to `Anchor::TopRight` is a bar along the top.
inline Placement Between(glm::vec2 from, glm::vec2 to) {
    return {true, from, to, (from + to) * 0.5f};
}
inline Placement Fill(Insets margin = {}) {
    return Between(Anchor::TopLeft, Anchor::BottomRight).Margins(margin);
}

// These leave the widget in its parent's flow.
inline Placement Sized(float width, float height) {
    return Placement().Sized(width, height);
}
inline Placement Sized(float side) {
    return Placement().Sized(side);
}
inline Placement Width(float width) {
    return Placement().Width(width);
}
inline Placement Height(float height) {
    return Placement().Height(height);
}
inline Placement Grow(float weight = 1.0f) {
    return Placement().Grow(weight);
}
inline Placement Aligned(Align align) {
    return Placement().Aligned(align);
}
inline Placement Margins(Insets margin) {
    return Placement().Margins(margin);
}

/// Start with `Row`, `Column`, `Grid` or `Stack`. Inactive children take no room; when children do not fit, the
/// longest of those without a fixed size give way first.
struct Flow {
    enum class Kind { Stack, Row, Column, Grid };

    Kind Type = Kind::Stack;
    glm::vec2 Gap{0.0f};
    /// Across a row or column, or both ways in a stack or grid cell. `Stretch` centres a child of fixed size.
    Align Across = Align::Stretch;
    /// Where the children go when they do not fill a row or column; `Stretch` widens the gaps.
    Align Along = Align::Start;
    Insets Padding;
    int Columns = 1;
    glm::vec2 Cell{Auto};

    Flow Padded(Insets padding) const { return {Type, Gap, Across, Along, padding, Columns, Cell}; }
    Flow Aligned(Align across) const { return {Type, Gap, across, Along, Padding, Columns, Cell}; }
    Flow Justified(Align along) const { return {Type, Gap, Across, along, Padding, Columns, Cell}; }
    Flow Centered() const { return Aligned(Align::Center).Justified(Align::Center); }
};

/// Children lie on top of each other; this is what a widget does unless told otherwise.
inline Flow Stack(Insets padding = {}) {
    return Flow().Padded(padding);
}
inline Flow Row(float gap = 0.0f) {
    return {Flow::Kind::Row, glm::vec2(gap), Align::Center};
}
inline Flow Column(float gap = 0.0f) {
    return {Flow::Kind::Column, glm::vec2(gap)};
}
/// An `Auto` cell shares out the width, and is as high as the highest child.
inline Flow Grid(int columns, glm::vec2 cell = glm::vec2(Auto), glm::vec2 gap = {}) {
    return {Flow::Kind::Grid, gap, Align::Stretch, Align::Start, {}, columns, cell};
}

} // namespace veyrun::engine
