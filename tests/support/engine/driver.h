#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/engine.h"
#include "engine/render/render_device.h"
#include "support/engine/scripted_window.h"

namespace veyrun::engine {

/// What the driver aims at: a widget, a path of names as for `Node::Find`, or a point on the canvas.
struct Aim {
    Aim(Widget& widget) : At(&widget) {}
    Aim(const char* path) : At(std::string(path)) {}
    Aim(std::string path) : At(std::move(path)) {}
    Aim(glm::vec2 point) : At(point) {}

    std::variant<Widget*, std::string, glm::vec2> At;
};

/// Plays the engine as a player would, frame by frame on a stepped clock. Everything goes through the input devices,
/// so a control that is hidden or covered cannot be pressed: trying throws, with the reason.
class Driver {
public:
    /// With `preparesFrames` every frame is painted and its draws counted, though still no pixel is made.
    explicit Driver(glm::ivec2 windowSize = {1920, 1080}, bool preparesFrames = false);

    ScriptedWindow Window;
    SteppedClock Clock;
    NullDevice Device;
    engine::Engine Engine;

    Node& Root() { return Engine.Root(); }

    void Step(int frames = 1);
    /// In real time.
    void Wait(double seconds);
    /// Steps until the condition holds; false if it has not after that much real time.
    [[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, double timeout = 10.0);

    /// The first active node on that path, or null.
    Node* FindActive(std::string_view path);
    /// The node or its component, preferring an active one. Throws when there is none.
    template <class T = Widget>
    T& Get(std::string_view path) {
        Node* node = FindActive(path);
        if (!node) node = Root().Find(path);
        T* found = node ? node->Get<T>() : nullptr;
        if (!found) throw std::runtime_error("Nothing of the expected type is named " + std::string(path));
        return *found;
    }
    /// Whether it is active, not faded out and at least partly on the canvas.
    bool IsVisible(const Aim& aim);
    bool CanPress(const Aim& aim);
    /// The visible texts under a widget, or all of them, without tags and one to a line.
    std::string VisibleText(const std::optional<Aim>& within = {});
    /// The visible labels whose text spills out of them or off the canvas, described.
    std::vector<std::string> TextProblems();

    // Each of these steps the frames that the gesture takes. A widget in a scroll view is first scrolled to.
    void Hover(const Aim& aim);
    void MouseDown(const Aim& aim, MouseButton button = MouseButton::Left);
    void MouseUp(MouseButton button = MouseButton::Left);
    void Click(const Aim& aim, MouseButton button = MouseButton::Left);
    /// Moves the mouse, or the finger that is down, to the target's centre in a few steps.
    void MoveTo(const Aim& aim);
    void Drag(const Aim& from, const Aim& to);
    /// Positive notches scroll up.
    void Scroll(const Aim& aim, float notches);

    void TouchDown(const Aim& aim);
    void TouchUp();
    void Tap(const Aim& aim);
    void Swipe(const Aim& from, const Aim& to);

    void SetKey(Key key, bool down);
    void Press(Key key);
    void Type(std::string text);

    // The first use plugs the gamepad in.
    void SetButton(PadButton button, bool down);
    /// All of them in the same frame.
    void SetButtons(std::initializer_list<PadButton> buttons, bool down);
    void Press(PadButton button);
    void Hold(PadButton button, double seconds);
    /// Up is positive.
    void SetStick(glm::vec2 direction);
    void UnplugGamepad();

    /// Draws the present frame for real.
    Bitmap Picture();
    /// Also writes it to `PicturePath(name)`.
    Bitmap SavePicture(std::string_view name);

private:
    void LayOut();
    Widget* Resolve(const Aim& aim);
    std::optional<glm::vec2> PressablePoint(Widget& widget);
    /// In window pixels.
    glm::vec2 Reach(const Aim& aim);
    void Act(std::function<void(Input&)> event);

    bool _touching = false;
};

} // namespace veyrun::engine
