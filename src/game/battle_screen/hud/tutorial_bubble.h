#pragma once

#include "game/ui/controls/mirel_button.h"

#include <deque>
#include <string>

namespace veyrun::engine {
class Typewriter;
}

namespace veyrun {

/// Explains a rule the first time that the player meets it. Hints queue up, and the battle goes on behind them. It is
/// active exactly while it shows one.
class TutorialBubble : public Widget {
public:
    TutorialBubble();

    void DisplayScreenSpace(glm::vec2 point, std::string_view locId, bool showArrow);
    /// The arrow follows the top of `anchor`, and shows while that does.
    void DisplayAnchored(Widget& anchor, glm::vec2 offset, std::string_view locId, bool showArrow);
    /// The first press completes the text, the next one confirms. Whether the press was used.
    bool UpdateInput(GamepadButton& button);
    /// Shows the whole of a text that is still being typed; whether there was one.
    bool CompleteText();
    void SetControlsMode(ButtonMode mode) { _confirmButton.SetControlsMode(mode); }

private:
    struct ToShow {
        Handle<Widget> Anchor;
        /// On the canvas, or from the anchor.
        glm::vec2 Position{0};
        std::string LocId;
        bool ShowArrow = false;
    };

    void Update() override;
    void CheckQueue();

    Box& _panel;
    Typewriter& _text;
    MirelButton& _confirmButton;
    Widget& _arrow;
    std::deque<ToShow> _queue;
    ToShow _shown;
};

} // namespace veyrun
