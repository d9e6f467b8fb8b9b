/*
 * Turns a player's gestures into input events and runs the engine frame by frame so that it reacts
 * to them. An aim is resolved to a widget after a fresh layout, then to a point where the canvas
 * really reports that widget, and then scaled from canvas units to window pixels. Events are
 * queued on the scripted window and take effect at the start of the next frame, which `Act` runs
 * at once. The larger gestures are built from the small ones, and they share the pointer position
 * kept by the input and the flag for a finger that is down.
 */
#include "support/engine/driver.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/canvas/scroll_view.h"
#include "engine/text/label.h"
#include "support/engine/test_graphics.h"

namespace veyrun::engine {
namespace {

constexpr int64_t Finger = 1;
constexpr int MoveSteps = 4;

// Searches depth first and skips an inactive child with its whole subtree. The names in the path
// need not be parent and child: for "Hint/Confirm", once "Hint" matches, "Confirm" may lie at any
// depth below it. When the rest is not found there, the search goes on below the same child with
// the full path.
Node* FindActiveUnder(const Node& parent, std::string_view path) {
    const size_t slash = path.find('/');
    for (Node& child : parent.Children()) {
        if (!child.IsActiveInTree()) continue;
        if (child.Name == path.substr(0, slash)) {
            if (slash == std::string_view::npos) return &child;
            if (Node* found = FindActiveUnder(child, path.substr(slash + 1))) return found;
        }
        if (Node* found = FindActiveUnder(child, path)) return found;
    }
    return nullptr;
}

// An alpha of 0.02 or less counts as faded out. The rectangle is grown by half a unit before it is
// tested against the clip.
bool IsSeen(const Canvas::Placed& placed) {
    return placed.Tint.A > 0.02f && placed.ToCanvas(placed.Source->LocalRect()).Inset(-0.5f).Overlaps(placed.Clip);
}

// Must not be given a point, for which the second `std::get` would throw. The callers deal with
// points first.
std::string NameOf(const Aim& aim) {
    if (const auto* widget = std::get_if<Widget*>(&aim.At)) return (*widget)->Path();
    return std::get<std::string>(aim.At);
}

// The check against 0x80 keeps `std::isalpha` within the values it accepts. Scripts that may break
// between two characters, such as Chinese, do not count as letters, so their line breaks are not
// reported.
bool IsLatinLetter(char32_t character) {
    return character < 0x80 ? std::isalpha(int(character)) != 0 : character >= U'À' && character <= U'ž';
}

/// A word wider than its label is cut wherever the line ends.
bool BreaksAWord(Label& label) {
    if (label.LineCount() < 2) return false;
    const auto& characters = label.Parsed().Characters;
    // Two neighbouring letters whose carets differ in height have a line break between them. A
    // break at a space or a hyphen passes, since one of the pair is then no letter.
    for (size_t i = 1; i < characters.size(); ++i) {
        if (IsLatinLetter(characters[i - 1]) && IsLatinLetter(characters[i]) &&
            label.CaretPosition(i - 1).y != label.CaretPosition(i).y)
            return true;
    }
    return false;
}

} // namespace

// The engine is built from the window, the clock and the device, so the class must declare these
// before it.
Driver::Driver(glm::ivec2 windowSize, bool preparesFrames)
    : Window(windowSize), Device(preparesFrames), Engine(Window, Clock, Device) {}

void Driver::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        Engine.RunFrame();
}

void Driver::Wait(double seconds) {
    // Rounds up to whole frames. The small subtraction absorbs rounding errors: half a second at
    // 60 frames a second is 30 frames, even if the division gives slightly more than 30. Zero
    // seconds runs no frame.
    Step(int(std::ceil(seconds / Clock.FrameSeconds - 1e-6)));
}

bool Driver::WaitUntil(const std::function<bool()>& condition, double timeout) {
    // The condition is tested before the first step and again after each one, so no frame runs if
    // it holds already, and it gets a last test once the time is up.
    for (const double end = Engine.Time.RealNow + timeout; !condition(); Step())
        if (Engine.Time.RealNow >= end) return false;
    return true;
}

Node* Driver::FindActive(std::string_view path) {
    return FindActiveUnder(Root(), path);
}

// The test may have changed widgets or the window since the last frame.
void Driver::LayOut() {
    Engine.Canvas.Resize(Window.Size());
    Engine.Canvas.LayOut(Root());
}

// Gives null for a path that leads to no active node or to a node that is not a widget. A widget
// passed directly comes back even when it is inactive, so callers check that themselves.
Widget* Driver::Resolve(const Aim& aim) {
    LayOut();
    if (const auto* path = std::get_if<std::string>(&aim.At)) return dynamic_cast<Widget*>(FindActive(*path));
    if (const auto* point = std::get_if<glm::vec2>(&aim.At)) return Engine.Canvas.WidgetAt(*point);
    return std::get<Widget*>(aim.At);
}

bool Driver::IsVisible(const Aim& aim) {
    const Widget* widget = Resolve(aim);
    return std::ranges::any_of(Engine.Canvas.Widgets(), [widget](const Canvas::Placed& placed) {
        return placed.Source == widget && IsSeen(placed);
    });
}

// Asks without side effects on scrolling: a widget that `Reach` would first scroll into view is
// not pressable here.
bool Driver::CanPress(const Aim& aim) {
    Widget* widget = Resolve(aim);
    return widget && PressablePoint(*widget);
}

std::string Driver::VisibleText(const std::optional<Aim>& within) {
    LayOut();
    // An aim that resolves to nothing leaves this null, and the result is then empty instead of
    // the text of the whole canvas.
    const Node* top = within ? Resolve(*within) : &Root();
    std::string text;
    for (const Canvas::Placed& placed : Engine.Canvas.Widgets()) {
        const auto* label = dynamic_cast<const Label*>(placed.Source);
        if (top && label && !label->Text().empty() && label->IsWithin(*top) && IsSeen(placed))
            text += (text.empty() ? "" : "\n") + label->PlainText();
    }
    return text;
}

std::vector<std::string> Driver::TextProblems() {
    LayOut();
    std::vector<std::string> problems;
    for (const Canvas::Placed& placed : Engine.Canvas.Widgets()) {
        auto* label = dynamic_cast<Label*>(placed.Source);
        if (!label || label->Text().empty() || !IsSeen(placed)) continue;
        // The leading above and below a line may stick out unseen.
        const glm::vec2 slack(1.0f, 0.3f * label->Style.Size);
        // A label is reported for the first problem that applies. Leaving the screen is judged
        // only when the clip is the whole canvas, because a label inside a narrower clip may well
        // lie outside until it is scrolled in.
        const Rect screen{{}, CanvasSize()}, area = label->CanvasRect();
        if (glm::any(glm::greaterThan(label->TextSize(), label->Size() + slack)))
            problems.push_back(fmt::format("{}: \"{}\" does not fit", label->Path(), label->PlainText()));
        else if (BreaksAWord(*label))
            problems.push_back(fmt::format("{}: \"{}\" breaks inside a word", label->Path(), label->PlainText()));
        else if (placed.Clip == screen && area.Intersection(screen.Inset(-1.0f)) != area)
            problems.push_back(fmt::format("{}: \"{}\" leaves the screen", label->Path(), label->PlainText()));
    }
    return problems;
}

// Probes 25 points, the centre first and the ones near the edges last in each row, and returns the
// first that hits, in canvas units. On a widget of 200 by 100 it begins with (100, 50), (50, 50)
// and (150, 50). This finds a spot on a control that is partly covered. The layout must be
// current, which `Resolve` sees to.
std::optional<glm::vec2> Driver::PressablePoint(Widget& widget) {
    if (!widget.IsActiveInTree()) return {};
    for (const float y : {0.5f, 0.25f, 0.75f, 0.08f, 0.92f}) {
        for (const float x : {0.5f, 0.25f, 0.75f, 0.08f, 0.92f}) {
            const glm::vec2 point = widget.ToCanvas()(widget.Size() * glm::vec2(x, y));
            const Widget* hit = Engine.Canvas.WidgetAt(point);
            // A caption that does not stop the pointer stands for the control it is on.
            if (hit && (hit->IsWithin(widget) || (!widget.BlocksPointer && widget.IsWithin(*hit)))) return point;
        }
    }
    return {};
}

glm::vec2 Driver::Reach(const Aim& aim) {
    if (const auto* point = std::get_if<glm::vec2>(&aim.At)) return *point * CanvasScale();
    // Taken before any frame runs, because the widget may be gone by the time the message is
    // needed. The handle below is tested again after the wait for the same reason.
    const std::string name = NameOf(aim);
    const Handle<Widget> widget = Resolve(aim);
    // Scrolls only if no point can be pressed yet, so a widget within reach stays where it is. The
    // wait lets the scrolling come to rest before the point is looked for again.
    if (widget && widget->IsActiveInTree() && !PressablePoint(*widget)) {
        if (auto* scroll = widget->GetInParents<ScrollView>()) {
            scroll->Reveal(*widget);
            Wait(0.6);
        }
    }
    if (!widget || !widget->IsActiveInTree()) throw std::runtime_error(name + " is not shown");
    if (const std::optional<glm::vec2> point = PressablePoint(*widget)) return *point * CanvasScale();
    const Widget* cover = Engine.Canvas.WidgetAt(widget->CanvasCenter());
    throw std::runtime_error(name + (cover ? " is covered by " + cover->Path() : " is out of the pointer's reach"));
}

// One event for one frame: a press and its release sent through here fall into different frames,
// so the engine sees both states.
void Driver::Act(std::function<void(Input&)> event) {
    Window.Queue(std::move(event));
    Step();
}

void Driver::Hover(const Aim& aim) {
    Act([point = Reach(aim)](Input& input) { input.MoveMouse(point); });
}

void Driver::MouseDown(const Aim& aim, MouseButton button) {
    // The pointer arrives a frame before the button goes down, so the control has been hovered
    // when it is pressed.
    Hover(aim);
    Act([button](Input& input) { input.SetMouseButton(button, true); });
}

void Driver::MouseUp(MouseButton button) {
    Act([button](Input& input) { input.SetMouseButton(button, false); });
}

void Driver::Click(const Aim& aim, MouseButton button) {
    MouseDown(aim, button);
    MouseUp(button);
}

// Goes to the centre without asking whether the target can be pressed there, unlike `Reach`, since
// something may cover it during a drag. The steps are spread evenly from where the pointer
// started: a move from x 0 to x 400 passes 100, 200 and 300.
void Driver::MoveTo(const Aim& aim) {
    const auto* point = std::get_if<glm::vec2>(&aim.At);
    const Widget* widget = point ? nullptr : Resolve(aim);
    if (!point && !widget) throw std::runtime_error(NameOf(aim) + " is not shown");
    const glm::vec2 from = Engine.Input.Pointer.Position;
    const glm::vec2 to = (point ? *point : widget->CanvasCenter()) * CanvasScale();
    for (int step = 1; step <= MoveSteps; ++step) {
        const glm::vec2 next = glm::mix(from, to, float(step) / MoveSteps);
        Act([this, next](Input& input) { _touching ? input.TouchMove(Finger, next) : input.MoveMouse(next); });
    }
}

void Driver::Drag(const Aim& from, const Aim& to) {
    MouseDown(from);
    // The destination is resolved after the press, so it may be something that appears only once
    // the drag has begun.
    MoveTo(to);
    MouseUp();
}

void Driver::Scroll(const Aim& aim, float notches) {
    Hover(aim);
    Act([notches](Input& input) { input.Pointer.Wheel += notches; });
}

void Driver::TouchDown(const Aim& aim) {
    Act([point = Reach(aim)](Input& input) { input.TouchDown(Finger, point); });
    // Set after the touch went through: if `Reach` throws, later moves still drive the mouse.
    _touching = true;
}

void Driver::TouchUp() {
    _touching = false;
    Act([](Input& input) { input.TouchUp(Finger, input.Pointer.Position); });
    Step();
}

void Driver::Tap(const Aim& aim) {
    TouchDown(aim);
    TouchUp();
}

void Driver::Swipe(const Aim& from, const Aim& to) {
    TouchDown(from);
    MoveTo(to);
    TouchUp();
}

void Driver::SetKey(Key key, bool down) {
    Act([=](Input& input) { input.SetKey(key, down); });
}

void Driver::Press(Key key) {
    SetKey(key, true);
    SetKey(key, false);
}

void Driver::Type(std::string text) {
    Act([this, text](Input& input) {
        // Tested when the event runs, at the start of the frame. Without text entry the text is
        // dropped, as typing outside a text field would be.
        if (Window.TextEntry) input.Keystrokes.push_back({text});
    });
}

void Driver::SetButton(PadButton button, bool down) {
    Act([=](Input& input) {
        input.Gamepad.Connected = true;
        input.Gamepad.Set(button, down);
    });
}

void Driver::SetButtons(std::initializer_list<PadButton> buttons, bool down) {
    Act([pressed = std::vector<PadButton>(buttons), down](Input& input) {
        input.Gamepad.Connected = true;
        for (const PadButton button : pressed)
            input.Gamepad.Set(button, down);
    });
}

void Driver::Press(PadButton button) {
    // Holding for zero seconds still keeps the button down for one frame, because press and
    // release are separate events.
    Hold(button, 0.0);
}

void Driver::Hold(PadButton button, double seconds) {
    SetButton(button, true);
    Wait(seconds);
    SetButton(button, false);
}

// The stick stays deflected until the next call, so a short flick needs a second call with zero.
void Driver::SetStick(glm::vec2 direction) {
    Act([direction](Input& input) {
        input.Gamepad.Connected = true;
        input.Gamepad.LeftStick = direction;
    });
}

void Driver::UnplugGamepad() {
    Act([](Input& input) { input.DisconnectGamepad(); });
}

Bitmap Driver::Picture() {
    LayOut();
    RenderDevice& device = TestGraphics();
    // The engine's own device makes no pixels, so the scene is drawn again with the real test
    // device into a target of the window's size. No frame is stepped, so the clock stands still.
    const TexturePtr target = Texture::Target(Window.Pixels);
    device.PaintInto(*target, [&] { Engine.Draw(device); });
    return device.ReadPixels(*target);
}

Bitmap Driver::SavePicture(std::string_view name) {
    Bitmap picture = Picture();
    SavePng(picture, PicturePath(name));
    return picture;
}

} // namespace veyrun::engine
