/*
 * Gives menus a pressable hexagon tile and two floating helpers, a tooltip and a card details
 * view, which are shared between widgets. Both helpers remember the widget they describe: a leave
 * event hides them only if it comes from that widget, since the pointer may have entered the next
 * one first. Their updates also hide them once that widget is no longer active.
 */
#include "game/menus/menu_widgets.h"

#include "core/platform/platform_layer.h"
#include "engine/input/input.h"
#include "game/menus/shared_menus.h"

namespace veyrun {
namespace {

ButtonLook BareHexagon() {
    ButtonLook look = theme::BareButton;
    look.Rest.Shape = BoxShape::Hexagon;
    return look;
}

// The widget must already be on a Screen that holds a MenuDetails.
MenuDetails& DetailsOf(Widget& widget) {
    return *widget.GetInParents<Screen>()->GetInChildren<MenuDetails>();
}

} // namespace

HexTileButton::HexTileButton(float height) : MirelButton(BareHexagon()), Hex(Add<HexButton>("Hex", height)) {
    Place.Size = HexSize(height);
    // The surrounding button handles presses and focus, so the hexagon inside must not take them
    // itself.
    Hex.Interactive = false;
}

void HexTileButton::ShowPicture(std::string_view picture, bool lit) {
    Hex.Show(0, picture, HexStatus::Available, HexButton::CallbackSet::Noop(), lit);
    Light(lit);
    // Undoes an earlier ShowLocked, so that one tile can change between the two states.
    ForceUnselectable = false;
    SetInteractable(true);
}

void HexTileButton::Light(bool lit) {
    Hex.Saturation = lit ? 1 : 0;
    Hex.Tint = lit ? Color() : Color(0.6f, 0.64f, 0.66f);
}

void HexTileButton::ShowLocked() {
    // ShowPicture makes the tile pressable again, so the lock has to be applied after it.
    ShowPicture({});
    Hex.ShowLocked();
    ForceUnselectable = true;
    SetInteractable(false);
}

void HexTileButton::LateUpdate() {
    MirelButton::LateUpdate();
    Hex.Highlight(Interactable() && (IsHovered() || IsSelected()));
}

MenuTooltip::MenuTooltip() {
    // It opens over rows and tiles that have the panel's own frame.
    Style.Frame = theme::GoldFrame;
    Style.FrameWidth = 2;
    AddComponent<KeepOnScreen>();
    SetActive(false);
}

void MenuTooltip::Show(Widget& subject, std::string_view text) {
    constexpr float Gap = 12;
    constexpr float RoomNeeded = 220;
    // Min.y is the widget's top edge. With the top at 300 there is room, and the tooltip ends at
    // 288; with the top at 100 it starts 12 below the bottom edge.
    const bool above = subject.CanvasRect().Min.y > RoomNeeded;
    _subject = subject;
    _shownInFrame = Time().Frame;
    Text.SetText(text);
    PlaceAt(At(Anchor::TopLeft, {0, above ? -Gap : Gap}).Pivoted(above ? Anchor::Bottom : Anchor::Top));
    // Reads the widget's rectangle at each call, so the tooltip keeps to a widget that moves, on
    // the side chosen here.
    Follows = [this, above] {
        return _subject ? _subject->CanvasRect().At(above ? Anchor::Top : Anchor::Bottom) : glm::vec2(0);
    };
    SetActive(true);
}

void MenuTooltip::HideFor(const Widget& subject) {
    if (_subject == &subject && !GetInput().Pointer.IsTouch) SetActive(false);
}

void MenuTooltip::Update() {
    const Pointer& pointer = GetInput().Pointer;
    // The touch that opened the tooltip still counts as a press in that same frame and must not
    // close it at once.
    const bool touchedElsewhere =
        pointer.IsTouch && pointer.WasPressed(MouseButton::Left) && _shownInFrame != Time().Frame;
    if (touchedElsewhere || !_subject || !_subject->IsActiveInTree()) SetActive(false);
}

void MenuTooltip::Explain(Widget& subject, std::string textId) {
    subject.On(PointerEvent::Enter, [this, &subject, textId] { Show(subject, UiDescription(textId)); });
    subject.On(PointerEvent::Exit, [this, &subject] { HideFor(subject); });
}

MenuDetails::MenuDetails() {
    Layer = theme::ListLayer;
    Panel.Style.Fill = {theme::RaisedSlate, theme::Ink};
}

CardDetailsPresenter& MenuDetails::Beside(Widget& subject) {
    constexpr float Gap = 24;
    constexpr float UsualHeight = 600;
    MenuDetails& details = DetailsOf(subject);
    details._subject = subject;
    const Rect area = subject.CanvasRect();
    const bool right = area.Center().x < CanvasSize().x / 2;
    // In a canvas 1080 high, a widget centred at 900 would put the top at 700; it is held to 480
    // so that the usual 600 still fit.
    const float top = std::clamp(area.Center().y - UsualHeight / 3, 4 * theme::Margin, CanvasSize().y - UsualHeight);
    details.PlaceAt(At(Anchor::TopLeft, {right ? area.Max.x + Gap : area.Min.x - Gap - DefaultWidth, top}));
    return details;
}

void MenuDetails::Leave(Widget& subject) {
    MenuDetails& details = DetailsOf(subject);
    if (details._subject == &subject && !PlatformLayer::IsMobile()) details.Hide();
}

void MenuDetails::Update() {
    CardDetailsPresenter::Update();
    if (_subject && !_subject->IsActiveInTree()) return Hide();
    if (CurrentButtonMode() != ButtonMode::Gamepad) return;
    GetInput().Gamepad.IsDown(PadButton::LeftTrigger) ? ShowTermsPanel() : HideTermsPanel();
}

void MenuDetails::OnDisable() {
    CardDetailsPresenter::OnDisable();
    // Makes the view inactive in its own right, so that it does not come back with the screen.
    SetActive(false);
}

} // namespace veyrun
