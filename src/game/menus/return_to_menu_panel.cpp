#include "game/menus/return_to_menu_panel.h"

#include "core/run/game_state.h"
#include "core/save/player_profile.h"
#include "core/save/save_game_system.h"
#include "game/app/game.h"
#include "game/menus/feedback_window.h"
#include "game/menus/shared_menus.h"
#include "game/ui/popups/yes_no_popup.h"
#include "game/ui/ui_scene_controller.h"

namespace veyrun {
namespace {

/// Skipping ends the tutorial as finishing it does. A player who took it again with a run saved is sent back to the
/// menu where that run waits, rather than to the choice of a hero for a new run that would take its place.
void SkipTutorial() {
    PlayerProfile::Current().CompleteTutorial();
    SaveGameSystem::DeleteTutorialRun();
    Game::Instance().CompleteTutorialGame();
    GameState::CurrentRun = GameState::TutorialRun = nullptr;
}

} // namespace

ReturnToMenuPanel::ReturnToMenuPanel() : SharedScreen({.Back = true}) {
    Add<Box>("CloseAnywhere", Fill(), theme::Scrim).OnTap([this] {
        if (!_hiding) _controller->PopScreen();
    });

    Box& panel = AddPanel(*this, "Panel", At(Anchor::Center).Width(560), Column(20).Padded({56, 40, 56, 56}));
    panel.AddComponent<AutoNavigation>();
    panel.Add<Image>("Emblem", Sized(96), "picture:app/emblem");
    AddMenuTitle(panel, UiTerm("UI_pause_title"));
    const auto addButton = [&](std::string name, std::string_view caption) {
        return &panel.Add<MirelButton>(std::move(name), UiTerm(caption)).WithSound(ButtonKind::SettingsButton);
    };
    _optionsButton = &addButton("OptionsButton", "UI_options")->Init([this] { _controller->ShowOptionsMenu(); });
    _runButton = &addButton("RunButton", "UI_pause_run")->Init([this] { _controller->ShowRunPanel(); });
    _replayTutorialButton = addButton("ReplayTutorial", "UI_replay_tutorial");
    _skipTutorialButton = &addButton("SkipTutorial", "UI_skip_tutorial")->Init([this] {
        _controller->ShowYesNoPopup(*_confirmSkipTutorialPopup, SkipTutorial);
    });
    addButton("ReturnToMenu", "UI_return_to_menu")->Init([] { Game::Instance().ReturnToMainMenu(); });

    _feedback = &Add<FeedbackWindow>("Feedback");
    _confirmSkipTutorialPopup = &Add<YesNoPopup>("ConfirmSkip", UiTerm("UI_skip_tutorial_confirm"));
}

void ReturnToMenuPanel::Init(PauseMenuMode mode, UISceneController& controller, std::function<void()> replayTutorial) {
    _controller = &controller;
    _skipTutorialButton->SetActive(mode == PauseMenuMode::SkipTutorial);
    _replayTutorialButton->SetActive(mode == PauseMenuMode::ReplayTutorial);
    _replayTutorialButton->Init([this, replayTutorial = std::move(replayTutorial)] {
        InvokeCopy(replayTutorial);
        SetActive(false);
    });
}

void ReturnToMenuPanel::Show(UISceneController& controller) {
    _controller = &controller;
    _hiding = false;
    Interactive = true;
    _runButton->SetActive(false);
    // Switching it off first starts the fade-in over.
    SetActive(false);
    SetActive(true);
}

void ReturnToMenuPanel::Hide() {
    _hiding = true;
    Interactive = false;
}

void ReturnToMenuPanel::Update() {
    if (!_hiding) return;
    FadeTowards(Opacity, false);
    if (Opacity <= 0) SetActive(false);
}

// The feedback form opens over the menu: Escape closes it first, as its own close button does, rather than the menu
// from under a half-written message.
bool ReturnToMenuPanel::HandleEscape() {
    if (!_feedback->IsOpen()) return false;
    _feedback->Close();
    return true;
}

GamepadNavigationNode* ReturnToMenuPanel::DefaultNavigationNode() {
    return &_optionsButton->Leaf();
}

void ReturnToMenuPanel::UpdateGamepadInput(GamepadInputActions& input) {
    if (input.MenuButton.ConsumePress())
        _controller->PopScreen();
    else if (input.Select.ConsumePress())
        _controller->ReplaceToAchievementPanel();
}

} // namespace veyrun
