#pragma once

#include "game/ui/gamepad/gamepad_input.h"
#include "game/ui/theme.h"

namespace veyrun {

void DrawGamepadButton(Painter& painter, const Rect& area, ButtonType type, float opacity = 1.0f);

/// The picture of the gamepad button that acts on a control, with a ring that fills while it is held.
class GamepadButtonPrompt : public Widget {
public:
    explicit GamepadButtonPrompt(ButtonType type);
    ~GamepadButtonPrompt() override;

    /// Makes every prompt swell while its button is down.
    static void UpdatePrompts(const GamepadInputActions& input);

    void SetButtonSprite(ButtonType type) { _buttonType = type; }
    ButtonType Type() const { return _buttonType; }
    void Show();
    void Hide() { SetActive(false); }
    /// The ring closes slightly before the hold completes.
    void UpdateHold(float progress) { _holdFill = std::clamp(progress * 1.05f, 0.0f, 1.0f); }
    void StopHold() { _holdFill = 0.0f; }
    float HoldFill() const { return _holdFill; }

protected:
    void Update() override;
    void Draw(Painter& painter) override;

private:
    ButtonType _buttonType;
    float _holdFill = 0.0f;
    float _swell = 0.0f;
    bool _isHolding = false;
};

/// A prompt with a caption, and shown only when prompts are: "(X) Details".
class GamepadHint : public Widget, public IControlsModeListener {
public:
    GamepadHint(ButtonType type, Term caption);

    GamepadButtonPrompt& Prompt;
    Label& Caption;

    void SetControlsMode(ButtonMode mode) override;
};

/// Tells a gamepad player whether the button continues a dialogue or replays it; the dialogue shows and hides it.
class GamepadInfo : public Widget {
public:
    explicit GamepadInfo(ButtonType type = ButtonType::Confirm);

    GamepadButtonPrompt& Prompt;

    void AsContinue() { _caption.SetTerm(UiTerm("UI_continue_dialogue")); }
    void AsReply() { _caption.SetTerm(UiTerm("UI_replay_dialogue")); }

private:
    Label& _caption;
};

} // namespace veyrun
