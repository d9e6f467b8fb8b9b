/*
 * Runs a stack of full-screen interfaces in which the current screen is held apart from the stack
 * beneath it. Update drives it: once a frame it brings the floating buttons into line with the
 * current screen, handles Escape, then decides between mouse and gamepad. In gamepad mode a shown
 * popup takes the input; otherwise navigation moves the focus first and HandleInput then passes
 * the buttons to the screen, the focused leaf and the floating buttons. The mode lives in the
 * shared CurrentButtonMode, which TryMoveToNode and the mode switches read. InitInternal must come
 * before the first useful Update and after the panels are set.
 */
#include "game/ui/ui_scene_controller.h"

#include <cmath>

#include "base/log.h"
#include "core/platform/platform_layer.h"
#include "engine/assets/assets.h"
#include "engine/engine.h"
#include "game/ui/popups/yes_no_popup.h"
#include "game/ui/terms_button.h"

namespace veyrun {

// The two corner buttons are created through _corner, so _corner must stay declared before them:
// members are initialised in declaration order, whatever the order written here.
UISceneController::UISceneController()
    : _corner(Add("Corner", At(Anchor::TopRight, {-theme::Margin, theme::Margin}), Row(16))),
      _playerProfileButton(_corner.Add<MirelButton>("ProfileButton", "icon:laurel-crown")),
      _settingsButton(_corner.Add<MirelButton>("SettingsButton", "icon:cog")),
      _backButton(Add<MirelButton>("BackButton", At(Anchor::TopLeft, glm::vec2(theme::Margin)), "icon:return-arrow")),
      _termsButton(Add<TermsButton>("TermsButton", At(Anchor::Left, {theme::Margin, 0.0f}))) {
    Place = Fill();
    _corner.Layer = _backButton.Layer = _termsButton.Layer = theme::ChromeLayer;
    _backButton.WithSound(ButtonKind::Back).WithPrompt(ButtonType::Cancel);
    _settingsButton.WithSound(ButtonKind::SettingsButton).WithPrompt(ButtonType::MenuButton);
    _playerProfileButton.WithSound(ButtonKind::GlossaryButton).WithPrompt(ButtonType::Select);
    // Hidden from the start: Update does nothing until InitInternal has run, so SyncChrome could
    // not hide them before then.
    for (MirelButton* button : {&_backButton, &_settingsButton, &_playerProfileButton}) {
        button->ForceUnselectable = true;
        button->SetActive(false);
    }
}

void UISceneController::InitInternal() {
    ReleaseUnusedAssets();
    _initialized = true;
    _backButton.SetActive(false);
    _backButton.Init([this] { PopScreen(); });
    _settingsButton.Init([this] { ShowPauseMenu(); });
    _playerProfileButton.Init([this] { ShowPlayerProfile(); });
    // Panels are optional, and a null one is skipped. A panel assigned after this point would miss
    // its Init.
    for (SharedScreen* screen : {Panels.Options, Panels.PauseMenu, Panels.Profile, Panels.Run})
        if (screen) screen->Init(*this);
    if (Panels.State) Panels.State->Init(*this);

    // Forced, because the mode left by the previous scene may already be the wanted one, and an
    // unforced call would then return before setting up the cursor, buttons and focus.
    if (PlatformLayer::GamepadOnly() || InGamepadMode())
        EnterGamepadMode(true);
    else
        EnterMouseMode(true);
}

// Hides the current screen and puts it on the stack, then makes the new one current. It does not
// call Show on the new screen; ShowShared does that before it pushes.
void UISceneController::PushScreen(IFullScreenUI& screen) {
    BeforePush();
    if (_currentScreen) {
        _uiStack.push_back(_currentScreen);
        _currentScreen->Hide();
    }
    if (Panels.Details) Panels.Details->Hide();
    SetControlsMode(&screen, CurrentButtonMode());
    if (InGamepadMode()) TryMoveToNode(screen.DefaultNavigationNode());
    _currentScreen = &screen;
    _backButton.SetActive(screen.BackButtonVisible());
    // Must follow the assignment of _currentScreen, which the panel's visibility is read from.
    RefreshStatePanel();
}

// Goes back one screen. With A and B on the stack and C current, C is hidden, B becomes current
// and A stays stacked. Popping the last screen leaves none current; popping with none current does
// nothing, and AfterPop is not called.
void UISceneController::PopScreen() {
    if (!_currentScreen) return;
    if (Panels.Details) Panels.Details->Hide();
    _currentScreen->Hide();
    _currentScreen = _uiStack.empty() ? nullptr : _uiStack.back();
    if (_currentScreen) {
        // Taken off before OnReturn: a push made from there would otherwise stack the same screen
        // a second time.
        _uiStack.pop_back();
        // This may push or pop in its turn, so what follows asks again which screen is current.
        _currentScreen->OnReturn();
        SetControlsMode(_currentScreen, CurrentButtonMode());
    }
    _backButton.SetActive(_currentScreen && _currentScreen->BackButtonVisible());
    RefreshStatePanel();
    if (_currentScreen && InGamepadMode()) TryMoveToNode(_currentScreen->DefaultNavigationNode());
    AfterPop();
}

// The screen below becomes current for a moment and gets OnReturn before the new one covers it.
// Replacing B with C over A leaves A under C.
void UISceneController::ReplaceCurrent(IFullScreenUI& newScreen) {
    PopScreen();
    PushScreen(newScreen);
}

// Accepts a null screen, so the mode can change while none is open. The terms button is not
// included; SwitchMode tells it separately.
void UISceneController::SetControlsMode(IFullScreenUI* screen, ButtonMode mode) {
    if (screen) screen->SetControlsMode(mode);
    for (MirelButton* button : {&_settingsButton, &_backButton, &_playerProfileButton})
        button->SetControlsMode(mode);
    if (Panels.State) Panels.State->SetControlMode(mode);
}

void UISceneController::RefreshStatePanel() {
    if (Panels.State) Panels.State->Show(_currentScreen && _currentScreen->StatusPanelVisible());
}

// Null when no screen is open, which TryMoveToNode answers with false.
GamepadNavigationNode* UISceneController::ReturnFromStatePanelNode() const {
    return _currentScreen ? _currentScreen->DefaultNavigationNode() : nullptr;
}

// Opened from the profile, the pause menu takes its place, so going back does not lead to the
// profile again.
void UISceneController::ShowPauseMenu() {
    ShowShared(Panels.PauseMenu, _currentScreen && _currentScreen == Panels.Profile);
}

void UISceneController::ShowOptionsMenu() {
    ShowShared(Panels.Options, false);
}

void UISceneController::ShowShared(SharedScreen* screen, bool replacing) {
    // A screen pushed onto itself would be hidden by its own push.
    if (!screen || screen == _currentScreen) return;
    screen->Show(*this);
    if (replacing) PopScreen();
    // The pop may already have uncovered the wanted screen. With the pause menu under the profile,
    // replacing the profile by the pause menu pops back to it, and a push would then stack it on
    // itself.
    if (screen != _currentScreen) PushScreen(*screen);
}

void UISceneController::ShowYesNoPopup(YesNoPopup& popup, std::function<void()> onYes, std::function<void()> onNo,
                                       std::optional<ButtonMode> mode) {
    popup.ShowInternal(std::move(onYes), std::move(onNo), mode.value_or(CurrentButtonMode()));
    // Remembered so that Escape and the gamepad reach the question before the screen. A later
    // popup takes over this single place.
    _activeYesNoPopup = popup;
}

// The handle is not cleared when a popup closes, so whether it is still shown is asked each time.
YesNoPopup* UISceneController::ShownPopup() const {
    return _activeYesNoPopup && _activeYesNoPopup->IsShown() ? _activeYesNoPopup.Get() : nullptr;
}

void UISceneController::Update() {
    if (!_initialized) return;
    const Input& input = GetInput();
    SyncChrome();
    if (input.Keys.WasPressed(Key::Escape)) HandleEscapeKey();
    if (!IsAlive()) return; // Escape has left the scene.
    // Comes before the click check, so a position recorded by the EnterMouseMode call below waits
    // until the next frame. The exchange empties it, so the cursor is moved once.
    if (const auto position = std::exchange(_lateMousePosition, std::nullopt)) ShowCursor(*position);
    if (input.Pointer.WasPressed(MouseButton::Left)) EnterMouseMode(false);
    if (!input.Gamepad.Connected) return;
    // The press that switches to gamepad mode is not also handled as an action in that frame.
    if (InGamepadMode())
        UpdateGamepad();
    else if (input.Gamepad.AnyPressed())
        EnterGamepadMode(false);
}

// The next scene may have no controller to give the pointer back.
void UISceneController::OnDisable() {
    GetInput().Pointer.Enabled = !PlatformLayer::GamepadOnly();
}

// Polled each frame, so a screen may change its visibility answers without telling the controller.
// Without a screen, the settings and profile buttons show if their panels exist, and the back
// button keeps the state that the last push or pop gave it.
void UISceneController::SyncChrome() {
    const IFullScreenUI* screen = _currentScreen;
    _settingsButton.SetActive(Panels.PauseMenu && (!screen || screen->SettingsButtonVisible()));
    _playerProfileButton.SetActive(Panels.Profile && (!screen || screen->PlayerProfileButtonVisible()));
    !screen || screen->TermsButtonVisible() ? _termsButton.Show() : _termsButton.Hide();
    if (!screen) return;
    _backButton.SetActive(screen->BackButtonVisible());
    // Compared first, so Show is not called again in frames where nothing changed.
    if (Panels.State && Panels.State->IsShown() != screen->StatusPanelVisible()) RefreshStatePanel();
}

// The order is the priority: a shown popup is answered with no, an empty scene opens the pause
// menu, then the screen may handle the key itself. After that a visible back button wins over a
// visible settings button; with neither, nothing happens.
void UISceneController::HandleEscapeKey() {
    IFullScreenUI* screen = _currentScreen;
    if (YesNoPopup* popup = ShownPopup()) return popup->ForceNo();
    if (!screen) return ShowPauseMenu();
    if (screen->HandleEscape()) return;
    if (screen->BackButtonVisible())
        PopScreen();
    else if (screen->SettingsButtonVisible())
        ShowPauseMenu();
}

void UISceneController::UpdateGamepad() {
    _gamepadInput.Update();
    GamepadButtonPrompt::UpdatePrompts(_gamepadInput);
    if (YesNoPopup* popup = ShownPopup()) {
        // No is asked only if yes did not take the input, so pressing both together cannot answer
        // twice. The return below keeps the screen underneath from reacting meanwhile.
        if (!popup->UpdateYes(_gamepadInput.Confirm)) popup->UpdateNo(_gamepadInput.Cancel);
        return;
    }
    // Navigation comes before the buttons, so a confirm in the same frame acts on the newly
    // focused control.
    if (const auto tick = _gamepadInput.Navigate.ConsumeTick()) OnNavigationInput(*tick);
    HandleInput(_gamepadInput);
}

void UISceneController::OnNavigationInput(GamepadNavigationTick tick) {
    // A screen that leads to another scene may hide itself while the old one fades.
    if (const auto* screen = dynamic_cast<Node*>(_currentScreen); screen && !screen->IsActiveInTree()) return;
    // The focused control may have been rebuilt away; the player must not be left without one.
    if (!_currentNavigationLeaf && _currentScreen && TryMoveToNode(_currentScreen->DefaultNavigationNode())) return;
    if (!_currentNavigationLeaf) return LogError("OnNavigationInput called but there is no current navigation leaf.");
    using enum NavigationDirection;
    // Fails on a zero push, without a focus, or where the neighbour is missing or cannot be
    // selected, which lets the caller try the other axis.
    const auto move = [this](float push, NavigationDirection negative, NavigationDirection positive) {
        return push != 0.0f && _currentNavigationLeaf &&
               TryMoveToNode(_currentNavigationLeaf->GetNeighbor(push < 0.0f ? negative : positive));
    };
    const glm::vec2 push = tick.Value;
    // The stronger axis goes first. A push of (0.3, -0.8) tries Down and, if that fails, Right;
    // equal pushes try the horizontal first.
    if (std::abs(push.y) > std::abs(push.x) && move(push.y, Down, Up)) return;
    if (!move(push.x, Left, Right)) move(push.y, Down, Up);
}

void UISceneController::HandleInput(GamepadInputActions& input) {
    if (const std::optional<float> progress = input.TriggerLeft.TryGetHoldProgress())
        HandleLeftTriggerHoldProgress(*progress);
    else
        HandleLeftTriggerNotHold();

    // This may push or pop, so the steps below ask again for the current screen instead of keeping
    // a copy.
    if (_currentScreen) _currentScreen->UpdateGamepadInput(input);
    if (_currentScreen && _currentScreen->SettingsButtonVisible()) HandleMenuButton(input.MenuButton);
    if (_currentScreen && _currentScreen->PlayerProfileButtonVisible()) HandlePlayerProfileButton(input.Select);
    HandleLeavesInput(input.Confirm);
    if (Panels.State && Panels.State->IsShown()) Panels.State->UpdateSecondaryConfirmInput(input.SecondaryConfirm);

    // The screen has the first say on Cancel, and a press it handles is consumed. Otherwise the
    // input goes on to the back button, also in frames without a press.
    if (_currentScreen && input.Cancel.GetPress() && _currentScreen->HandleEscape())
        input.Cancel.ConsumePress();
    else if (_currentScreen && _currentScreen->BackButtonVisible())
        _backButton.UpdateInput(input.Cancel);
}

void UISceneController::HandleMenuButton(GamepadButton& input) {
    _settingsButton.UpdateInput(input);
}

void UISceneController::HandlePlayerProfileButton(GamepadButton& input) {
    _playerProfileButton.UpdateInput(input);
}

void UISceneController::HandleLeavesInput(GamepadButton& confirm) {
    // The focus stays behind when its screen is hidden and the next one names no default; it must not act from there.
    if (_currentNavigationLeaf && _currentNavigationLeaf->IsActiveInTree())
        _currentNavigationLeaf->UpdateInput(confirm);
}

// Descends through nested groups to a leaf, each group choosing its default by the position of the
// present focus, or the origin without one. A null node, or a leaf that cannot be selected,
// returns false and leaves the old focus untouched.
bool UISceneController::TryMoveToNode(GamepadNavigationNode* node) {
    if (!InGamepadMode()) return false;
    while (auto* group = dynamic_cast<GamepadNavigationGroup*>(node))
        node = group->GetDefault(_currentNavigationLeaf ? _currentNavigationLeaf->Position() : glm::vec2(0.0f));
    auto* leaf = dynamic_cast<GamepadNavigationLeaf*>(node);
    if (!leaf || !leaf->Selectable()) return false;
    ClearFocus();
    _currentNavigationLeaf = leaf;
    leaf->SetSelected(true);
    return true;
}

void UISceneController::ClearFocus() {
    // The handle is emptied before the leaf is told, so code that runs from SetSelected already
    // finds no focus.
    if (const auto leaf = std::exchange(_currentNavigationLeaf, nullptr)) leaf->SetSelected(false);
}

void UISceneController::SwitchMode(ButtonMode mode) {
    // EnterGamepadMode relies on this having changed before it moves the focus, since
    // TryMoveToNode refuses outside gamepad mode.
    CurrentButtonMode() = mode;
    _termsButton.SetControlsMode(mode);
    if (YesNoPopup* popup = ShownPopup()) popup->SetControlsMode(mode);
    SetControlsMode(_currentScreen, mode);
}

void UISceneController::EnterGamepadMode(bool force) {
    if (InGamepadMode() && !force) return;
    if (Panels.Feedback) Panels.Feedback->Lock();
    SwitchMode(ButtonMode::Gamepad);
    if (_currentScreen) TryMoveToNode(_currentScreen->DefaultNavigationNode());
    _termsButton.Show();
    _gamepadInput.ClearAll();
    HideCursor();
    Engine::Get().Window.WarpCursor({1.0f, 1.0f});
    GetInput().Pointer.Enabled = false;
    Run(FinishEnteringGamepadMode());
}

// A frame later, whatever the pointer hovered has been told that it left.
Task UISceneController::FinishEnteringGamepadMode() {
    co_await NextFrame();
    // The mode may have changed back during that frame, and the hook must not then announce the
    // gamepad.
    if (InGamepadMode()) OnEnterControlsMode(ButtonMode::Gamepad);
}

void UISceneController::EnterMouseMode(bool force) {
    if (PlatformLayer::GamepadOnly()) return;
    Pointer& pointer = GetInput().Pointer;
    // Set even when the mode stays the same, so an unforced call still gives the pointer back.
    pointer.Enabled = true;
    if (!InGamepadMode() && !force) return;
    if (Panels.Feedback) Panels.Feedback->Unlock();
    // The cursor first goes to the canvas's corner, so that whatever it rested on is left, and a frame later onto the
    // control that had the focus, which it then enters afresh. A finger is where it is and is never moved.
    if (_currentNavigationLeaf || InGamepadMode()) {
        if (pointer.IsTouch) {
            Engine::Get().Window.SetCursorVisible(true);
        } else {
            // Must be read before ClearFocus below drops the leaf. Update moves the cursor there
            // later; without a focus it stays in the corner.
            if (_currentNavigationLeaf) _lateMousePosition = _currentNavigationLeaf->Position();
            ShowCursor({0, 0});
        }
    }
    ClearFocus();
    SwitchMode(ButtonMode::MouseAndKeyboard);
    OnEnterControlsMode(ButtonMode::MouseAndKeyboard);
}

void UISceneController::ShowCursor(glm::vec2 position) {
    Engine::Get().Window.SetCursorVisible(true);
    // Converts canvas units to window units: at a scale of 2, (100, 50) becomes (200, 100).
    Engine::Get().Window.WarpCursor(position * CanvasScale());
}

void UISceneController::HideCursor() {
    Engine::Get().Window.SetCursorVisible(false);
}

// While the trigger is held HandleInput leads here every frame, and to HideTerms in the others, so
// both must bear repetition.
void UISceneController::ShowTerms() {
    _termsButton.Refresh(true);
    if (Panels.Details) Panels.Details->ShowTermsPanel();
}

void UISceneController::HideTerms() {
    _termsButton.Refresh(false);
    if (Panels.Details) Panels.Details->HideTermsPanel();
}

} // namespace veyrun
