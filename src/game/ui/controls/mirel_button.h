#pragma once

#include <functional>
#include <string_view>

#include "game/ui/controls/button_sfx.h"
#include "game/ui/controls/hex_button.h"
#include "game/ui/gamepad/gamepad_button_prompt.h"
#include "game/ui/gamepad/navigation.h"

namespace veyrun {

/// The button of the kit, and the base of every control that is pressed. It does nothing until `Init`. The gamepad's
/// focus raises the same callbacks as the pointer's hovering.
class MirelButton : public Widget, public INavigable, public IControlsModeListener {
public:
    /// A button to fill with one's own children.
    explicit MirelButton(const ButtonLook& look = theme::BareButton);
    explicit MirelButton(Term caption, const ButtonLook& look = theme::Button);
    /// `icon` is an address.
    explicit MirelButton(std::string_view icon, const ButtonLook& look = theme::IconButton);

    ButtonLook Look;
    ButtonSFX& Sound;
    /// Keeps the gamepad's focus off the button.
    bool ForceUnselectable = false;

    MirelButton& Init(std::function<void()> onClick);
    MirelButton& Init(int id, HexButton::Callback onClick, HexButton::Callback onSelect = {},
                      HexButton::Callback onDeselect = {});
    /// Uses the set's click, enter and exit callbacks, and none of its masks.
    MirelButton& Init(int id, HexButton::CallbackSet callbacks);
    MirelButton& WithSound(ButtonKind kind);
    /// Shows that gamepad button beside this one whenever prompts are shown: for a button that the screen feeds it to.
    MirelButton& WithPrompt(ButtonType type);

    // These three are made on first use. The caption and the icon stand in a row and take the look's ink.
    Label& Caption();
    Image& Glyph();
    GamepadButtonPrompt& Prompt();
    GamepadNavigationLeaf& Leaf() const { return _leaf; }

    int Id() const { return _buttonId; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// The gamepad must hold its button, not just press it.
    void SetRequireHold(bool required);
    bool RequireHold() const { return _requireHold; }
    void SetAlwaysShowPrompt(bool always);
    /// Shows the prompt while the button has the focus, as one that requires a hold does.
    void SetShowPromptWithoutHoldRequirement(bool shown);
    ButtonMode ControlsMode() const { return _controlsMode; }
    bool IsSelected() const { return _isSelected; }

    virtual void OnClick();
    bool UpdateInput(GamepadButton& input) override;
    bool NavigationSelectable() const override { return IsActiveInTree() && !ForceUnselectable; }
    void SetControlsMode(ButtonMode mode) override;
    void OnGamepadSelected(bool selected) override;

protected:
    /// Eases the look towards the state: an override must call it.
    void LateUpdate() override;
    void OnEnable() override;
    void Draw(Painter& painter) override;
    bool Contains(glm::vec2 localPoint) const override;

    /// From 0 to 1, for subclasses that draw themselves: pointed at or focused; pressed; not interactable.
    float HoverFade() const { return _hoverFade; }
    float PressFade() const { return _pressFade; }
    float DisabledFade() const { return _disabledFade; }

private:
    void UpdateGamepadPromptVisibility();

    GamepadNavigationLeaf& _leaf;
    Label* _caption = nullptr;
    Image* _glyph = nullptr;
    GamepadButtonPrompt* _prompt = nullptr;
    HexButton::CallbackSet _callbacks;
    int _buttonId = 0;
    ButtonMode _controlsMode = CurrentButtonMode();
    bool _interactable = true;
    bool _isSelected = false;
    bool _requireHold = false;
    bool _alwaysShowPrompt = false;
    bool _showPromptWithoutHold = false;
    bool _justShown = true;
    float _hoverFade = 0.0f;
    float _pressFade = 0.0f;
    float _disabledFade = 0.0f;
    float _focusFade = 0.0f;
};

/// Tells every listener under `root`, not `root` itself. Controls made later start in the current mode.
void ApplyControlsMode(Node& root, ButtonMode mode);

} // namespace veyrun
