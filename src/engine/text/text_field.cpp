/*
 * An input box built from a clipping window, a label inside it and a caret bar inside the label.
 * Update feeds the frame's keystrokes to Press and Replace, and typing, pasting and deleting all
 * change the text through Replace. The caret is an index into the label's parsed characters, not
 * into UTF-8 bytes. The canvas holds one keyboard focus for all fields, so Focus first takes it
 * from another field.
 */
#include "engine/text/text_field.h"

#include <algorithm>
#include <cmath>

#include "base/strings.h"
#include "engine/canvas/painter.h"
#include "engine/engine.h"

namespace veyrun::engine {
namespace {

constexpr Insets TextInsets{16.0f, 8.0f};
constexpr float CaretWidth = 2.0f;

} // namespace

TextField::TextField(const BoxStyle& box, const TextStyle& text)
    : Box(box), Placeholder(Add<Label>("Placeholder", Fill(TextInsets), text.Colored(text.Color.WithAlpha(0.4f)))),
      FocusFrame(text.Color), _window(Add("Window", Fill(TextInsets))),
      _label(_window.Add<Label>("Text", At(Anchor::Left).AtLeast(0.0f, text.Size), text.OneLine().ShrinkingTo(0.0f))),
      _caretBar(_label.Add<Box>("Caret", At(Anchor::TopLeft).Sized(CaretWidth, text.Size * 1.1f), text.Color)) {
    Place.MinSize = {120.0f, text.Size * 2.25f};
    HoverCursor = Cursor::Text;
    _window.ClipsChildren = true;
    _caretBar.SetActive(false);
    On(PointerEvent::Down, [this](const PointerInfo& pointer) {
        Focus();
        _caret = _label.NearestCaret(_label.FromCanvas(pointer.Position));
    });
}

void TextField::SetText(std::string_view text) {
    _label.SetPlainText(text);
    _caret = _label.Parsed().Characters.size();
    Placeholder.SetActive(text.empty());
}

void TextField::SetMultiline() {
    _multiline = true;
    _label.Place = Between(Anchor::TopLeft, Anchor::TopRight);
    _label.Style.Wraps = true;
    _label.Style.Vertical = Placeholder.Style.Vertical = Align::Start;
}

bool TextField::IsFocused() const {
    return Engine::Get().Canvas.KeyboardFocus == this;
}

void TextField::Focus() {
    Engine& engine = Engine::Get();
    // Set even when the field already has the keyboard, so that a click shows the caret at once
    // and Update sees a focus from this frame.
    _lastEdit = Time().RealNow;
    if (IsFocused()) return;
    // The other field goes first, because its Unfocus clears the canvas's focus and turns text
    // entry off, which would undo the lines below.
    if (auto* other = dynamic_cast<TextField*>(engine.Canvas.KeyboardFocus.Get())) other->Unfocus();
    engine.Canvas.KeyboardFocus = this;
    engine.Window.SetTextEntry(true);
    _caretBar.SetActive(true);
}

void TextField::Unfocus() {
    // The active caret bar marks a field that has not yet let go, so OnEndEdit is called once for
    // each focus.
    if (!_caretBar.IsActive()) return;
    _caretBar.SetActive(false);
    _label.Shift = {};
    Engine::Get().Canvas.KeyboardFocus = nullptr;
    Engine::Get().Window.SetTextEntry(false);
    if (IsAlive()) Notify(OnEndEdit);
}

void TextField::OnDisable() {
    Unfocus();
}

void TextField::Update() {
    Input& input = GetInput();
    for (const Keystroke& stroke : input.Keystrokes) {
        // Asked before each stroke, since Enter, Escape or a callback may give up the keyboard
        // halfway through the list.
        if (!IsFocused()) return;
        if (stroke.Key)
            Press(*stroke.Key);
        else
            Replace(_caret, 0, stroke.Text);
    }
    // A field that was focused this very frame, by a button for instance, keeps the keyboard.
    if (input.Pointer.WasPressed(MouseButton::Left) && !IsHovered() && _lastEdit != Time().RealNow) Unfocus();
    if (IsFocused()) PlaceCaret();
}

void TextField::Press(Key key) {
    const size_t length = _label.Parsed().Characters.size();
    _lastEdit = Time().RealNow;
    switch (key) {
    case Key::Left: _caret -= _caret > 0; break;
    case Key::Right: _caret += _caret < length; break;
    case Key::Home: _caret = 0; break;
    case Key::End: _caret = length; break;
    case Key::Backspace:
        if (_caret > 0) Replace(_caret - 1, 1, {});
        break;
    case Key::Delete:
        if (_caret < length) Replace(_caret, 1, {});
        break;
    case Key::V:
        if (GetInput().Keys.IsDown(Key::Control)) Replace(_caret, 0, Engine::Get().Window.ClipboardText());
        break;
    case Key::Enter:
        if (_multiline) return Replace(_caret, 0, "\n");
        Unfocus();
        Notify(OnSubmit);
        break;
    case Key::Escape: Unfocus(); break;
    default: break;
    }
}

// Takes out count characters at start, which must not lie past the end, then puts in what is
// accepted of the typed text. With "abc" and the caret at 2, Backspace calls Replace(1, 1, {}),
// which leaves "ac" and the caret at 1.
void TextField::Replace(size_t start, size_t count, std::string_view typed) {
    std::u32string characters = _label.Parsed().Characters;
    characters.erase(start, count);
    for (const char32_t character : RichText::Plain(typed).Characters) {
        const bool printable = character >= U' ' || (_multiline && character == U'\n');
        if (printable && characters.size() < MaxLength && (!Accepts || Accepts(character)))
            characters.insert(start++, 1, character);
    }
    if (characters == _label.Parsed().Characters) return;
    std::string text;
    for (const char32_t character : characters)
        AppendUtf8(text, character);
    SetText(text);
    // SetText put the caret at the end; start has moved past the inserted characters.
    _caret = start;
    _lastEdit = Time().RealNow;
    Notify(OnChange);
}

void TextField::PlaceCaret() {
    // After an edit the layout may be stale, and the positions and sizes below depend on it.
    if (_lastEdit == Time().RealNow) LayOutNow();
    const glm::vec2 size = _caretBar.Place.Size;
    const glm::vec2 corner = _label.CaretPosition(_caret) - glm::vec2(0.0f, size.y * 0.82f);
    _caretBar.Place.Offset = corner;
    _caretBar.Opacity = std::fmod(Time().RealNow - _lastEdit, 1.0) < 0.6 ? 1.0f : 0.0f;
    // The text slides as little as keeps the caret in the window.
    const int axis = _multiline ? 1 : 0;
    const float least = std::min(_window.Size()[axis] - _label.Size()[axis] - CaretWidth, 0.0f);
    float& shift = _label.Shift[axis];
    // With a window 100 wide, a label of 250, the caret at 180 and no shift yet, the three values
    // are 100 - 180 - 2 = -82, -180 and -152. The greatest, -82, puts the caret at the window's
    // right edge.
    shift = std::max({std::min(shift, _window.Size()[axis] - corner[axis] - size[axis]), -corner[axis], least});
    shift = std::min(shift, 0.0f);
}

void TextField::Draw(Painter& painter) {
    BoxStyle style = Style;
    if (IsFocused()) style.Frame = FocusFrame;
    painter.DrawBox(LocalRect(), style);
}

// By value, as is the text: the callback may replace itself or the field's content.
void TextField::Notify(Callback callback) const {
    if (callback) callback(std::string(Text()));
}

} // namespace veyrun::engine
