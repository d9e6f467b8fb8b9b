/*
 * Flattens the scene tree into one list sorted back to front, which hit-testing reads from the end
 * and drawing from the start. `Resize` settles the size and scale that the next `LayOut` works
 * with, and `LayOut` rebuilds the list that `WidgetAt` and `Draw` share. The list holds plain
 * pointers, so it is only good while the widgets it was built from live.
 */
#include "engine/canvas/canvas.h"

#include <algorithm>

#include "engine/canvas/painter.h"
#include "engine/engine.h"
#include "engine/render/render_device.h"

namespace veyrun::engine {
namespace {

/// How far shadows and glows may reach beyond a widget that is itself out of sight.
constexpr float CullingMargin = 64.0f;

} // namespace

glm::vec2 CanvasSize() {
    return Engine::Get().Canvas.Size();
}

float CanvasScale() {
    return Engine::Get().Canvas.Scale();
}

glm::vec2 PointerOnCanvas() {
    return GetInput().Pointer.Position / CanvasScale();
}

Canvas::Canvas() = default;

Canvas::~Canvas() = default;

Widget* Canvas::WidgetAt(glm::vec2 point) const {
    for (const Placed& placed : _placed | std::views::reverse) {
        const Widget& widget = *placed.Source;
        // Activity is asked again here because the widget may have been switched off since the
        // last layout.
        if (widget.BlocksPointer && placed.Interactive && widget.IsActiveInTree() && placed.Clip.Contains(point) &&
            widget.Contains(placed.ToCanvas.Undo(point)))
            return placed.Source;
    }
    return nullptr;
}

void Canvas::Resize(glm::ivec2 windowSize) {
    const glm::vec2 pixels = glm::max(windowSize, 1);
    // The smaller ratio keeps at least the reference size in view: 1280x1024 gives min(0.667,
    // 0.948), so the canvas is 1920 by 1536.
    _scale = std::min(pixels.x / ReferenceSize.x, pixels.y / ReferenceSize.y);
    _size = pixels / _scale;
}

void Canvas::RoutePointer(const Pointer& pointer, Window& window) {
    _router.Route(*this, pointer, window);
}

void Canvas::LayOut(Node& root) {
    _placed.clear();
    Collect(root, nullptr);
    const auto behind = [](const Placed& a, const Placed& b) {
        return a.Layer != b.Layer ? a.Layer < b.Layer : a.Order < b.Order;
    };
    // `Order` is unique, so ties cannot come out shuffled, and without layers the list is already
    // sorted.
    if (!std::is_sorted(_placed.begin(), _placed.end(), behind)) std::sort(_placed.begin(), _placed.end(), behind);
}

void Canvas::Collect(Node& node, const Placed* parent) {
    Placed placed;
    if (node._isWidget) {
        auto& widget = static_cast<Widget&>(node);
        if (parent)
            placed = *parent;
        else
            widget.LayOutAsRoot(_size);
        // A layer of its own frees a widget from its ancestors' clips.
        if (!parent || widget.Layer != 0) placed.Clip = {{}, _size};
        placed.Source = &widget;
        placed.ToCanvas = placed.ToCanvas * widget.ToParent();
        placed.Tint = placed.Tint * widget.Tint;
        placed.Tint.A *= widget.Opacity;
        placed.Saturation *= widget.Saturation;
        placed.Layer += widget.Layer;
        placed.Order = int(_placed.size());
        placed.Interactive = placed.Interactive && widget.Interactive;
        _placed.push_back(placed);
        // Narrowed only after the push, so a widget clips its children but not itself.
        if (widget.ClipsChildren) placed.Clip = placed.Clip.Intersection(placed.ToCanvas(widget.LocalRect()));
    }
    // A plain node passes no parent on, so widgets below it are laid out as roots.
    for (const auto& child : node._children)
        if (child->IsActiveInTree()) Collect(*child, node._isWidget ? &placed : nullptr);
}

glm::mat4 Canvas::Projection(glm::vec2 picture) const {
    const float aspect = picture.x / std::max(picture.y, 1.0f);
    if (Camera) return Camera->ViewProjection(aspect);
    const glm::vec2 pixels = _size * _scale;
    return OrthographicViewProjection({pixels / 2.0f, -50}, pixels.y / 2, aspect);
}

void Canvas::Draw(RenderDevice& device) {
    if (!_painter) _painter = std::make_unique<Painter>();
    const Affine toPixels{{_scale, 0.0f}, {0.0f, _scale}};
    // An atlas overflow voids the first pass, so the second repaints everything into the emptied
    // atlas.
    for (int attempt = 0; attempt < 2; ++attempt) {
        _painter->Begin(_scale);
        for (const Placed& placed : _placed) {
            if (placed.Tint.A < 0.004f || placed.ToCanvas.X == glm::vec2(0.0f) || placed.Clip.IsEmpty()) continue;
            if (!placed.ToCanvas(placed.Source->LocalRect()).Inset(-CullingMargin).Overlaps(placed.Clip)) continue;
            _painter->SetState({toPixels * placed.ToCanvas, toPixels(placed.Clip), placed.Tint, placed.Saturation});
            placed.Source->Draw(*_painter);
        }
        if (_painter->Finish()) return _painter->Submit(device, Projection(device.TargetSize()));
    }
}

} // namespace veyrun::engine
