#pragma once

#include "engine/canvas/layout.h"
#include "engine/canvas/shape.h"

namespace veyrun::engine {

/// Numbers have the body's face, but a scale of their own.
enum class Font { Body, Heading, Numbers };

/// How a label's text looks. Derive one from another by chaining: `theme::Text.Sized(28).Centered()`.
struct TextStyle {
    engine::Font Font = Font::Body;
    float Size = 24.0f;
    veyrun::Color Color;
    bool Bold = false;
    bool Italic = false;
    bool Strike = false;
    Align Horizontal = Align::Start;
    Align Vertical = Align::Center;
    bool Wraps = true;
    /// When above zero, a text that does not fit its label shrinks, down to this size.
    float MinSize = 0.0f;
    /// In ems.
    float LineHeight = 1.28f;
    float Tracking = 0.0f;
    veyrun::Color Shadow = Transparent;
    veyrun::Color Outline = Transparent;
    /// Links are bold and in this colour, unless a tag gives another.
    veyrun::Color LinkColor = veyrun::Color::Hex(0xd9b36a);

    constexpr TextStyle Sized(float size) const { return With(&TextStyle::Size, size); }
    constexpr TextStyle Colored(veyrun::Color color) const { return With(&TextStyle::Color, color); }
    constexpr TextStyle Bolded() const { return With(&TextStyle::Bold, true); }
    constexpr TextStyle Italicized() const { return With(&TextStyle::Italic, true); }
    constexpr TextStyle Aligned(Align align) const { return With(&TextStyle::Horizontal, align); }
    constexpr TextStyle Centered() const { return Aligned(Align::Center); }
    constexpr TextStyle AtTop() const { return With(&TextStyle::Vertical, Align::Start); }
    constexpr TextStyle OneLine() const { return With(&TextStyle::Wraps, false); }
    constexpr TextStyle ShrinkingTo(float size) const { return With(&TextStyle::MinSize, size); }
    constexpr TextStyle Shadowed(veyrun::Color color = {0, 0, 0, 0.6f}) const {
        return With(&TextStyle::Shadow, color);
    }
    constexpr TextStyle Outlined(veyrun::Color color = {0, 0, 0, 0.8f}) const {
        return With(&TextStyle::Outline, color);
    }
    constexpr bool operator==(const TextStyle&) const = default;

private:
    template <class T>
    constexpr TextStyle With(T TextStyle::*field, T value) const {
        TextStyle changed = *this;
        changed.*field = value;
        return changed;
    }
};

} // namespace veyrun::engine
