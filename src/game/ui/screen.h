#pragma once

#include "game/ui/gamepad/navigation.h"
#include "game/ui/theme.h"

namespace veyrun {

/// A panel on a scene's screen stack. Its own show operation fills it; `UISceneController::PushScreen` makes it
/// current.
class IFullScreenUI {
public:
    /// The screen above was popped.
    virtual void OnReturn() = 0;
    /// This screen was covered or popped.
    virtual void Hide() = 0;
    virtual bool StatusPanelVisible() const = 0;
    /// Escape and the gamepad's Cancel then pop the screen.
    virtual bool BackButtonVisible() const = 0;
    virtual bool SettingsButtonVisible() const = 0;
    virtual bool PlayerProfileButtonVisible() const = 0;
    virtual bool TermsButtonVisible() const = 0;
    /// The screen's own answer to Escape or Cancel; true when that is the end of it.
    virtual bool HandleEscape() = 0;
    virtual void SetControlsMode(ButtonMode mode) = 0;
    /// Where the focus goes when the screen becomes current; may be null.
    virtual GamepadNavigationNode* DefaultNavigationNode() = 0;
    /// Each frame in gamepad mode, before the focused control gets Confirm.
    virtual void UpdateGamepadInput(GamepadInputActions& input) = 0;

protected:
    ~IFullScreenUI() = default;
};

/// Which of the controller's shared controls a screen shows.
struct ScreenChrome {
    bool StatusPanel = false;
    bool Back = false;
    bool Settings = false;
    bool PlayerProfile = false;
    bool Terms = false;
};

/// The usual screen: it covers the canvas, starts hidden, fades in, and passes the controls mode to all its controls.
/// Override what differs.
class Screen : public Widget, public IFullScreenUI {
public:
    explicit Screen(ScreenChrome chrome = {});

    ScreenChrome Chrome;

    void OnReturn() override { SetActive(true); }
    void Hide() override { SetActive(false); }
    bool StatusPanelVisible() const override { return Chrome.StatusPanel; }
    bool BackButtonVisible() const override { return Chrome.Back; }
    bool SettingsButtonVisible() const override { return Chrome.Settings; }
    bool PlayerProfileButtonVisible() const override { return Chrome.PlayerProfile; }
    bool TermsButtonVisible() const override { return Chrome.Terms; }
    bool HandleEscape() override { return false; }
    void SetControlsMode(ButtonMode mode) override;
    /// The screen's navigation group, if it was given one, such as `AutoNavigation`.
    GamepadNavigationNode* DefaultNavigationNode() override { return Get<GamepadNavigationGroup>(); }
    void UpdateGamepadInput(GamepadInputActions& /*input*/) override {}
};

} // namespace veyrun
