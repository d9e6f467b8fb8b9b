#pragma once

#include "engine/canvas/box.h"

namespace veyrun::engine {

/// A window onto content that is longer than itself, moved by the wheel, by dragging and by its bar. It asks for the
/// content's size, so limit it: a fixed size, `AtMost` or `Grow`. A `Row` flow scrolls sideways, any other downwards.
class ScrollView : public Widget {
public:
    explicit ScrollView(engine::Flow contentFlow = Column());

    /// The parent of what scrolls.
    Widget& Content;
    /// Shown while there is something to scroll.
    Box& Thumb;

    /// How far the content has moved, or will have when it comes to rest.
    float Offset() const { return _target; }
    float MaxOffset() const;
    /// Glides there.
    void ScrollTo(float offset);
    void JumpTo(float offset);
    /// Scrolls as little as brings a descendant wholly into view.
    void Reveal(Widget& widget, float margin = 16.0f);

protected:
    void LateUpdate() override;
    float ContentLength(int axis) override;

private:
    void PlaceThumb();

    int _axis;
    float _offset = 0.0f;
    float _target = 0.0f;
    /// The speed of the drag, which carries the content on after release.
    float _speed = 0.0f;
    float _dragged = 0.0f;
};

} // namespace veyrun::engine
