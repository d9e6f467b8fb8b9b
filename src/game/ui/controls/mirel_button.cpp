/*
 * Brings pointer taps and gamepad input together into one click path, and eases the button's look
 * between its states. Taps and UpdateInput both end in the virtual OnClick, which plays the sound,
 * starts the press flash and calls the stored callback. Pointer hovering and gamepad focus share
 * the enter and exit callbacks. The setters store a flag and then recompute whether the prompt
 * shows, while LateUpdate moves the fades from which Draw mixes the box.
 */
#include "game/ui/controls/mirel_button.h"

#include "core/platform/platform_layer.h"
#include "engine/canvas/painter.h"

namespace veyrun {
namespace {

/// The least height of something that a finger must hit.
constexpr float TouchTarget = 80.0f;

} // namespace

MirelButton::MirelButton(const ButtonLook& look)
    : Look(look), Sound(AddComponent<ButtonSFX>()), _leaf(AddComponent<GamepadNavigationLeaf>(this)) {
    HoverCursor = Cursor::Hand;
    On(PointerEvent::Enter, [this] { InvokeCopy(_callbacks.OnMouseEnter, _buttonId); });
    On(PointerEvent::Exit, [this] { InvokeCopy(_callbacks.OnMouseExit, _buttonId); });
    OnTap([this] {
        // OnClick does not look at _interactable itself, so the check is made here and in
        // UpdateInput.
        if (_interactable) OnClick();
    });
}

MirelButton::MirelButton(Term caption, const ButtonLook& look) : MirelButton(look) {
    Caption().SetTerm(std::move(caption));
}

MirelButton::MirelButton(std::string_view icon, const ButtonLook& look) : MirelButton(look) {
    Place.Size = look.Size * (PlatformLayer::IsMobile() ? 1.2f : 1.0f);
    Glyph().SetSource(icon);
    // Replaces the fixed size that Glyph() gave the icon: it now takes the middle 60% of the width
    // and 56% of the height.
    Glyph().Place = Between({0.2f, 0.22f}, {0.8f, 0.78f});
}

MirelButton& MirelButton::Init(std::function<void()> onClick) {
    return Init(0, [onClick = std::move(onClick)](int) { InvokeCopy(onClick); });
}

MirelButton& MirelButton::Init(int id, HexButton::Callback onClick, HexButton::Callback onSelect,
                               HexButton::Callback onDeselect) {
    return Init(id, HexButton::CallbackSet{.OnClick = std::move(onClick),
                                           .OnMouseEnter = std::move(onSelect),
                                           .OnMouseExit = std::move(onDeselect)});
}

MirelButton& MirelButton::Init(int id, HexButton::CallbackSet callbacks) {
    _buttonId = id;
    _callbacks = std::move(callbacks);
    UpdateGamepadPromptVisibility();
    return *this;
}

MirelButton& MirelButton::WithSound(ButtonKind kind) {
    Sound.Kind = kind;
    return *this;
}

MirelButton& MirelButton::WithPrompt(ButtonType type) {
    Prompt().SetButtonSprite(type);
    SetAlwaysShowPrompt(true);
    return *this;
}

// The first call also sets Flow and Place.MinSize, so a caller with a layout of its own must set
// it afterwards. On mobile a look 64 high gets a least height of 80, and one 100 high keeps its
// 100.
Label& MirelButton::Caption() {
    if (_caption) return *_caption;
    Flow = Row(12).Centered().Padded({Look.Rest.Corner + 14.0f, 8.0f});
    Place.MinSize = {Look.Size.x, std::max(Look.Size.y, PlatformLayer::IsMobile() ? TouchTarget : 0.0f)};
    _caption = &Add<Label>("Caption", Look.Caption);
    return *_caption;
}

Image& MirelButton::Glyph() {
    if (_glyph) return *_glyph;
    _glyph = &Add<Image>("Glyph", Sized(Look.Caption.Size * 1.25f));
    _glyph->Shadow = theme::Shade;
    // Puts the icon ahead of the caption even when the caption was made first.
    _glyph->SetSiblingIndex(0);
    return *_glyph;
}

GamepadButtonPrompt& MirelButton::Prompt() {
    if (_prompt) return *_prompt;
    // The place follows the resting shape at the moment of creation; a later change of Look does
    // not move the prompt.
    const bool pointed = Look.Rest.Shape == BoxShape::Lozenge;
    const Placement place = pointed                                ? At(Anchor::Left, {4, 0})
                            : Look.Rest.Shape == BoxShape::Hexagon ? At({0.9f, 0.86f})
                                                                   : At(Anchor::Bottom);
    _prompt = &Add<GamepadButtonPrompt>("Prompt", place.Pivoted(Anchor::Center), ButtonType::Confirm);
    _prompt->Layer = 1;
    UpdateGamepadPromptVisibility();
    return *_prompt;
}

void MirelButton::SetInteractable(bool interactable) {
    if (std::exchange(_interactable, interactable) == interactable) return;
    HoverCursor = interactable ? Cursor::Hand : Cursor::Arrow;
    if (_prompt) _prompt->StopHold();
    UpdateGamepadPromptVisibility();
}

void MirelButton::SetRequireHold(bool required) {
    _requireHold = required;
    if (required) Prompt();
    UpdateGamepadPromptVisibility();
}

void MirelButton::SetAlwaysShowPrompt(bool always) {
    _alwaysShowPrompt = always;
    if (always) Prompt();
    UpdateGamepadPromptVisibility();
}

void MirelButton::SetShowPromptWithoutHoldRequirement(bool shown) {
    _showPromptWithoutHold = shown;
    if (shown) Prompt();
    UpdateGamepadPromptVisibility();
}

void MirelButton::OnClick() {
    // The sound is of the button as it was pressed, whatever the callback makes of it.
    Sound.OnClick();
    // Starts the flash at full and leaves LateUpdate to fade it out, so a click without a held
    // pointer is seen too.
    _pressFade = 1.0f;
    InvokeCopy(_callbacks.OnClick, _buttonId);
}

bool MirelButton::UpdateInput(GamepadButton& input) {
    // While the button is not interactable, neither consume call is reached and the input stays
    // unconsumed.
    const bool clicks = _interactable && (_requireHold ? input.ConsumeHold() : input.ConsumePress());
    if (_prompt) _prompt->UpdateHold(_interactable && _requireHold ? input.TryGetHoldProgress().value_or(0.0f) : 0.0f);
    // Comes after the prompt's update because the callback may change the button; past this point
    // just a local is read.
    if (clicks) OnClick();
    return clicks;
}

void MirelButton::SetControlsMode(ButtonMode mode) {
    _controlsMode = mode;
    UpdateGamepadPromptVisibility();
}

void MirelButton::OnGamepadSelected(bool selected) {
    // A repeated value stops here, so the callbacks run once per change. SettingsDropdown::Close
    // can therefore deselect all its rows without checking which one was selected.
    if (std::exchange(_isSelected, selected) == selected) return;
    InvokeCopy(selected ? _callbacks.OnMouseEnter : _callbacks.OnMouseExit, _buttonId);
    UpdateGamepadPromptVisibility();
}

void MirelButton::UpdateGamepadPromptVisibility() {
    if (!_prompt) return;
    // This part needs focus and an interactable button; _alwaysShowPrompt needs neither.
    const bool whileFocused = _interactable && _isSelected && (_requireHold || _showPromptWithoutHold);
    if (ShowsGamepadPrompts(_controlsMode) && (_alwaysShowPrompt || whileFocused))
        _prompt->Show();
    else
        _prompt->Hide();
}

void MirelButton::OnEnable() {
    _justShown = true;
}

void MirelButton::LateUpdate() {
    // Snaps the fades on the first update after being enabled, so the button does not reappear
    // halfway through an old transition.
    if (std::exchange(_justShown, false)) {
        _hoverFade = _pressFade = _focusFade = 0.0f;
        _disabledFade = _interactable ? 0.0f : 1.0f;
    }
    FadeTowards(_hoverFade, _interactable && (IsHovered() || _isSelected));
    // Dragging off a button that is still held lets its look rise again.
    FadeTowards(_pressFade, _interactable && IsPressed() && IsHovered(), IsPressed() ? 0.05f : theme::FadeSeconds);
    FadeTowards(_disabledFade, !_interactable);
    FadeTowards(_focusFade, _isSelected && _controlsMode == ButtonMode::Gamepad);

    // The disabled ink is blended last, so at a _disabledFade of 1 nothing of the hover ink is
    // left.
    const Color ink = Blend(Blend(Look.Ink, Look.HoverInk, _hoverFade), Look.DisabledInk, _disabledFade);
    const glm::vec2 sunk(0.0f, 1.5f * _pressFade);
    if (_caption) {
        _caption->Style.Color = ink;
        _caption->Shift = sunk;
    }
    if (_glyph) {
        _glyph->Color = _glyph->IsIcon() ? ink : Color();
        _glyph->Shift = sunk;
    }
}

void MirelButton::Draw(Painter& painter) {
    const BoxStyle active = Lerp(Lerp(Look.Rest, Look.Hover, _hoverFade), Look.Pressed, _pressFade);
    painter.DrawBox(LocalRect(), Lerp(active, Look.Disabled, _disabledFade));
    theme::DrawFocusRing(painter, LocalRect(), Look.Rest, _focusFade);
}

bool MirelButton::Contains(glm::vec2 localPoint) const {
    // Tests the resting style, so easing towards the hover or pressed style does not move the edge
    // of the clickable area.
    return ShapeContains(Look.Rest.Shape, LocalRect(), Look.Rest.Corner, localPoint);
}

void ApplyControlsMode(Node& root, ButtonMode mode) {
    // Collected first and told afterwards, so a listener that adds or removes nodes does not
    // disturb the walk.
    std::vector<IControlsModeListener*> listeners;
    root.ForEachNode([&](Node& node) {
        if (auto* listener = &node != &root ? node.Get<IControlsModeListener>() : nullptr)
            listeners.push_back(listener);
    });
    for (IControlsModeListener* listener : listeners)
        listener->SetControlsMode(mode);
}

} // namespace veyrun
