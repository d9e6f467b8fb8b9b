#pragma once

#include <memory>
#include <vector>

#include "engine/canvas/orthographic_camera.h"
#include "engine/canvas/pointer_router.h"
#include "engine/canvas/widget.h"

namespace veyrun::engine {

class RenderDevice;

/// Lays out, hit-tests and draws all the widgets of the scene tree; part of the engine.
class Canvas {
public:
    static constexpr glm::vec2 ReferenceSize{1920.0f, 1080.0f};

    /// A widget as the last layout left it, with all that it inherits.
    struct Placed {
        Widget* Source = nullptr;
        Affine ToCanvas;
        Rect Clip;
        Color Tint;
        float Saturation = 1.0f;
        int Layer = 0;
        int Order = 0;
        bool Interactive = true;
    };

    Canvas();
    ~Canvas();

    /// The text field that the keyboard writes into; game shortcuts should rest while there is one.
    Handle<Widget> KeyboardFocus;
    /// What the canvas is drawn through: its points lie in the world `Scale` units apart, from the origin, at z 0.
    /// Without one, it is drawn as a camera that frames it would show it.
    Handle<OrthographicCamera> Camera;

    glm::vec2 Size() const { return _size; }
    float Scale() const { return _scale; }
    /// The active widgets from back to front.
    const std::vector<Placed>& Widgets() const { return _placed; }
    /// The foremost widget that stops the pointer at this canvas point.
    Widget* WidgetAt(glm::vec2 point) const;
    /// The widget under the pointer, if any: the world behind it should then ignore the pointer.
    Widget* Hovered() const { return _router.Hovered(); }

    void Resize(glm::ivec2 windowSize);
    void RoutePointer(const Pointer& pointer, Window& window);
    void LayOut(Node& root);
    /// Draws the last layout over what the device's target holds.
    void Draw(RenderDevice& device);

private:
    void Collect(Node& node, const Placed* parent);
    glm::mat4 Projection(glm::vec2 picture) const;

    std::vector<Placed> _placed;
    std::unique_ptr<Painter> _painter;
    PointerRouter _router;
    glm::vec2 _size = ReferenceSize;
    float _scale = 1.0f;
};

} // namespace veyrun::engine
