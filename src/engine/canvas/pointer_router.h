#pragma once

#include <array>
#include <vector>

#include "engine/canvas/widget.h"

namespace veyrun::engine {

class Canvas;

/// Turns the pointer's movement and buttons into the events of widgets.
class PointerRouter {
public:
    void Route(const Canvas& canvas, const Pointer& pointer, Window& window);
    Widget* Hovered() const { return _hovered.empty() ? nullptr : _hovered.front().Get(); }

private:
    struct Press {
        Handle<Widget> Target;
        Handle<Widget> Dragged;
        glm::vec2 Start{0.0f};
        glm::vec2 Last{0.0f};
        bool Dragging = false;
    };

    void MoveTo(const Canvas& canvas, glm::vec2 position);
    void Hover(Widget* widget);
    void BeginPress(MouseButton button);
    void EndPress(MouseButton button, bool clicks);
    Widget* NearestListener(PointerEvent first, PointerEvent last) const;

    /// The widget under the pointer, then its ancestors.
    std::vector<Handle<Widget>> _hovered;
    std::vector<Handle<Widget>> _previouslyHovered;
    std::array<Press, size_t(MouseButton::Count)> _presses;
    glm::vec2 _position{0.0f};
    Cursor _cursor = Cursor::Arrow;
};

} // namespace veyrun::engine
