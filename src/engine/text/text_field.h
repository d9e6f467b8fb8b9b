#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/canvas/box.h"
#include "engine/text/label.h"

namespace veyrun::engine {

/// A box to type in. A click gives it the keyboard; Enter, Escape or a click elsewhere takes it away.
class TextField : public Box {
public:
    using Callback = std::function<void(const std::string& text)>;

    TextField(const BoxStyle& box, const TextStyle& text);

    /// Shown while the field is empty.
    Label& Placeholder;
    Color FocusFrame;
    /// Characters that this refuses are not entered.
    std::function<bool(char32_t)> Accepts;
    size_t MaxLength = 4096;

    /// After each edit by the player; on Enter; and whenever the field loses the keyboard.
    Callback OnChange, OnSubmit, OnEndEdit;

    const std::string& Text() const { return _label.Text(); }
    /// Puts the caret at the end and calls nothing back.
    void SetText(std::string_view text);
    /// Lets the text wrap, and makes Enter begin a new line.
    void SetMultiline();
    void Focus();
    void Unfocus();
    bool IsFocused() const;

protected:
    void Update() override;
    void OnDisable() override;
    void Draw(Painter& painter) override;

private:
    void Press(Key key);
    void Replace(size_t start, size_t count, std::string_view typed);
    void PlaceCaret();
    void Notify(Callback callback) const;

    Widget& _window;
    Label& _label;
    Box& _caretBar;
    size_t _caret = 0;
    double _lastEdit = 0.0;
    bool _multiline = false;
};

} // namespace veyrun::engine
