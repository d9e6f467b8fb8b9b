#pragma once

#include <optional>
#include <string_view>

#include "core/battle/error_prompt_kind.h"
#include "game/ui/gamepad/gamepad_input.h"
#include "game/ui/theme.h"

namespace veyrun {

/// Says for a moment why an action was refused: beside the pointer, or at its own place with a gamepad. Times are in
/// game time.
class ErrorPrompt : public Box, public IControlsModeListener {
public:
    using Kind = ErrorPromptKind;

    static constexpr float MinimumDisplayTime = 1.0f;
    static constexpr float DisplayTime = 3.0f;

    ErrorPrompt();

    bool PositionOnMouse = true;
    /// Beside the pointer the prompt's lower left corner is put this far to the right of and above it.
    glm::vec2 Offset{20, 24};
    /// Past this distance from the right edge the prompt moves left by as much, which is more than it is wide.
    float RightScreenMargin = 640;
    /// Its lower edge stays at least this far down, which is more than it is high.
    float TopScreenMargin = 200;

    /// The id of the interface text of a kind; empty for `None`.
    static std::string_view Get(Kind kind);

    /// A prompt that is showing makes way first.
    void Show(Kind kind);
    void Hide();
    /// `None` while it is hidden or fading out.
    Kind ShownKind() const { return _shown; }
    void SetControlsMode(ButtonMode mode) override { _buttonMode = mode; }

protected:
    void Update() override;

private:
    void PlaceBesidePointer();

    Label& _text;
    Widget& _rangesInfo;
    ButtonMode _buttonMode = CurrentButtonMode();
    Kind _shown = Kind::None;
    Kind _pendingChange = Kind::None;
    double _displayStart = 0.0;
    /// Where it was put beside the pointer, and how far the pointer may stray from there before it hides.
    std::optional<glm::vec2> _basePosition;
    float _activeZoneRadius = 0.0f;
};

} // namespace veyrun
