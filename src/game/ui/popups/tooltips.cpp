/*
 * Shows help texts for a hovered widget in two ways. `TooltipHandler` watches the time in `Update`
 * and hangs its box on the widget itself, while `PopupHandler` waits in a task and adds its box to
 * the topmost parent. The small components at the end place a box or close it. All of them expect
 * a `Widget` on their owner.
 */
#include "game/ui/popups/tooltips.h"

#include "core/data/localization.h"

namespace veyrun {
namespace {

constexpr float TooltipGap = 12.0f;

} // namespace

TooltipBox::TooltipBox() : Box(theme::Panel, Stack({20, 14})), Text(Add<Label>("Text", theme::Text.Sized(22))) {
    Place = At(Anchor::TopLeft).AtMost(480);
    Style.Corner = 10.0f;
    Style.ShadowSize = 16.0f;
    Layer = theme::TooltipLayer;
    Interactive = false;
    AddComponent<Entrance>(glm::vec2(0.0f));
}

void TooltipHandler::OnCreate() {
    Widget& widget = *Owner().Get<Widget>();
    widget.On(PointerEvent::Enter, [this] { _enterTime = Time().RealNow; });
    widget.On(PointerEvent::Exit, [this] { HideTooltip(); });
}

void TooltipHandler::Update() {
    // An existing box ends the check, so one hover builds one tooltip.
    if (_tooltip || !_enterTime || Time().RealNow <= *_enterTime + _delay) return;
    Widget& widget = *Owner().Get<Widget>();
    _tooltip = widget.Add<TooltipBox>("Tooltip");
    _tooltip->Text.SetTerm(UiTerm(_localizationId));
    // The height is needed now to choose the side.
    _tooltip->LayOutNow();
    // Needs room for the box and a gap on both sides of it: a tooltip 60 high goes above only with
    // more than 84 free.
    const bool above = widget.CanvasRect().Min.y > _tooltip->Size().y + 2.0f * TooltipGap;
    _tooltip->PlaceAt(above ? At(Anchor::Top, {0.0f, -TooltipGap}).Pivoted(Anchor::Bottom)
                            : At(Anchor::Bottom, {0.0f, TooltipGap}).Pivoted(Anchor::Top));
    _tooltip->AddComponent<KeepOnScreen>();
    // With an empty text the box is hidden but kept, so `Update` does not build another each
    // frame.
    _tooltip->SetActive(!_tooltip->Text.Text().empty());
}

void TooltipHandler::HideTooltip() {
    // Also cancels a hover whose delay is still running.
    _enterTime.reset();
    if (_tooltip) _tooltip->Destroy();
}

void PopupHandler::OnCreate() {
    Widget& widget = *Owner().Get<Widget>();
    widget.On(PointerEvent::Enter, [this] { Run(SpawnLater()); });
    widget.On(PointerEvent::Exit, [this] { Dismiss(); });
}

Task PopupHandler::SpawnLater() {
    co_await Delay(PopupDisplayDelay);
    const std::string text = LocalizationHelper::GetUIDescription(LocalizationEntry);
    if (text.empty()) co_return;
    Widget* canvas = Owner().Get<Widget>();
    // Climbs to the topmost widget, so that the popup does not take part in the owner's layout.
    while (Widget* parent = canvas->ParentWidget())
        canvas = parent;
    if (_currentPopup) _currentPopup->Destroy();
    _currentPopup = canvas->Add<TooltipBox>("Popup");
    _currentPopup->Place.MaxSize.x = PopupWidth;
    _currentPopup->Interactive = true;
    _currentPopup->AddComponent<RepositionPopup>();
    _currentPopup->AddComponent<CloseOnClick>();
    SetPopupText(*_currentPopup, text);
}

void PopupHandler::Dismiss() {
    // Ends a `SpawnLater` that is still waiting, so no popup opens after the pointer has left.
    StopTasks();
    if (_currentPopup) _currentPopup->Destroy();
}

void RepositionPopup::Start() {
    Widget& widget = *Owner().Get<Widget>();
    SetHidden(true);
    widget.Place.Pivot = Anchor::TopLeft;
    // The pointer is captured once, so the popup stays where it opened. The size is read anew each
    // time: at 1800 on a canvas 1920 wide, a box 300 wide starts at 1500.
    widget.Follows = [&widget, pointer = PointerOnCanvas()] {
        const glm::vec2 size = widget.Size();
        return glm::vec2(pointer.x + size.x > CanvasSize().x ? pointer.x - size.x : pointer.x,
                         pointer.y - size.y < 0.0f ? pointer.y : pointer.y - size.y);
    };
}

void KeepOnScreen::LateUpdate() {
    Widget& widget = *Owner().Get<Widget>();
    // Measured without the previous shift; otherwise a corrected box would seem to fit and jump
    // back on the next frame.
    widget.Shift = {};
    widget.LayOutNow();
    const Rect area = widget.CanvasRect(), screen = Rect{{}, CanvasSize()}.Inset(_margin);
    widget.Shift.y = std::min(screen.Max.y - area.Max.y, 0.0f);
    // Sideways too: these boxes open beside a pointer or centred on a control, which may stand at either side of the
    // screen, and a text cut off by its edge could not be read.
    widget.Shift.x = std::max(std::min(screen.Max.x - area.Max.x, 0.0f), screen.Min.x - area.Min.x);
}

void CloseOnClick::OnCreate() {
    // Only hides the popup; its handler destroys it on `Dismiss` or before spawning the next.
    Owner().Get<Widget>()->OnTap([this] { Owner().SetActive(false); });
}

} // namespace veyrun
