#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "game/ui/controls/mirel_button.h"
#include "game/ui/shared_panels.h"

namespace veyrun {

class TermsButton;
class YesNoPopup;

/// The root of a scene's interface: the stack of screens, the buttons that float above them (back at the top left,
/// settings and profile at the top right), Escape, the gamepad's focus, and the switch between mouse and gamepad.
/// A subclass adds its screens as children, fills `Panels` and calls `InitInternal`. Screens must outlive their time on
/// the stack.
class UISceneController : public Widget {
public:
    SharedPanels Panels;

    static bool InGamepadMode() { return CurrentButtonMode() == ButtonMode::Gamepad; }

    void PushScreen(IFullScreenUI& screen);
    void PopScreen();
    void ReplaceCurrent(IFullScreenUI& newScreen);
    /// Forgets the screens under the current one without telling them.
    void ClearScreenStack() { _uiStack.clear(); }
    IFullScreenUI* CurrentScreen() const { return _currentScreen; }
    bool ScreenExists() const { return _currentScreen != nullptr; }
    void SetControlsMode(IFullScreenUI* screen, ButtonMode mode);
    void RefreshStatePanel();
    /// Where the focus goes when it leaves the status panel.
    GamepadNavigationNode* ReturnFromStatePanelNode() const;

    void ShowPauseMenu();
    void ReplaceToPauseMenu() { ShowShared(Panels.PauseMenu, true); }
    void ShowOptionsMenu();
    void ShowPlayerProfile() { ShowShared(Panels.Profile, false); }
    void ShowAchievementPanel() { ShowPlayerProfile(); }
    void ReplaceToAchievementPanel() { ShowShared(Panels.Profile, true); }
    void ShowRunPanel() { ShowShared(Panels.Run, false); }
    /// Shows the question in the current controls mode, or in `mode` where its caller names one.
    void ShowYesNoPopup(YesNoPopup& popup, std::function<void()> onYes, std::function<void()> onNo = {},
                        std::optional<ButtonMode> mode = {});

    void EnterGamepadMode(bool force);
    void EnterMouseMode(bool force);
    /// Whether the focus moved; it never does outside gamepad mode.
    bool TryMoveToNode(GamepadNavigationNode* node);
    bool TryMoveToNode(MirelButton& button) { return TryMoveToNode(&button.Leaf()); }
    GamepadNavigationLeaf* CurrentNavigationLeaf() const { return _currentNavigationLeaf.Get(); }
    /// At a point of the canvas.
    static void ShowCursor(glm::vec2 position);
    static void HideCursor();

protected:
    UISceneController();

    /// Enters the controls mode that the previous scene was left in. Nothing responds before this.
    void InitInternal();
    bool IsInitialized() const { return _initialized; }

    void Update() override;
    void OnDisable() override;
    virtual void BeforePush() {}
    virtual void AfterPop() {}
    virtual void HandleLeftTriggerHoldProgress(float /*progress*/) { ShowTerms(); }
    virtual void HandleLeftTriggerNotHold() { HideTerms(); }
    virtual void ShowTerms();
    virtual void HideTerms();
    virtual void HandleInput(GamepadInputActions& input);
    virtual void OnNavigationInput(GamepadNavigationTick tick);
    virtual void OnEnterControlsMode(ButtonMode /*mode*/) {}

    void HandleMenuButton(GamepadButton& input);
    void HandlePlayerProfileButton(GamepadButton& input);
    void HandleLeavesInput(GamepadButton& confirm);
    /// Takes the focus off whatever has it.
    void ClearFocus();

    /// The row in the top right corner.
    Widget& _corner;
    MirelButton& _playerProfileButton;
    MirelButton& _settingsButton;
    MirelButton& _backButton;
    TermsButton& _termsButton;
    /// A subclass that has cleared the stack may set this itself.
    IFullScreenUI* _currentScreen = nullptr;
    GamepadInputActions _gamepadInput;

private:
    void ShowShared(SharedScreen* screen, bool replacing);
    void SyncChrome();
    void HandleEscapeKey();
    void UpdateGamepad();
    void SwitchMode(ButtonMode mode);
    Task FinishEnteringGamepadMode();
    YesNoPopup* ShownPopup() const;

    std::vector<IFullScreenUI*> _uiStack;
    Handle<GamepadNavigationLeaf> _currentNavigationLeaf;
    Handle<YesNoPopup> _activeYesNoPopup;
    std::optional<glm::vec2> _lateMousePosition;
    bool _initialized = false;
};

} // namespace veyrun
