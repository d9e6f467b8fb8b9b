#include "game/menus/ending_cinematic_screen.h"

#include "core/data/localization.h"
#include "core/run/game_state.h"
#include "engine/animation/tween.h"
#include "engine/input/input.h"
#include "engine/render/staging/video_player.h"
#include "game/presentation/sfx_manager.h"
#include "game/run_screens/roguelike_run_summary_screen.h"
#include "game/ui/ui_scene_controller.h"

namespace veyrun {
namespace {

constexpr float FadeTime = 1;
constexpr float LineStaysFor = 5;
constexpr float BlackScreenTime = 1.5f;
constexpr float PromptVisibilityTime = 2;

/// One hero's films, music and words.
struct Outro {
    std::string_view IntroClip, ChoiceClip, OutroClip, HeroMusic;
    std::string_view Choice1, Choice2, Outcome, OutcomeLine2;
};

constexpr Outro LadyOutro{"scene:ending_intro_lady", "scene:ending_choice_lady", "scene:ending_outro_lady",
                          "Play_Outro_2_Lady",       "UI_ending_lady_break",     "UI_ending_lady_sing",
                          "UI_ending_lady_outcome",  "UI_ending_lady_outcome_2"};
constexpr Outro VuzoOutro{"scene:ending_intro_vuzo", "scene:ending_choice_vuzo", "scene:ending_outro_vuzo",
                          "Play_Outro_2_Vuzo",       "UI_ending_vuzo_break",     "UI_ending_vuzo_sing",
                          "UI_ending_vuzo_outcome",  "UI_ending_vuzo_outcome_2"};

const Outro& OutroOf(bool isVuzo) {
    return isVuzo ? VuzoOutro : LadyOutro;
}

using LineTiming = EndingCinematicScreen::LineTiming;

float OpacityAt(const LineTiming& line, float time) {
    const float age = time - line.AppearAt;
    return glm::smoothstep(0.0f, FadeTime, age) - glm::smoothstep(0.0f, FadeTime, age - line.StayFor);
}

constexpr LineTiming TrueEndingLines[] = {{"UI_ending_true_1", 1, 4.4f},
                                          {"UI_ending_true_2", 6.6f, 4.4f},
                                          {"UI_ending_true_3", 12.2f, 4.4f},
                                          {"UI_ending_true_4", 17.8f, 4.6f}};

constexpr TextStyle LineStyle = theme::Heading.Sized(44).Colored(theme::Ivory).Centered().Outlined();

} // namespace

EndingCinematicScreen::EndingCinematicScreen()
    : _player(Add<VideoPlayer>("Player")), _image(Add<Image>("Film", Fill())),
      _frontFadeToBlack(Add<Box>("Black", Fill(), Gradient(Color(0, 0, 0)))),
      _line(Add<Label>("Line", At({0.5f, 0.82f}).Pivoted(Anchor::Center).Width(1400), LineStyle)),
      _choices(Add("Choices", At(Anchor::Bottom, {0, -96}), Row(48))),
      _choice1(_choices.Add<MirelButton>("Choice1", Sized(620, 96), Term{})),
      _choice2(_choices.Add<MirelButton>("Choice2", Sized(620, 96), Term{}, theme::PrimaryButton)),
      _prompt(Add<Label>("SkipPrompt", At(Anchor::BottomRight, glm::vec2(-theme::Margin)), UiTerm("UI_skip_km"),
                         theme::Text.Outlined())) {
    Layer = theme::MenuLayer;
    _image.Fit = Fit::Cover;
    _image.SetTexture(_player.Picture());
    // Keeps the lines legible over a bright sky.
    _image.Add<Box>("Shade", Between({0, 0.62f}, Anchor::BottomRight),
                    Gradient(theme::Ink.WithAlpha(0), theme::Ink.WithAlpha(0.95f)));
    _choices.AddComponent<AutoNavigation>();
    _choices.AddComponent<Entrance>();
    for (int id = 0; MirelButton * button : {&_choice1, &_choice2})
        button->Init(id++, [this](int choice) { _choice = _choice.value_or(choice); })
            .WithSound(ButtonKind::EventChoice);
}

void EndingCinematicScreen::Begin(UISceneController& controller, bool isVuzo, bool trueEnding, bool isPathfinder) {
    if (std::exchange(_playing, true)) return;
    _controller = &controller;
    _isVuzo = isVuzo;
    _choice.reset();
    SFXManager::PostEvent("Stop_Music_All");

    _choice1.Caption().SetTerm(UiTerm(OutroOf(isVuzo).Choice1));
    // The earned choice's words are written once, in the language of the moment; the others follow the language.
    if (trueEnding)
        _choice2.Caption().SetText(LocalizationHelper::GetUIDescription(OutroOf(isVuzo).Choice2));
    else
        _choice2.Caption().SetTerm(UiTerm("UI_ending_locked"));
    _choice2.SetInteractable(trueEnding);
    _choice2.SetActive(isPathfinder);
    _choices.SetActive(false);
    _image.SetActive(false);
    _frontFadeToBlack.Opacity = _line.Opacity = _prompt.Opacity = 0;
    SetActive(true);
    Run(Play());
}

Task EndingCinematicScreen::Play() {
    co_await Fade(&_frontFadeToBlack, 1, FadeTime);
    co_await StartFilm(OutroOf(_isVuzo).IntroClip, true);
    SFXManager::PostEvent("Play_Outro_1");
    co_await Until([this] { return !_player.IsPlaying(); });

    co_await AskForChoice();
    if (_choice == 0)
        co_await PlayOrdinaryEnding();
    else
        co_await PlayTrueEnding();
    Finish();
}

Task EndingCinematicScreen::AskForChoice() {
    _player.Looping = true;
    co_await StartFilm(OutroOf(_isVuzo).ChoiceClip, false);
    SFXManager::PostEvent("Play_Outro_2");
    SFXManager::PostEvent(OutroOf(_isVuzo).HeroMusic);
    _choices.SetActive(true);
    _controller->TryMoveToNode(_choice1);
    co_await Until([this] { return _choice.has_value(); });

    TweenTo(*this, _choices.Opacity, 0, FadeTime);
    co_await Fade(&_frontFadeToBlack, 1, FadeTime);
    _choices.SetActive(false);
    _player.Looping = false;
}

Task EndingCinematicScreen::PlayOrdinaryEnding() {
    co_await StartFilm(OutroOf(_isVuzo).OutroClip, true);
    SFXManager::PostEvent("Stop_Outro_2");
    SFXManager::PostEvent("Play_Outro_3");
    const LineTiming outcome{OutroOf(_isVuzo).Outcome, 0, LineStaysFor + FadeTime};
    co_await Subtitle({&outcome, 1});
    SFXManager::PostEvent("Stop_Outro_3");

    _line.Place.AnchorMin = _line.Place.AnchorMax = Anchor::Center;
    _line.SetTerm(UiTerm(OutroOf(_isVuzo).OutcomeLine2));
    co_await Fade(&_line, 1, FadeTime);
    co_await Delay(LineStaysFor, TimeBase::Real);
    co_await Fade(&_line, 0, FadeTime);
}

Task EndingCinematicScreen::PlayTrueEnding() {
    co_await StartFilm("scene:ending_true", true);
    SFXManager::PostEvent("Stop_Outro_2");
    SFXManager::PostEvent("Play_Outro_True");
    co_await Subtitle(TrueEndingLines);
    co_await Delay(BlackScreenTime, TimeBase::Real);
}

Task EndingCinematicScreen::StartFilm(std::string_view clip, bool skippable) {
    CutToBlack();
    _player.SetClip(std::string(clip));
    _player.Play();
    co_await Until([this] { return _player.IsPrepared(); });
    _skippable = skippable;
    _image.SetActive(true);
    TweenTo(_frontFadeToBlack, _frontFadeToBlack.Opacity, 0, FadeTime).InRealTime();
}

// The lines go by the film's own clock, and end with it, whether it runs out or is skipped.
Task EndingCinematicScreen::Subtitle(std::span<const LineTiming> lines) {
    for (size_t next = 0; _player.IsPlaying();) {
        const float time = _player.CurrentTime();
        if (next < lines.size() && time >= lines[next].AppearAt) _line.SetTerm(UiTerm(lines[next++].Line));
        _line.Opacity = next > 0 ? OpacityAt(lines[next - 1], time) : 0;
        co_await NextFrame();
    }
    CutToBlack();
}

void EndingCinematicScreen::CutToBlack() {
    KillTweens(_frontFadeToBlack);
    _frontFadeToBlack.Opacity = 1;
    _line.Opacity = 0;
    _image.SetActive(false);
    _skippable = false;
    _promptTimeLeft = 0;
}

Task EndingCinematicScreen::Fade(Widget* widget, float opacity, float seconds) {
    Tween fade = TweenTo(*widget, widget->Opacity, opacity, seconds).InRealTime();
    co_await fade;
}

void EndingCinematicScreen::Finish() {
    TweenTo(_frontFadeToBlack, _frontFadeToBlack.Opacity, 0, FadeTime).InRealTime();
    auto& summary = _controller->Add<RoguelikeRunSummaryScreen>("RunSummary");
    summary.Layer = Layer;
    summary.Show(*_controller, RunVictoryState::Victory, true);
    GameState::EndRun();
    _controller->PushScreen(summary);
    _playing = false;
}

void EndingCinematicScreen::Update() {
    if (GetInput().Pointer.WasPressed(MouseButton::Left)) PressToSkip(_promptButton);
    _promptTimeLeft -= Time().Delta;
    FadeTowards(_prompt.Opacity, _promptTimeLeft > 0);
}

void EndingCinematicScreen::UpdateGamepadInput(GamepadInputActions& input) {
    if (const GamepadButton* button = input.GetAnyButtonPressed()) PressToSkip(button->Type);
}

void EndingCinematicScreen::PressToSkip(ButtonType button) {
    if (!_skippable) return;
    if (_promptTimeLeft > 0 && button == _promptButton) return _player.Pause();
    _promptButton = button;
    _promptTimeLeft = PromptVisibilityTime;
}

GamepadNavigationNode* EndingCinematicScreen::DefaultNavigationNode() {
    return &_choice1.Leaf();
}

} // namespace veyrun
