#pragma once

#include "game/ui/screen.h"

/// What a scene controller needs of the panels that scenes share. They are built on the kit, so the kit knows them only
/// by these interfaces.
namespace veyrun {

class UISceneController;

/// The pause menu, the options menu, the profile panel and the run panel.
class SharedScreen : public Screen {
public:
    using Screen::Screen;

    /// Once, when the scene starts.
    virtual void Init(UISceneController& /*controller*/) {}
    /// Fills and activates the screen; the controller then pushes it.
    virtual void Show(UISceneController& controller) = 0;
};

/// The large view of the item that is pointed at.
class IDetailsView {
public:
    virtual void Hide() = 0;
    virtual void ShowTermsPanel() = 0;
    virtual void HideTermsPanel() = 0;

protected:
    ~IDetailsView() = default;
};

/// The bar with the state of the run.
class IStatePanel {
public:
    virtual void Init(UISceneController& controller) = 0;
    virtual void Show(bool shown) = 0;
    virtual bool IsShown() const = 0;
    virtual void SetControlMode(ButtonMode mode) = 0;
    virtual void UpdateSecondaryConfirmInput(GamepadButton& input) = 0;

protected:
    ~IStatePanel() = default;
};

/// The feedback form, which needs a keyboard and is locked away in gamepad mode.
class IFeedbackWindow {
public:
    virtual void Lock() = 0;
    virtual void Unlock() = 0;

protected:
    ~IFeedbackWindow() = default;
};

/// All are nodes of the controller's scene. What a scene lacks stays null and is never offered.
struct SharedPanels {
    SharedScreen* PauseMenu = nullptr;
    SharedScreen* Options = nullptr;
    SharedScreen* Profile = nullptr;
    SharedScreen* Run = nullptr;
    IDetailsView* Details = nullptr;
    IStatePanel* State = nullptr;
    IFeedbackWindow* Feedback = nullptr;
};

} // namespace veyrun
