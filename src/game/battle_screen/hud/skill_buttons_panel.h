#pragma once

/// The hero's skills, on a circle beside the hero's portrait.

#include "core/data/ids.h"
#include "game/battle_screen/input/drag_action.h"
#include "game/ui/controls/mirel_button.h"
#include "game/ui/display_array.h"

namespace veyrun {

class UIManager;

class SkillButton : public HexButton {
public:
    explicit SkillButton(UIManager& ui);

    SkillId Skill{};

    void SetData(SkillId skill);
    bool GetInteractable() const { return GetStatus() == Status::Available; }
    DragAction GetDragAction() const;

private:
    void Update() override;
    void OnPointerEnter();
    void OnPointerExit();
    void BeginDrag();

    UIManager& _ui;
    Label& _cost;
};

class SkillButtonsPanel : public Widget, public IControlsModeListener {
public:
    explicit SkillButtonsPanel(UIManager& ui);

    /// Shows the panel if the hero has a skill.
    void Init();
    void UpdateSkillState();
    /// Null past the last skill.
    SkillButton* GetButton(int idx) const;
    void SetControlsMode(ButtonMode mode) override;

    bool CanInteract() const;
    void BeginGamepadInteraction();
    void UpdateGamepadInput(const GamepadNavigationAction& navigate);
    /// The chosen skill's button, whose drag action the caller starts.
    SkillButton& EndGamepadInteraction();

private:
    void Update() override;
    void Select(int idx);

    DisplayArray<SkillButton> _buttons;
    GamepadButtonPrompt& _gamepadHint;
    int _gamepadSelectedIdx = 0;
    bool _choosing = false;
    float _growth = 0;
};

} // namespace veyrun
