#pragma once

#include <optional>

#include "game/ui/controls/mirel_button.h"

namespace veyrun {

class MirelToggle;

/// Keeps the toggles that name it as their `Group` to one choice.
class MirelToggleGroup : public Component {
public:
    enum class Kind {
        OneOrNone,
        /// The toggle that is on cannot be clicked off.
        AlwaysOne,
        Multiple,
    };

    explicit MirelToggleGroup(Kind mode = Kind::OneOrNone) : Mode(mode) {}

    Kind Mode;

    void OnSelected(MirelToggle& toggle);
    void OnDeselected(const MirelToggle& toggle);

private:
    Handle<MirelToggle> _currentlySelected;
};

/// A button that is on or off.
class MirelToggle : public MirelButton {
public:
    /// A check box with a caption.
    explicit MirelToggle(Term caption);
    /// A button to fill with one's own children, which shows its state by its look.
    explicit MirelToggle(const ButtonLook& off = theme::CardButton, const ButtonLook& on = theme::ChosenButton);

    Handle<MirelToggleGroup> Group;
    ButtonLook OffLook, OnLook;

    /// The set's `OnClick` is called when the player switches the toggle on, its `OnSetOff` when off.
    MirelToggle& Init(int id, bool isOn, HexButton::CallbackSet callbacks);
    MirelToggle& Init(bool isOn, std::function<void(bool isOn)> onChange);

    bool IsOn() const { return _isOn; }
    // These call nothing back.
    void Set(bool on);
    void SetOn() { Set(true); }
    void SetOff() { Set(false); }
    /// An unavailable toggle is off and takes no input.
    void SetAvailable(bool available);

    void OnClick() override;

protected:
    void LateUpdate() override;

private:
    void DrawCheckBox(Painter& painter, const Rect& area) const;

    HexButton::Callback _onToggledOn, _onToggledOff;
    bool _isOn = false;
    bool _available = true;
    float _onFade = 0.0f;
};

} // namespace veyrun
