/*
 * Pointer changes are replayed one by one, so that hover, press, click and drag events carry the
 * position where each happened. A move rebuilds the chain of hovered widgets, innermost first, and
 * whoever is to receive a wheel, press or drag event is found by walking that chain outwards. A
 * press keeps its target and its drag receiver as handles, which are tested again after handlers
 * have run.
 */
#include "engine/canvas/pointer_router.h"

#include <algorithm>

#include "engine/canvas/canvas.h"

namespace veyrun::engine {
namespace {

/// How far the pointer must travel, in canvas units, before a press becomes a drag.
constexpr float DragThreshold = 14.0f;

} // namespace

void PointerRouter::Route(const Canvas& canvas, const Pointer& pointer, Window& window) {
    if (!pointer.Enabled) {
        // Ending without clicks still sends Up, and EndDrag for a running drag, so no widget is
        // left pressed when the pointer is disabled.
        for (size_t button = 0; button < _presses.size(); ++button)
            EndPress(MouseButton(button), false);
        return Hover(nullptr);
    }
    for (const Pointer::Change& change : pointer.Changes) {
        // The move comes first, because BeginPress and EndPress look for their widget in the chain
        // that it builds.
        MoveTo(canvas, change.Position / canvas.Scale());
        if (change.Down)
            BeginPress(change.Button);
        else
            EndPress(change.Button, true);
    }
    // A lifted finger leaves a frame later, so that this frame's updates still know what it was lifted from.
    if (pointer.IsPresent())
        MoveTo(canvas, pointer.Position / canvas.Scale());
    else if (pointer.Changes.empty())
        Hover(nullptr);

    if (Widget* scrolled = pointer.Wheel != 0.0f ? NearestListener(PointerEvent::Wheel, PointerEvent::Wheel) : nullptr)
        scrolled->Send(PointerEvent::Wheel, {.Position = _position, .Wheel = pointer.Wheel});

    // The innermost widget that asks for something other than the arrow wins, so a plain label
    // inside a button shows the button's cursor.
    Cursor cursor = Cursor::Arrow;
    for (const Handle<Widget>& widget : _hovered)
        if (widget && cursor == Cursor::Arrow) cursor = widget->HoverCursor;
    if (std::exchange(_cursor, cursor) != cursor) window.SetCursor(cursor);
}

void PointerRouter::MoveTo(const Canvas& canvas, glm::vec2 position) {
    _position = position;
    Hover(canvas.WidgetAt(position));

    Press& press = _presses[size_t(MouseButton::Left)];
    // Route may call this twice with one position; the second call must not send a drag of zero
    // length.
    if (!press.Dragged || position == press.Last) return;
    if (!press.Dragging) {
        // Last stays at Start until the threshold is passed, so the first Drag carries the whole
        // way: a press at (0, 0) moved to (0, 20) sends BeginDrag, then Drag with a delta of (0,
        // 20).
        if (glm::distance(position, press.Start) < DragThreshold || !press.Dragged->IsActiveInTree()) return;
        press.Dragging = true;
        // A drag that an ancestor takes, as when a list of buttons is scrolled, calls off the click.
        if (Widget* pressed = press.Target.Get(); pressed && press.Dragged != pressed) {
            // With the target cleared, EndPress sends neither a second Up nor a Click.
            press.Target = nullptr;
            pressed->_pressed = false;
            pressed->Send(PointerEvent::Up, {position, press.Start});
        }
        if (press.Dragged) press.Dragged->Send(PointerEvent::BeginDrag, {position, press.Start});
    }
    const glm::vec2 delta = position - std::exchange(press.Last, position);
    if (press.Dragged) press.Dragged->Send(PointerEvent::Drag, {position, press.Start, delta});
}

// Exits go out before enters, and a widget in both chains gets neither: moving between two buttons
// of one panel leaves the panel undisturbed.
void PointerRouter::Hover(Widget* widget) {
    std::swap(_hovered, _previouslyHovered);
    _hovered.clear();
    for (; widget; widget = widget->ParentWidget())
        _hovered.emplace_back(widget);

    for (const Handle<Widget>& left : _previouslyHovered) {
        if (!left || std::ranges::find(_hovered, left) != _hovered.end()) continue;
        left->_hovered = false;
        // A hidden widget is not told: its handler would undo what the screen that replaced it has just shown.
        if (left->IsActiveInTree()) left->Send(PointerEvent::Exit, {_position});
    }
    for (const Handle<Widget>& entered : _hovered)
        if (entered && !std::exchange(entered->_hovered, true)) entered->Send(PointerEvent::Enter, {_position});
}

void PointerRouter::BeginPress(MouseButton button) {
    Widget* target = NearestListener(PointerEvent::Down, PointerEvent::Click);
    _presses[size_t(button)] = {target, NearestListener(PointerEvent::BeginDrag, PointerEvent::EndDrag), _position,
                                _position};
    if (!target) return;
    if (button == MouseButton::Left) target->_pressed = true;
    target->Send(PointerEvent::Down, {.Position = _position, .PressPosition = _position, .Button = button});
}

void PointerRouter::EndPress(MouseButton button, bool clicks) {
    // The record is emptied before any handler runs. A release without a press finds no target
    // here and sends nothing.
    const Press press = std::exchange(_presses[size_t(button)], {});
    const PointerInfo info{.Position = _position, .PressPosition = press.Start, .Button = button};
    if (Widget* target = press.Target.Get()) {
        if (button == MouseButton::Left) target->_pressed = false;
        target->Send(PointerEvent::Up, info);
        // The search is repeated after Up, so a click needs the release to be over the same
        // listener, and an Up handler that hides the widget calls it off.
        if (clicks && target == NearestListener(PointerEvent::Down, PointerEvent::Click))
            target->Send(PointerEvent::Click, info);
    }
    if (press.Dragging && press.Dragged) press.Dragged->Send(PointerEvent::EndDrag, info);
}

Widget* PointerRouter::NearestListener(PointerEvent first, PointerEvent last) const {
    for (const Handle<Widget>& widget : _hovered) {
        // A listener that is not Draggable is passed over, which lets an ancestor take the drag.
        if (!widget || !widget->IsActiveInTree() || (first == PointerEvent::BeginDrag && !widget->Draggable)) continue;
        if (widget->ListensFor(first, last)) return widget.Get();
    }
    return nullptr;
}

} // namespace veyrun::engine
