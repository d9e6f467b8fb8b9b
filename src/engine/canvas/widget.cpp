/*
 * Layout runs one axis at a time: Measure gathers preferred sizes from the leaves up, then Arrange
 * hands out sizes and positions from the root down. Measure also lists the children that Arrange
 * works on, so it must come first. Positions are relative to the parent; ToParent and ToCanvas add
 * shift, scale and angle on top, which the layout itself does not take into account. The rest
 * stores pointer listeners and calls them.
 */
#include "engine/canvas/widget.h"

#include <algorithm>
#include <cmath>

namespace veyrun::engine {
namespace {

/// How much of the spare room comes before the content.
float LeadingShare(Align align) {
    return align == Align::Start ? 0.0f : align == Align::End ? 1.0f : 0.5f;
}

bool RunsAlong(const Flow& flow, int axis) {
    return flow.Type == (axis == 0 ? Flow::Kind::Row : Flow::Kind::Column);
}

int CellCount(const Flow& grid, int axis, size_t children) {
    const int columns = std::max(grid.Columns, 1);
    // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
    return axis == 0 ? columns : (int(children) + columns - 1) / columns;
}

} // namespace

Widget::Widget(engine::Flow flow) : Flow(flow) {
    // Parents and children are held as plain nodes; this flag is what permits the static casts to
    // Widget.
    _isWidget = true;
}

// An axis that the new placement leaves at Auto keeps the widget's own size, and its limits too
// unless the new ones differ from the defaults. An axis with a fixed new size takes nothing over.
void Widget::PlaceAt(Placement place) {
    const Placement unset;
    for (int axis : {0, 1}) {
        if (place.Size[axis] != Auto) continue;
        place.Size[axis] = Place.Size[axis];
        if (place.MinSize[axis] == unset.MinSize[axis]) place.MinSize[axis] = Place.MinSize[axis];
        if (place.MaxSize[axis] == unset.MaxSize[axis]) place.MaxSize[axis] = Place.MaxSize[axis];
    }
    Place = place;
}

void Widget::OnTap(std::function<void()> handler) {
    Listen(PointerEvent::Click, [handler = std::move(handler)](const PointerInfo& pointer) {
        if (pointer.Button == MouseButton::Left) handler();
    });
}

void Widget::Listen(PointerEvent event, std::function<void(const PointerInfo&)> handler) {
    _listeners.push_back({event, std::move(handler)});
    BlocksPointer = true;
}

bool Widget::ListensFor(PointerEvent first, PointerEvent last) const {
    return std::ranges::any_of(_listeners, [&](const Listener& l) { return l.Event >= first && l.Event <= last; });
}

void Widget::Send(PointerEvent event, const PointerInfo& info) {
    // The count is taken beforehand, so listeners added by a handler wait for the next event, and
    // the loop ends once a handler has ended the widget's life.
    for (size_t i = 0, count = _listeners.size(); i < count && IsAlive(); ++i) {
        if (_listeners[i].Event != event) continue;
        // A copy, because the handler may add others.
        const auto handler = _listeners[i].Handler;
        handler(info);
    }
}

Widget* Widget::ParentWidget() const {
    return _parent && _parent->_isWidget ? static_cast<Widget*>(_parent) : nullptr;
}

Affine Widget::ToParent() const {
    Affine placed{.Origin = _position + Shift};
    if (Scale == 1.0f && Angle == 0.0f) return placed;
    placed.X = glm::vec2(std::cos(glm::radians(Angle)), std::sin(glm::radians(Angle))) * Scale;
    placed.Y = {-placed.X.y, placed.X.x};
    // Scales and turns about the middle rather than the corner. At 100 by 40 and a scale of 2 the
    // origin moves by (-50, -20), which leaves the middle where it was.
    placed.Origin += (_size - placed.X * _size.x - placed.Y * _size.y) * 0.5f;
    return placed;
}

Affine Widget::ToCanvas() const {
    const Widget* parent = ParentWidget();
    return parent ? parent->ToCanvas() * ToParent() : ToParent();
}

// Climbs to the topmost widget but stops at an inactive one: Measure skips inactive children, so a
// layout from further up would not reach this widget.
void Widget::LayOutNow() {
    Widget* root = this;
    while (root->IsActive() && root->ParentWidget())
        root = root->ParentWidget();
    root->LayOutAsRoot(root->ParentWidget() ? root->ParentWidget()->_size : CanvasSize());
}

// Widths are settled for the whole tree before any height, because a text's height depends on its width.
void Widget::LayOutAsRoot(glm::vec2 room) {
    for (int axis : {0, 1}) {
        Measure(axis);
        if (Place.Anchored || Follows)
            FitAnchored(axis, room[axis]);
        else
            FitInto(axis, 0.0f, room[axis], Align::Stretch);
        Arrange(axis);
    }
}

void Widget::Measure(int axis) {
    // The lists are built in the width pass and reused for the height. Anchored and following
    // children are shown but do not flow, so they add nothing to MeasureFlow.
    if (axis == 0) {
        _shown.clear();
        _flowing.clear();
        for (const auto& node : _children) {
            if (!node->_isWidget || !node->_active || !node->IsAlive()) continue;
            Widget* child = _shown.emplace_back(static_cast<Widget*>(node.get()));
            if (!child->Place.Anchored && !child->Follows) _flowing.push_back(child);
        }
    }
    for (Widget* child : _shown)
        child->Measure(axis);
    const float fixed = Place.Size[axis];
    // A fixed size is taken as it is, without limits, and includes the padding.
    _preferred[axis] = fixed != Auto
                           ? fixed
                           : Limited(axis, std::max(ContentLength(axis), MeasureFlow(axis)) + Flow.Padding.Total(axis));
}

float Widget::MeasureFlow(int axis) const {
    if (_flowing.empty()) return 0.0f;
    float longest = 0.0f;
    float sum = 0.0f;
    for (const Widget* child : _flowing) {
        longest = std::max(longest, child->Footprint(axis));
        sum += child->Footprint(axis) + Flow.Gap[axis];
    }
    if (Flow.Type == Flow::Kind::Grid) {
        const float cell = Flow.Cell[axis] == Auto ? longest : Flow.Cell[axis];
        // A gap is counted for every cell and one taken off: 3 columns of 50 with a gap of 10 make
        // 60 * 3 - 10 = 170.
        return (cell + Flow.Gap[axis]) * float(CellCount(Flow, axis, _flowing.size())) - Flow.Gap[axis];
    }
    return RunsAlong(Flow, axis) ? sum - Flow.Gap[axis] : longest;
}

void Widget::Arrange(int axis) {
    // This waits for the second axis because the pivot needs both sizes; it replaces the position
    // that FitAnchored gave.
    if (axis == 1 && Follows) MoveToFollowed();
    if (Flow.Type == Flow::Kind::Grid) {
        ArrangeGrid(axis);
    } else if (RunsAlong(Flow, axis)) {
        ArrangeLine(axis);
    } else {
        for (Widget* child : _flowing)
            child->FitInto(axis, Flow.Padding.Before(axis), _size[axis] - Flow.Padding.Total(axis),
                           child->Place.Alignment.value_or(Flow.Across));
    }
    for (Widget* child : _shown) {
        // A child needs its own size before it can arrange its children.
        if (child->Place.Anchored || child->Follows) child->FitAnchored(axis, _size[axis]);
        child->Arrange(axis);
    }
}

void Widget::ArrangeLine(int axis) {
    if (_flowing.empty()) return;
    const float gaps = float(_flowing.size() - 1);
    float spare = _size[axis] - Flow.Padding.Total(axis) - Flow.Gap[axis] * gaps;
    float weights = 0.0f;
    for (Widget* child : _flowing) {
        weights += child->Place.Weight;
        // Weighted children start at nothing and later share what the others leave.
        child->_size[axis] = child->Place.Weight > 0.0f ? 0.0f : child->_preferred[axis];
        spare -= child->_size[axis] + child->Place.Margin.Total(axis);
    }

    // Each round trims the longest flexible children towards the length of the next longest.
    const auto slack = [axis](const Widget* child) {
        return child->Place.Size[axis] == Auto ? child->_size[axis] - child->Place.MinSize[axis] : 0.0f;
    };
    // With 40 too much and slacks of 100, 80 and 50, the first round takes 20 from the longest and
    // the second 10 from each of the two now equal, leaving 70, 70 and 50. If no child has slack
    // left, the trim is zero and the line overflows.
    for (size_t round = 0; spare < -0.01f && round < _flowing.size(); ++round) {
        float most = 0.0f, next = 0.0f, count = 0.0f;
        for (const Widget* child : _flowing)
            most = std::max(most, slack(child));
        for (const Widget* child : _flowing) {
            if (slack(child) > most - 0.01f)
                ++count;
            else
                next = std::max(next, slack(child));
        }
        const float trim = std::min(most - next, -spare / count);
        for (Widget* child : _flowing)
            if (slack(child) > most - 0.01f) child->_size[axis] -= trim;
        spare += trim * count;
    }

    // A spare 300 with weights 1 and 2 gives 100 and 200. In an overfull line the share is zero,
    // but a minimum size still holds.
    const float share = weights > 0.0f ? std::max(spare, 0.0f) / weights : 0.0f;
    for (Widget* child : _flowing) {
        if (child->Place.Weight <= 0.0f) continue;
        child->_size[axis] = child->Limited(axis, share * child->Place.Weight);
        spare -= child->_size[axis];
    }

    // Stretch widens the gaps instead of the children. A single child has no gap to widen and is
    // centred, since LeadingShare gives Stretch a half.
    const bool spread = Flow.Along == Align::Stretch && gaps > 0.0f;
    float cursor = Flow.Padding.Before(axis) + (spread ? 0.0f : spare * LeadingShare(Flow.Along));
    for (Widget* child : _flowing) {
        // Offset is left out of the cursor, so it shifts this child without moving those after it.
        child->_position[axis] = cursor + child->Place.Margin.Before(axis) + child->Place.Offset[axis];
        cursor +=
            child->_size[axis] + child->Place.Margin.Total(axis) + Flow.Gap[axis] + (spread ? spare / gaps : 0.0f);
    }
}

void Widget::ArrangeGrid(int axis) {
    if (_flowing.empty()) return;
    const int children = int(_flowing.size());
    const int columns = CellCount(Flow, 0, _flowing.size());
    const float gap = Flow.Gap[axis];
    const float room = _size[axis] - Flow.Padding.Total(axis);
    const float length = axis == 0 && Flow.Cell.x == Auto ? room : MeasureFlow(axis);
    // The step includes the gap: a room of 320 with a gap of 10 and 3 columns gives steps of 110
    // and cells of 100.
    const float step = (length + gap) / float(CellCount(Flow, axis, _flowing.size()));
    for (int i = 0; i < children; ++i) {
        float start = Flow.Padding.Before(axis) + step * float(axis == 0 ? i % columns : i / columns);
        // The last row may be short, and is aligned by its own count: the seventh child of 3
        // columns is alone, leaving 330 - 110 = 220 to share out in that room of 320.
        const int inRow = std::min(columns, children - i / columns * columns);
        if (axis == 0) start += (room + gap - step * float(inRow)) * LeadingShare(Flow.Along);
        Widget& child = *_flowing[size_t(i)];
        child.FitInto(axis, start, step - gap, child.Place.Alignment.value_or(Flow.Across));
    }
}

void Widget::FitAnchored(int axis, float room) {
    const float start = room * Place.AnchorMin[axis] + Place.Margin.Before(axis);
    const float span = room * (Place.AnchorMax[axis] - Place.AnchorMin[axis]) - Place.Margin.Total(axis);
    // Anchors that differ stretch the widget between them, even over a fixed Size. Where they
    // coincide it keeps its preferred size and hangs by its pivot: in a room of 400, anchor 1 and
    // pivot 1 put a width of 100 at 300.
    _size[axis] = Place.AnchorMax[axis] != Place.AnchorMin[axis] ? Limited(axis, span) : _preferred[axis];
    _position[axis] = start + (span - _size[axis]) * Place.Pivot[axis] + Place.Offset[axis];
}

void Widget::FitInto(int axis, float start, float room, Align align) {
    room -= Place.Margin.Total(axis);
    _size[axis] = Place.Size[axis] != Auto
                      ? Place.Size[axis]
                      : Limited(axis, align == Align::Stretch ? room : std::min(_preferred[axis], room));
    // A stretched widget that its maximum keeps short of the room ends up centred.
    _position[axis] =
        start + Place.Margin.Before(axis) + (room - _size[axis]) * LeadingShare(align) + Place.Offset[axis];
}

void Widget::MoveToFollowed() {
    const Widget* parent = ParentWidget();
    const glm::vec2 point = Follows();
    // The pivot is the part of the widget that lands on the point: (0.5, 1) puts its bottom middle
    // there. The conversion needs a parent that is already placed, which the order from the root
    // down provides.
    _position = (parent ? parent->FromCanvas(point) : point) + Place.Offset - _size * Place.Pivot;
}

float Widget::Limited(int axis, float length) const {
    // The minimum is applied last, so it wins over a smaller maximum.
    return std::max(std::min(length, Place.MaxSize[axis]), Place.MinSize[axis]);
}

} // namespace veyrun::engine
