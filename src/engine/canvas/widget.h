#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "base/color.h"
#include "engine/canvas/layout.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/window/window.h"

namespace veyrun::engine {

class Painter;

/// `Enter` and `Exit` reach the widget under the pointer and all its ancestors. Each of the others goes to the nearest
/// of them that listens for a press (`Down`, `Up`, `Click`, with any button), a drag (left button) or the wheel.
enum class PointerEvent { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag, Wheel };

/// Positions are on the canvas.
struct PointerInfo {
    glm::vec2 Position{0.0f};
    glm::vec2 PressPosition{0.0f};
    /// The movement since the previous drag event.
    glm::vec2 Delta{0.0f};
    float Wheel = 0.0f;
    MouseButton Button = MouseButton::Left;
};

/// A rectangle on the canvas. By itself it is an invisible container; `Box`, `Image` and `Label` show something. One
/// whose parent is not a widget is placed on the whole canvas. Fields may be changed at any time: layout and drawing
/// read them afresh each frame. Later siblings are drawn over earlier ones.
class Widget : public Node {
public:
    explicit Widget(engine::Flow flow = {});

    Placement Place;
    engine::Flow Flow;
    /// When set, the widget's pivot sits on this canvas point (plus `Place.Offset`): a pawn's head, another widget.
    std::function<glm::vec2()> Follows;

    // For animation: these move the picture and the hit area but not the layout. Scale and angle (degrees, clockwise)
    // work about the centre.
    glm::vec2 Shift{0.0f};
    float Scale = 1.0f;
    float Angle = 0.0f;

    // These apply to the descendants too.
    float Opacity = 1.0f;
    Color Tint;
    float Saturation = 1.0f;
    /// Added to the parent's. Higher layers are drawn later, and a widget that changes layer escapes clipping.
    int Layer = 0;
    /// When off, the pointer passes through the widget and everything in it.
    bool Interactive = true;
    bool ClipsChildren = false;

    /// Whether the pointer stops here; set by `On`.
    bool BlocksPointer = false;
    /// When off, drags go to an ancestor, such as a scroll view, despite the widget's drag handlers.
    bool Draggable = true;
    Cursor HoverCursor = Cursor::Arrow;

    using Node::Add;
    /// Builds a `T` from `args` as the last child and places it. A size left `Auto` keeps what the constructor set.
    template <std::derived_from<Widget> T = Widget, class... Args>
    T& Add(std::string name, Placement place, Args&&... args) {
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        Widget& widget = *child;
        widget.Name = std::move(name);
        widget.PlaceAt(place);
        return static_cast<T&>(Adopt(std::move(child)));
    }
    /// A plain container.
    Widget& Add(std::string name, engine::Flow flow) { return Add<Widget>(std::move(name), flow); }
    /// Replaces `Place`, keeping the present sizes and limits where the new one names none.
    void PlaceAt(Placement place);

    /// Adds a handler, which takes a `const PointerInfo&` or nothing.
    template <class Handler>
    void On(PointerEvent event, Handler handler) {
        if constexpr (std::is_invocable_v<Handler>)
            Listen(event, [handler](const PointerInfo&) mutable { handler(); });
        else
            Listen(event, std::move(handler));
    }
    /// Adds a handler for clicks of the left button and taps.
    void OnTap(std::function<void()> handler);
    bool IsHovered() const { return _hovered; }
    /// Whether the left button went down here and is still held.
    bool IsPressed() const { return _pressed; }

    // As of the last layout, which is at the end of each frame; `LayOutNow` brings it up to date at once.
    glm::vec2 Size() const { return _size; }
    /// The size that the widget asked for.
    glm::vec2 PreferredSize() const { return _preferred; }
    /// The top left corner within the parent, before `Shift`.
    glm::vec2 Position() const { return _position; }
    Rect LocalRect() const { return {{}, _size}; }
    Rect CanvasRect() const { return ToCanvas()(LocalRect()); }
    glm::vec2 CanvasCenter() const { return ToCanvas()(_size * 0.5f); }
    Affine ToCanvas() const;
    glm::vec2 FromCanvas(glm::vec2 point) const { return ToCanvas().Undo(point); }
    void LayOutNow();

    Widget* ParentWidget() const;

protected:
    /// The length that the widget's own content asks for along x (0) or y (1). The width is settled before the height
    /// is asked for.
    virtual float ContentLength(int /*axis*/) { return 0.0f; }
    /// Draws in the widget's own coordinates, under its children.
    virtual void Draw(Painter& /*painter*/) {}
    virtual bool Contains(glm::vec2 localPoint) const { return LocalRect().Contains(localPoint); }

private:
    friend class Canvas;
    friend class PointerRouter;

    struct Listener {
        PointerEvent Event;
        std::function<void(const PointerInfo&)> Handler;
    };

    void Listen(PointerEvent event, std::function<void(const PointerInfo&)> handler);
    bool ListensFor(PointerEvent first, PointerEvent last) const;
    void Send(PointerEvent event, const PointerInfo& info);

    Affine ToParent() const;
    void LayOutAsRoot(glm::vec2 room);
    void Measure(int axis);
    float MeasureFlow(int axis) const;
    void Arrange(int axis);
    void ArrangeLine(int axis);
    void ArrangeGrid(int axis);
    void FitAnchored(int axis, float room);
    void FitInto(int axis, float start, float room, Align align);
    void MoveToFollowed();
    float Limited(int axis, float length) const;
    float Footprint(int axis) const { return _preferred[axis] + Place.Margin.Total(axis); }

    std::vector<Listener> _listeners;
    /// The active children, found while measuring, and those of them that are in the flow.
    std::vector<Widget*> _shown;
    std::vector<Widget*> _flowing;
    glm::vec2 _preferred{0.0f};
    glm::vec2 _position{0.0f};
    glm::vec2 _size{0.0f};
    bool _hovered = false;
    bool _pressed = false;
};

/// The size of the canvas: at least 1920 by 1080, and longer on one side when the window has another shape.
glm::vec2 CanvasSize();
/// Window pixels to one canvas unit.
float CanvasScale();
glm::vec2 PointerOnCanvas();

} // namespace veyrun::engine
