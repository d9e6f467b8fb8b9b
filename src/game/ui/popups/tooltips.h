#pragma once

#include <optional>
#include <string>

#include "game/ui/theme.h"

/// Texts that appear when the pointer rests on a widget, and helpers that keep such boxes on the screen.
namespace veyrun {

/// A small panel of text above everything, which lets the pointer through.
class TooltipBox : public Box {
public:
    TooltipBox();

    Label& Text;
};

/// Shows an interface text above its widget, or below it at the top of the screen, after a delay in real time.
class TooltipHandler : public Component {
public:
    explicit TooltipHandler(std::string localizationId, float delay = 0.4f)
        : _localizationId(std::move(localizationId)), _delay(delay) {}

    void SetLocalizationId(std::string id) { _localizationId = std::move(id); }

protected:
    void OnCreate() override;
    void Update() override;
    void OnDisable() override { HideTooltip(); }

private:
    void HideTooltip();

    std::string _localizationId;
    float _delay;
    std::optional<double> _enterTime;
    Handle<TooltipBox> _tooltip;
};

/// Shows an interface text beside the pointer after a delay in game time; nothing if the text is empty. The popup
/// stands on the canvas, not in its widget, so it goes as soon as the pointer leaves the widget, onto the popup too; a
/// tap on it puts it away.
class PopupHandler : public Component {
public:
    explicit PopupHandler(std::string localizationEntry, float popupWidth = 480.0f)
        : LocalizationEntry(std::move(localizationEntry)), PopupWidth(popupWidth) {}

    std::string LocalizationEntry;
    float PopupDisplayDelay = 2.0f;
    /// The popup's greatest width; its text wraps within it.
    float PopupWidth;

    bool IsShowing() const { return _currentPopup && _currentPopup->IsActive(); }

protected:
    void OnCreate() override;
    void OnDisable() override { Dismiss(); }
    virtual void SetPopupText(TooltipBox& popup, const std::string& text) { popup.Text.SetText(text); }

private:
    Task SpawnLater();
    void Dismiss();

    Handle<TooltipBox> _currentPopup;
};

/// The popup of the draw pile's count.
class DrawCardPopupHandler : public PopupHandler {
public:
    using PopupHandler::PopupHandler;
};

/// Puts a corner of its widget where the pointer was when it started, opening up and to the right, or to the left and
/// below near the canvas's right and top edges. It shows only once it has been placed.
class RepositionPopup : public Component {
public:
    void SetHidden(bool hidden) { Owner().Get<Widget>()->Opacity = hidden ? 0.0f : 1.0f; }

protected:
    void Start() override;
    void Update() override { SetHidden(false); }
};

/// Lifts its widget, by its `Shift`, just far enough to keep its lowest point above the canvas's bottom edge, and lets
/// it settle back to its own place, never lower, when there is room. Sideways it is kept on the canvas.
class KeepOnScreen : public Component {
public:
    explicit KeepOnScreen(float margin = 8.0f) : _margin(margin) {}

protected:
    void LateUpdate() override;

private:
    float _margin;
};

class CloseOnClick : public Component {
protected:
    void OnCreate() override;
};

} // namespace veyrun
