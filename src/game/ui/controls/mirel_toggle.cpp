/*
 * Adds an on and off state to the button and lets a group hold several toggles to one choice. Set
 * changes the state and tells the group without calling back, while OnClick, the player's path,
 * also plays the sound and runs the callbacks. The group switches the previous toggle off through
 * SetOff, which reports back to the group.
 */
#include "game/ui/controls/mirel_toggle.h"

#include "engine/canvas/painter.h"

namespace veyrun {

void MirelToggleGroup::OnSelected(MirelToggle& toggle) {
    if (_currentlySelected == &toggle) return;
    if (_currentlySelected && Mode != Kind::Multiple) _currentlySelected->SetOff();
    // Must follow SetOff, whose way through Set and OnDeselected clears this handle. In Multiple
    // mode the handle names just the latest toggle switched on.
    _currentlySelected = toggle;
}

void MirelToggleGroup::OnDeselected(const MirelToggle& toggle) {
    if (_currentlySelected == &toggle) _currentlySelected = nullptr;
}

MirelToggle::MirelToggle(const ButtonLook& off, const ButtonLook& on) : MirelButton(off), OffLook(off), OnLook(on) {}

MirelToggle::MirelToggle(Term caption) : MirelToggle(theme::FlatButton, theme::FlatButton) {
    Add<Drawing>("Check", Sized(33, 38), [this](Painter& painter, const Rect& area) { DrawCheckBox(painter, area); });
    Caption().Style = theme::Text;
    Caption().SetTerm(std::move(caption));
    // Set after Caption(), whose first call installs a Flow of its own.
    Flow = Row(16).Padded({16, 8});
}

MirelToggle& MirelToggle::Init(int id, bool isOn, HexButton::CallbackSet callbacks) {
    _onToggledOn = std::move(callbacks.OnClick);
    _onToggledOff = std::move(callbacks.OnSetOff);
    const auto whileAvailable = [this](HexButton::Callback callback) {
        return [this, callback = std::move(callback)](int toggleId) {
            if (_available && callback) callback(toggleId);
        };
    };
    // The base gets no click callback, because the overridden OnClick runs the two toggle
    // callbacks itself.
    MirelButton::Init(id, nullptr, whileAvailable(callbacks.OnMouseEnter), whileAvailable(callbacks.OnMouseExit));
    if (isOn) SetOn();
    _onFade = _isOn ? 1.0f : 0.0f;
    return *this;
}

MirelToggle& MirelToggle::Init(bool isOn, std::function<void(bool)> onChange) {
    // The Init below can switch a toggle on but not off, so a repeated Init with false depends on
    // this call.
    Set(isOn);
    return Init(0, isOn,
                {.OnClick = [onChange](int) { InvokeCopy(onChange, true); },
                 .OnSetOff = [onChange](int) { InvokeCopy(onChange, false); }});
}

void MirelToggle::Set(bool on) {
    if (_isOn == on) return;
    // Stored before the group is told, so the equality check above ends any call that comes back
    // with the same state.
    _isOn = on;
    if (Group) on ? Group->OnSelected(*this) : Group->OnDeselected(*this);
}

void MirelToggle::SetAvailable(bool available) {
    _available = available;
    if (!available) SetOff();
    ForceUnselectable = !available;
    SetInteractable(available);
}

void MirelToggle::OnClick() {
    if (!_available || (_isOn && Group && Group->Mode == MirelToggleGroup::Kind::AlwaysOne)) return;
    // The callback sees the group changed already, and this toggle not yet.
    const bool on = !_isOn;
    if (on) Sound.OnClick();
    if (Group) on ? Group->OnSelected(*this) : Group->OnDeselected(*this);
    InvokeCopy(on ? _onToggledOn : _onToggledOff, Id());
    // Tells the group a second time, which changes nothing if the callback left the group's choice
    // alone.
    Set(on);
}

void MirelToggle::LateUpdate() {
    FadeTowards(_onFade, _isOn);
    // Runs before the base update, which takes the ink from Look. Look is overwritten on each
    // update, so lasting changes belong in OffLook and OnLook.
    Look = _onFade <= 0.0f ? OffLook : _onFade >= 1.0f ? OnLook : Lerp(OffLook, OnLook, _onFade);
    MirelButton::LateUpdate();
}

void MirelToggle::DrawCheckBox(Painter& painter, const Rect& area) const {
    const BoxStyle off{.Shape = BoxShape::Hexagon,
                       .Fill = theme::Ink.WithAlpha(0.8f),
                       .Frame = Blend(theme::Gold.WithAlpha(0.8f), theme::Mist.WithAlpha(0.3f), DisabledFade()),
                       .FrameWidth = 2};
    const BoxStyle on{.Shape = BoxShape::Hexagon,
                      .Fill = theme::GoldFrame,
                      .Frame = theme::BrightGold,
                      .FrameWidth = 1,
                      .Glow = theme::Gold.WithAlpha(0.3f),
                      .GlowSize = 8};
    painter.DrawBox(area, Lerp(off, on, _onFade));
    const glm::vec2 tick[] = {area.At({0.26f, 0.5f}), area.At({0.44f, 0.66f}), area.At({0.75f, 0.35f})};
    painter.DrawPath(tick, 4.0f, theme::Ink.WithAlpha(_onFade));
}

} // namespace veyrun
