/*
 * Runs the title menu, from building its buttons to fading out into a run, the tutorial or the
 * level editor. `LoadMainMenu` creates the presenter and `ShowMainMenu` then wires and pushes the
 * title screen. Which buttons appear, and what they do, follows from the profile's tutorial flag
 * and the runs held in `GameState`. Ways out of the scene go through `PhaseOut`, which lets just
 * the first one through; credits and the run summary are pushed over the title instead.
 */
#include "core/data/localization.h"
#include "core/data/specific_references.h"
#include "core/run/game_state.h"
#include "core/save/player_profile.h"
#include "engine/engine.h"
#include "engine/window/sdl_window.h"
#include "game/app/game.h"
#include "game/app/scenes.h"
#include "game/menus/menu_widgets.h"
#include "game/menus/shared_menus.h"
#include "game/menus/title/credits_canvas.h"
#include "game/menus/title/menu_background.h"
#include "game/menus/title/title_extras.h"
#include "game/presentation/sfx_manager.h"
#include "game/run_screens/roguelike_run_summary_screen.h"
#include "game/ui/popups/yes_no_popup.h"
#include "game/ui/ui_scene_controller.h"

namespace veyrun {
namespace {

// In real time, so a paused or slowed game clock does not hold up the fade.
constexpr float PhaseOutSeconds = 0.7f;

/// The game's name and the ways into it. Hidden under whatever is pushed over it, and back with its return: kept on,
/// its name and buttons would show through the credits' panel and stand beside it, still to be pressed.
class MainMenuScreen final : public Screen {
public:
    MainMenuScreen() : Screen({.Settings = true, .PlayerProfile = true}) {
        AddComponent<AutoNavigation>();
        Add<Box>("Shade", Between(Anchor::TopLeft, {0.55f, 1}),
                 Gradient::Horizontal(theme::Ink.WithAlpha(0.6f), theme::Ink.WithAlpha(0)));
        Widget& column = Add("Column", At({0.25f, 0.5f}).Pivoted(Anchor::Center).Width(760), Column(12));
        AddWordmark(column, 148);
        column.Add<Label>("Tagline", UiTerm("UI_menu_tagline"),
                          theme::Text.Sized(28).Italicized().Shadowed().Centered());
        // The tooltip is a child of the screen, not of the column, so it takes no place among the
        // column's rows.
        Emblem = &column.Add<ButtonExpert>("Difficulty", Add<MenuTooltip>("Tooltip"));
        Emblem->Place.Alignment = Align::Center;

        Widget& buttons = column.Add("Buttons", Width(420).Margins({0, 48, 0, 0}), Column(16));
        ContinueRunButton =
            &buttons.Add<MirelButton>("Continue", Height(84), UiTerm("UI_menu_continue"), theme::PrimaryButton);
        StartRunButton =
            &buttons.Add<MirelButton>("Start", Height(84), UiTerm("UI_menu_new_run"), theme::PrimaryButton);
        CreditsButton = &buttons.Add<MirelButton>("CreditsButton", UiTerm("UI_menu_credits"));
        InviteButton = &buttons.Add<MirelButton>("Invite", UiTerm("UI_menu_invite"));
        // For developers only, and so in English, as the editor is.
        EditorButton = &buttons.Add<MirelButton>("Editor", Term());
        EditorButton->Caption().SetPlainText("Level editor");
        ExitButton = &buttons.Add<MirelButton>("Exit", UiTerm("UI_menu_exit"));
        ContinueRunButton->WithSound(ButtonKind::ContinueButton);
        // The focus starts on the way on: the saved run when there is one, else the new run.
        _defaultSelection = &buttons.AddComponent<GamepadNavigationGroup>();
        _defaultSelection->DefaultOptions = {ContinueRunButton->Leaf(), StartRunButton->Leaf()};
    }

    // Public because the presenter gives them their actions and decides which are visible; the
    // screen itself only lays them out.
    MirelButton *ContinueRunButton, *StartRunButton, *CreditsButton, *InviteButton, *EditorButton, *ExitButton;
    ButtonExpert* Emblem;

    GamepadNavigationNode* DefaultNavigationNode() override { return _defaultSelection; }

private:
    GamepadNavigationGroup* _defaultSelection;
};

// Owns the title's screens and the flow between them. It is also the controller whose stack they
// are pushed on.
class MainMenuScenePresenter final : public UISceneController {
public:
    MainMenuScenePresenter()
        : _background(Add<MenuBackground>("Background")), _mainScreen(Add<MainMenuScreen>("Title")),
          _credits(Add<CreditsCanvas>("Credits", *this)),
          _confirmNewRunPanel(Add<YesNoPopup>("ConfirmNewRun", UiTerm("UI_menu_new_run_confirm"))),
          _eaPanel(Add<EarlyAccessPanel>("EarlyAccess", At(Anchor::Bottom, {0, -theme::Margin}).Width(640))) {
        _pauseMenu = &AddSharedMenus(*this);
    }

    // `InitInternal` comes first, after the constructor has added the shared menus, and the title
    // is pushed last, once its buttons have their actions and visibility.
    void Show() {
        InitInternal();
        _eaPanel.SetActive(false);
        _mainScreen.CreditsButton->Init([this] {
            _credits.Show();
            PushScreen(_credits);
        });
        // Captured by value, as the action outlives this call. An empty text hides the button.
        const std::string invitation = LocalizationHelper::GetUIDescription("UI_menu_invite_url");
        _mainScreen.InviteButton->Init([invitation] { OpenInBrowser(invitation); }).SetActive(!invitation.empty());
        _mainScreen.ExitButton->Init([] { Engine::Get().Quit(); });
        _mainScreen.EditorButton->Init([this] { PhaseOut([] { Game::Instance().ReturnToLevelEditor({}); }); })
            .SetActive(Game::Instance().DebugMode);
        ChooseButtons();
        ShowDifficulty();
        _mainScreen.SetActive(true);
        PushScreen(_mainScreen);
    }

private:
    // Must run again whenever the saved runs change, because the buttons' actions keep the run
    // that was found here. `StartNewRun` does so after ending one.
    void ChooseButtons() {
        const bool learning = !PlayerProfile::Current().TutorialCompleted;
        const bool newcomer = learning && !GameState::TutorialRun;
        // The order of the tests decides. A newcomer, with the tutorial neither completed nor
        // under way, is offered no saved run, even if a normal one exists. Otherwise a normal run
        // wins over a tutorial run, and a tutorial run counts only until the tutorial is
        // completed.
        const auto saved = newcomer               ? nullptr
                           : GameState::NormalRun ? GameState::NormalRun
                           : learning             ? GameState::TutorialRun
                                                  : nullptr;

        _mainScreen.ContinueRunButton->SetActive(saved != nullptr);
        _mainScreen.ContinueRunButton->Init(
            [this, saved] { PhaseOut([saved] { Game::Instance().ContinueRoguelikeRun(saved); }); });

        MirelButton& start = *_mainScreen.StartRunButton;
        // Hidden only while an unfinished tutorial is the run to continue. With no saved run it
        // stands alone, and with a normal one it stands beside the continue button.
        start.SetActive(!saved || saved == GameState::NormalRun);
        start.Look = saved ? theme::Button : theme::PrimaryButton;
        // Beside a saved run it shrinks to the credits button's minimum height; alone it takes the
        // continue button's 84. Both cases are set, so the button grows back when this runs again
        // without a saved run.
        start.Place.Size.y =
            saved ? _mainScreen.CreditsButton->Place.MinSize.y : _mainScreen.ContinueRunButton->Place.Size.y;
        start.Caption().SetTerm(UiTerm(newcomer ? "UI_menu_begin" : "UI_menu_new_run"));
        start.Init([this, newcomer] { newcomer ? StartTutorial() : AskForNewRun(); });

        using enum ReturnToMenuPanel::PauseMenuMode;
        // Replaces the mode that `AddSharedMenus` set. A newcomer gets no replay entry, since the
        // start button already leads to the tutorial.
        _pauseMenu->Init(newcomer ? NoTutorial : ReplayTutorial, *this, [this] { StartTutorial(); });
    }

    /// The hardest road won: none before the journey is done; an expert then, and a master from a win with six
    /// handicaps or more, which is when the harder of a hero's two victory achievements is completed.
    void ShowDifficulty() {
        const PlayerProfile& profile = PlayerProfile::Current();
        const auto& achievements = SpecificReferences::Load().Achievement;
        ButtonExpert& emblem = *_mainScreen.Emblem;
        // The look below is chosen even while the emblem is hidden. Either hero's achievement is
        // enough for the master's.
        emblem.SetActive(profile.CompletedGameOnce());
        if (profile.CompletedAchievements.Contains(achievements.FinishLadyExpert) ||
            profile.CompletedAchievements.Contains(achievements.FinishVuzoExpert))
            emblem.ChangeLookToMaster();
        else
            emblem.ChangeLookToExpert();
    }

    void StartTutorial() {
        PhaseOut([] { Game::Instance().MoveToTutorialMenuNew(); });
    }

    void AskForNewRun() {
        // The guard inside `PhaseOut` would come too late here: `StartNewRun` ends the saved run
        // before it gets there, so a press during the fade could end the very run being continued.
        if (_phasingOut) return;
        if (GameState::NormalRun)
            ShowYesNoPopup(_confirmNewRunPanel, [this] { StartNewRun(); });
        else
            StartNewRun();
    }

    void StartNewRun() {
        // After a replayed tutorial that run is still current, and would be ended in the saved one's place.
        GameState::CurrentRun = GameState::NormalRun;
        GameState::EndRun();

        const PlayerProfile& profile = PlayerProfile::Current();
        // With both levels equal, say 5 and 5, the new run starts at once. With 5 and 4 the
        // summary is shown first, and this function starts no run itself.
        if (profile.CurrentLevel == profile.LastShownUnlockLevel)
            return PhaseOut([] { Game::Instance().StartNewRoguelikeRun(); });

        // The title stays on the stack under the summary, so its buttons are chosen afresh now
        // that the run they were set up for has ended.
        ChooseButtons();
        auto& summary = Add<RoguelikeRunSummaryScreen>("RunSummary");
        summary.Show(*this, RunVictoryState::Cancelled, false);
        PushScreen(summary);
    }

    // Fades the title out, then calls `leave`. The first call wins: a second one during the fade
    // is dropped along with its `leave`.
    void PhaseOut(std::function<void()> leave) {
        if (std::exchange(_phasingOut, true)) return;
        SFXManager::SetState("GameState", "Fade");
        Interactive = false;
        const auto step = [this](float progress) {
            _background.Approach = progress;
            // The title fades three times as fast as the background approaches: at progress 0.2
            // its opacity is 0.4, and from a third onwards it is 0. The clamp keeps it from going
            // negative.
            _mainScreen.Opacity = std::max(1 - 3 * progress, 0.0f);
        };
        Animate(*this, PhaseOutSeconds, step, Ease::InOutSine).InRealTime().Then([this, leave] {
            leave();
            // A run that cannot be continued leaves the player here.
            if (IsAlive()) Game::Instance().ReturnToMainMenu();
        });
    }

    MenuBackground& _background;
    MainMenuScreen& _mainScreen;
    CreditsCanvas& _credits;
    YesNoPopup& _confirmNewRunPanel;
    EarlyAccessPanel& _eaPanel;
    ReturnToMenuPanel* _pauseMenu;
    // Set by the first `PhaseOut` and not cleared again. When leaving fails, the main menu is
    // entered anew rather than this presenter being made usable once more.
    bool _phasingOut = false;
};

} // namespace

void LoadMainMenu(Node& scene) {
    scene.Add<MainMenuScenePresenter>("MainMenuController");
}

// Needs `LoadMainMenu` to have run on the same scene, as the presenter is looked up there by its
// type and used without a check.
void ShowMainMenu(Node& scene) {
    scene.GetInChildren<MainMenuScenePresenter>()->Show();
}

} // namespace veyrun
