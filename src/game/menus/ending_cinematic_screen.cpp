/*
 * Plays a won run's ending as a chain of callbacks: an opening film, a looping film that waits for
 * a choice, then an ordinary or a true ending, and last the run's summary. `Begin` starts the
 * chain, and a black layer in front covers the changes up to the closing film. The ordinary ending
 * moves on through `OnEnded` and the timers in `Update`, while the true ending is one coroutine
 * that awaits the film. `Skip` moves on by pausing the playing film, so the code relies on a
 * paused player no longer counting as playing.
 */
#include "game/menus/ending_cinematic_screen.h"

#include "base/log.h"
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

/// One hero's films, music and words.
struct Outro {
    std::string_view IntroClip, ChoiceClip, OutroClip;
    std::string_view PlayOutro1, PlayOutro2, PlayOutro2Hero, StopOutro2, PlayOutro3, StopOutro3;
    std::string_view DialogueFinalChoice1, DialogueFinalChoice2, DialogueFinalOutcome, DialogueFinalOutcomeLine2;
};

// Filled by position: three films, six sound events, four texts. All are string views, so two
// swapped entries would still compile. The two heroes share their sound events except
// `PlayOutro2Hero`.
constexpr Outro OutroLady{"scene:ending_intro_lady",
                          "scene:ending_choice_lady",
                          "scene:ending_outro_lady",
                          "Play_Outro_1",
                          "Play_Outro_2",
                          "Play_Outro_2_Lady",
                          "Stop_Outro_2",
                          "Play_Outro_3",
                          "Stop_Outro_3",
                          "UI_ending_lady_break",
                          "UI_ending_lady_sing",
                          "UI_ending_lady_outcome",
                          "UI_ending_lady_outcome_2"};
constexpr Outro OutroVuzo{"scene:ending_intro_vuzo",
                          "scene:ending_choice_vuzo",
                          "scene:ending_outro_vuzo",
                          "Play_Outro_1",
                          "Play_Outro_2",
                          "Play_Outro_2_Vuzo",
                          "Stop_Outro_2",
                          "Play_Outro_3",
                          "Stop_Outro_3",
                          "UI_ending_vuzo_break",
                          "UI_ending_vuzo_sing",
                          "UI_ending_vuzo_outcome",
                          "UI_ending_vuzo_outcome_2"};

// Gives a reference to one of the constants above, which live as long as the program, so a
// callback may hold it after the function that made it has returned.
const Outro& OutroOf(bool isVuzo) {
    return isVuzo ? OutroVuzo : OutroLady;
}

/// The true ending's film, music and lines (in seconds of the film: appears at, stays for, fades in and out over).
struct TrueEndingStruct {
    std::string_view Clip, MusicEvent;
    std::array<std::string_view, 4> Lines;
    std::array<std::array<float, 3>, 4> Timings;
    float BlackScreenTime;
};

// A stay is counted from the moment the line appears and includes its fade in. The first line
// starts at 1, is full at 2, starts to fade at 5.4 and is gone at 6.4, just before the second at
// 6.6. The lines share one place on the screen, so a longer stay has to move the later ones too.
constexpr TrueEndingStruct TrueEnding{"scene:ending_true",
                                      "Play_Outro_True",
                                      {"UI_ending_true_1", "UI_ending_true_2", "UI_ending_true_3", "UI_ending_true_4"},
                                      {{{1, 4.4f, 1}, {6.6f, 4.4f, 1}, {12.2f, 4.4f, 1}, {17.8f, 4.6f, 1}}},
                                      1.5f};

// Seconds. The fades run on the real clock, as the films do, so that a faster battle does not hurry them.
constexpr float InitialFade = 1;
constexpr float InitialUnfade = 1;
constexpr float ChoiceUnfadeTime = 1;
constexpr float PostChoiceFadeTime = 1;
constexpr float Line1FadeInTime = 1;
// Counted from the end of the fade in, so the line stands in full for these seconds before it
// starts to go.
constexpr float Line1FadeOutStartTime = 5;
constexpr float Line1FadeOutTime = 1;
constexpr float Line2FadeInTime = 1;
constexpr float Line2FadeOutStartTime = 5;
constexpr float OutroUnfadeTime = 1;
// Times the second line's fade out, after which the summary is made. The black layer's own fade in
// `Finish` takes `OutroUnfadeTime`.
constexpr float SummaryUnfadeTime = 1;
constexpr float PromptVisibilityTime = 2;

constexpr TextStyle LineStyle = theme::Heading.Sized(44).Colored(theme::Ivory).Centered().Outlined();

// A fade goes on writing the opacity until it is done. Code that sets the black layer by hand
// therefore calls `KillTweens` on it first, or the old fade would overwrite the value.
Tween Fade(Widget& widget, float opacity, float seconds) {
    return TweenTo(widget, widget.Opacity, opacity, seconds).InRealTime();
}

// The line is switched on from the start and hidden by its opacity alone, so showing it takes
// nothing but a fade.
Label& AddLine(Widget& screen, std::string name, glm::vec2 at) {
    auto& line = screen.Add<Label>(std::move(name), At(at).Pivoted(Anchor::Center).Width(1400), LineStyle);
    line.Opacity = 0;
    return line;
}

/// Runs `then` at once when the player is ready, else as soon as it is.
void WhenPrepared(VideoPlayer& player, std::function<void()> then) {
    if (player.IsPrepared()) return then();
    player.OnPrepared = [&player, then = std::move(then)] {
        player.OnPrepared = nullptr;
        then();
    };
    player.Prepare();
}

} // namespace

// Members are built in the order the header declares them, whatever the order here, and that is
// also the order in which the children are added. Moving a field in the header moves its widget
// among its siblings, and `_buttonsRoot` has to stay ahead of the two buttons added to it.
EndingCinematicScreen::EndingCinematicScreen()
    : _playerV1(Add<VideoPlayer>("Intro")), _playerV2(Add<VideoPlayer>("Choice")), _playerV3(Add<VideoPlayer>("Outro")),
      _backImage(Add<Box>("Back", Fill(), Gradient(Color(0, 0, 0)))), _image(Add<Image>("Film", Fill())),
      _badEndingLine1(AddLine(*this, "Outcome", {0.5f, 0.82f})),
      _badEndingLine2(AddLine(*this, "OutcomeLine2", {0.5f, 0.5f})),
      _trueEndingLines{&AddLine(*this, "TrueLine1", {0.5f, 0.82f}), &AddLine(*this, "TrueLine2", {0.5f, 0.82f}),
                       &AddLine(*this, "TrueLine3", {0.5f, 0.82f}), &AddLine(*this, "TrueLine4", {0.5f, 0.82f})},
      _buttonsRoot(Add("Choices", At(Anchor::Bottom, {0, -96}), Row(48))),
      _choice1(_buttonsRoot.Add<MirelButton>("Choice1", Sized(620, 96), Term{})),
      _choice2(_buttonsRoot.Add<MirelButton>("Choice2", Sized(620, 96), Term{}, theme::PrimaryButton)),
      _frontFadeToBlack(Add<Box>("Black", Fill(), Gradient(Color(0, 0, 0)))),
      _promptText(Add<Label>("SkipPrompt", At(Anchor::BottomRight, glm::vec2(-theme::Margin)), UiTerm("UI_skip_km"),
                             theme::Text.Outlined())) {
    Layer = theme::MenuLayer;
    _image.Fit = Fit::Cover;
    // Keeps the lines legible over a bright sky.
    _image.Add<Box>("Shade", Between({0, 0.62f}, Anchor::BottomRight),
                    Gradient(theme::Ink.WithAlpha(0), theme::Ink.WithAlpha(0.95f)));
    // The choice is asked over a film that ends where it began.
    _playerV2.Looping = true;
    _buttonsRoot.AddComponent<AutoNavigation>();
    _buttonsRoot.AddComponent<Entrance>();
    // The ids run 0 and 1 and come back as the argument of `OnChoice`, where 0 is the ordinary
    // ending and anything else the true one.
    for (int id = 0; MirelButton * button : {&_choice1, &_choice2})
        button->Init(id++, [this](int choice) { OnChoice(choice); }).WithSound(ButtonKind::EventChoice);
}

void EndingCinematicScreen::Begin(UISceneController& controller, bool isVuzo, bool trueEnding, bool isPathfinder) {
    // Begun once: begun again while it plays, a second sequence would run beside the first, and each would show the
    // summary and end the run.
    if (_isPlaying) return;
    const Outro& outro = OutroOf(isVuzo);
    _isVuzo = isVuzo;
    _trueEnding = trueEnding;
    _skipIdx = 0;
    _choice = -1;
    _isPlaying = true;
    _controller = &controller;
    SFXManager::PostEvent("Stop_Music_All");

    _buttonsRoot.SetActive(false);
    _choice2.SetInteractable(trueEnding);
    _choice2.SetActive(isPathfinder);
    _choice1.Caption().SetTerm(UiTerm(outro.DialogueFinalChoice1));
    // The earned choice's words are written once, in the language of the moment; the others follow the language.
    if (trueEnding)
        _choice2.Caption().SetText(LocalizationHelper::GetUIDescription(outro.DialogueFinalChoice2));
    else
        _choice2.Caption().SetTerm(UiTerm("UI_ending_locked"));
    _badEndingLine1.SetTerm(UiTerm(outro.DialogueFinalOutcome));
    _badEndingLine2.SetTerm(UiTerm(outro.DialogueFinalOutcomeLine2));
    for (size_t i = 0; i < _trueEndingLines.size(); ++i)
        _trueEndingLines[i]->SetTerm(UiTerm(TrueEnding.Lines[i]));

    // All three films are readied now, while the first fade runs, to shorten the waits between
    // them. The third is a guess from `trueEnding`, which `OnChoice` corrects if the player
    // decides otherwise.
    _playerV1.SetClip(std::string(outro.IntroClip));
    _playerV2.SetClip(std::string(outro.ChoiceClip));
    _playerV3.SetClip(std::string(trueEnding ? TrueEnding.Clip : outro.OutroClip));
    for (VideoPlayer* player : {&_playerV1, &_playerV2, &_playerV3})
        player->Prepare();
    Attach(_playerV1);

    _badEndingLine1.Opacity = _badEndingLine2.Opacity = 0;
    _stopSkipping = false;
    // Film and backdrop stay off until the black layer is opaque. Switched on here, they would cut
    // in at once instead of appearing from behind the fade.
    _image.SetActive(false);
    _backImage.SetActive(false);
    _frontFadeToBlack.Opacity = _promptText.Opacity = 0;
    Fade(_frontFadeToBlack, 1, InitialFade).Then([this, &outro] {
        _playerV1.Play();
        SFXManager::PostEvent(outro.PlayOutro1);
        _playerV1.OnEnded = [this] { OnFinishedV1(); };
        _image.SetActive(true);
        Fade(_frontFadeToBlack, 0, InitialUnfade);
        _backImage.SetActive(true);
    });
    // `_isPlaying` is already set, so an `OnEnable` that follows from this returns early and does
    // not begin a second time.
    SetActive(true);
}

void EndingCinematicScreen::Attach(VideoPlayer& player) {
    _image.SetTexture(player.Picture());
}

// Reached when the intro ends and also from `Skip`. A skip can come while the black is still
// lifting, so that fade is killed and the black set to full, which hides the change to the choice
// film.
void EndingCinematicScreen::OnFinishedV1() {
    _playerV1.OnEnded = nullptr;
    Attach(_playerV2);
    _playerV2.Prepare();
    KillTweens(_frontFadeToBlack);
    _frontFadeToBlack.Opacity = 1;
    WhenPrepared(_playerV2, [this] { OnStartV2(); });
}

void EndingCinematicScreen::OnStartV2() {
    const Outro& outro = OutroOf(_isVuzo);
    Fade(_frontFadeToBlack, 0, ChoiceUnfadeTime);
    _playerV2.Play();
    _buttonsRoot.SetActive(true);
    SFXManager::PostEvent(outro.PlayOutro2);
    SFXManager::PostEvent(outro.PlayOutro2Hero);
    // The first choice takes the focus because the second may be hidden or locked.
    _controller->TryMoveToNode(&_choice1.Leaf());
}

void EndingCinematicScreen::OnChoice(int idx) {
    // The buttons stay up while the black closes, so a second press within that second has to be
    // ignored, or both endings would be started.
    if (_choice != -1) return;
    _choice = idx;
    // A quick choice can come while the black is still lifting, and two fades must not pull at one
    // opacity.
    KillTweens(_frontFadeToBlack);
    Fade(_frontFadeToBlack, 1, PostChoiceFadeTime).Then([this, idx] {
        _playerV2.Stop();
        // The film was readied for the ending that was open. Taking the first choice when the true ending is open
        // plays the ordinary film: the true one would show the other ending under this one's words.
        if (const std::string_view chosen = idx != 0 ? TrueEnding.Clip : OutroOf(_isVuzo).OutroClip;
            _playerV3.Clip() != chosen)
            _playerV3.SetClip(std::string(chosen));
        Attach(_playerV3);
        _playerV3.Prepare();
        if (idx != 0) {
            Run(PlayTrueEnding());
        } else {
            // The first line comes in over the black without waiting for the film, which may start
            // beneath it at once or later.
            Fade(_badEndingLine1, 1, Line1FadeInTime).Then([this] {
                _line1Shown = true;
                _line1StartTime = Time().Now;
            });
            WhenPrepared(_playerV3, [this] { OnStartV3BadEnd(); });
        }
        _buttonsRoot.SetActive(false);
    });
}

// The choice music is stopped here and not in `OnChoice`, so it plays on through the black until
// the last film starts.
void EndingCinematicScreen::OnStartV3BadEnd() {
    const Outro& outro = OutroOf(_isVuzo);
    Fade(_frontFadeToBlack, 0, OutroUnfadeTime);
    _playerV3.Play();
    _playerV3.OnEnded = [this] { OnFinishedV3BadEnd(); };
    SFXManager::PostEvent(outro.StopOutro2);
    SFXManager::PostEvent(outro.PlayOutro3);
}

// Called at the film's end or by `Skip`. No film is left to skip from here on, so `_stopSkipping`
// shuts out the prompt while the second line stands on black. `Update` takes over once that line
// has faded in.
void EndingCinematicScreen::OnFinishedV3BadEnd() {
    _playerV3.OnEnded = nullptr;
    EndVideo();
    SFXManager::PostEvent(OutroOf(_isVuzo).StopOutro3);
    _stopSkipping = true;
    KillTweens(_frontFadeToBlack);
    _frontFadeToBlack.Opacity = 1;
    Fade(_badEndingLine2, 1, Line2FadeInTime).Then([this] {
        _line2Shown = true;
        _line2StartTime = Time().Now;
    });
}

Task EndingCinematicScreen::PlayTrueEnding() {
    co_await Until([this] { return _playerV3.IsPrepared(); });
    Fade(_frontFadeToBlack, 0, OutroUnfadeTime);
    _playerV3.Play();
    SFXManager::PostEvent(OutroOf(_isVuzo).StopOutro2);
    SFXManager::PostEvent(TrueEnding.MusicEvent);
    // Without this wait, a film that had not started yet would pass for one that had ended at the
    // wait below, and the summary would come at once.
    co_await Until([this] { return _playerV3.IsPlaying(); });
    // The lines keep to the film's own clock: a film that starts late takes them with it.
    const double playStart = Time().RealNow - _playerV3.CurrentTime();
    for (size_t i = 0; i < _trueEndingLines.size(); ++i) {
        const auto [appearAt, stayFor, fadeTime] = TrueEnding.Timings[i];
        // The four routines run side by side, each waiting for its own time. Their handles are
        // kept so that `Skip` can stop them.
        _lineRoutines[i] = Run(PlayLine({_trueEndingLines[i], appearAt, stayFor, fadeTime}, playStart));
    }
    // Ends both when the film runs out and when `Skip` pauses it, so both ways share the steps
    // below.
    co_await Until([this] { return !_playerV3.IsPlaying(); });
    co_await Delay(TrueEnding.BlackScreenTime, TimeBase::Real);
    _stopSkipping = true;
    EndVideo();
    Finish();
}

// `timing` is taken by value because the routine outlives the loop step that started it.
// `playStart` is the real time at which the film stood at zero: with the clock at 100 and the film
// at 0.2 it is 99.8, and a line due at 1 appears at 100.8.
Task EndingCinematicScreen::PlayLine(LineTiming timing, double playStart) {
    const auto since = [&] { return float(Time().RealNow - playStart); };
    co_await Until([&] { return since() >= timing.AppearAt; });
    co_await FadeLine(timing.Line, 0, 1, timing.FadeTime);
    // Measured from the appearance, not from the end of the fade in: a stay of 4.4 with a fade of
    // 1 leaves 3.4 seconds at full opacity.
    co_await Until([&] { return since() >= timing.AppearAt + timing.StayFor; });
    co_await FadeLine(timing.Line, 1, 0, timing.FadeTime);
}

// `seconds` is a divisor and has to be above zero. The last frame usually overshoots, but
// `smoothstep` clamps, so the line ends exactly at `to`. A quarter of the way from 0 to 1 the
// opacity is about 0.16.
Task EndingCinematicScreen::FadeLine(Widget* line, float from, float to, float seconds) {
    const double start = Time().RealNow;
    for (;;) {
        const float progress = float(Time().RealNow - start) / seconds;
        line->Opacity = std::lerp(from, to, glm::smoothstep(0.0f, 1.0f, progress));
        if (progress >= 1) break;
        co_await NextFrame();
    }
}

void EndingCinematicScreen::EndVideo() {
    _playerV3.Stop();
    _image.SetActive(false);
}

void EndingCinematicScreen::Finish() {
    Fade(_frontFadeToBlack, 0, OutroUnfadeTime);
    auto& summary = _controller->Add<RoguelikeRunSummaryScreen>("RunSummary");
    summary.Layer = Layer;
    summary.Show(*_controller, RunVictoryState::Victory, true);
    GameState::EndRun();
    _controller->PushScreen(summary);
    // From here `Update` tends only the prompt, and `Begin` would accept a new start.
    _isPlaying = false;
    _backImage.SetActive(false);
}

void EndingCinematicScreen::OnEnable() {
    if (!DEBUG_PlayOnEnable || _isPlaying) return;
    UISceneController* controller = Parent() ? Parent()->GetInParents<UISceneController>() : nullptr;
    if (!controller) return LogError("The ending has no screen controller to play under");
    Begin(*controller, false, true, true);
    // Off the stack it would be handed no input, and its choice could not be taken.
    controller->PushScreen(*this);
}

void EndingCinematicScreen::Update() {
    FadeTowards(_promptText.Opacity, _promptVisible);
    // The prompt keeps its own time until it is hidden, also once the ending is over and the summary stands above it.
    if (_promptVisible && (_currentVisibilityTime += Time().Delta) >= PromptVisibilityTime) HidePrompt();
    if (!_isPlaying) return;
    // The first press only brings up the prompt, and a second one while it is up skips.
    if (GetInput().Pointer.WasPressed(MouseButton::Left) && !_stopSkipping) {
        if (_promptVisible) {
            HidePrompt();
            Skip();
        } else {
            ShowPrompt();
        }
    }
    if (_skipIdx == 2) {
        // Its fade in may still be running.
        KillTweens(_badEndingLine1);
        _badEndingLine1.Opacity = 0;
    } else if (_line1Shown && Time().Now - _line1StartTime > Line1FadeOutStartTime) {
        // Cleared before the fade starts, so that the next frame does not start it again.
        _line1Shown = false;
        KillTweens(_badEndingLine1);
        Fade(_badEndingLine1, 0, Line1FadeOutTime);
    }
    if (_line2Shown && Time().Now - _line2StartTime > Line2FadeOutStartTime) {
        // Has to be cleared at once: left set, it would start a new fade on the next frame, and
        // `Finish` could make a second summary.
        _line2Shown = false;
        Fade(_badEndingLine2, 0, SummaryUnfadeTime).Then([this] { Finish(); });
    }
}

void EndingCinematicScreen::ShowPrompt() {
    // During the choice film a press belongs to the buttons, and there is nothing to skip then or
    // under the second line.
    if (_playerV2.IsPlaying() || _line2Shown) return;
    _currentVisibilityTime = 0;
    _promptVisible = true;
}

void EndingCinematicScreen::HidePrompt() {
    // Only the flag changes here; `Update` fades the text out over the following frames.
    _promptVisible = false;
}

// Goes by which film is playing, and does nothing when none is, as during the first fade or while
// a film is being readied.
void EndingCinematicScreen::Skip() {
    if (_playerV1.IsPlaying()) {
        _playerV1.Pause();
        OnFinishedV1();
        _skipIdx = 1;
    } else if (_playerV3.IsPlaying() && _choice != 0) {
        // The true ending: the film stops, its lines with it, and the ending goes on to its black screen and the
        // summary. The ordinary ending's last line would follow it otherwise, and it tells of the other ending.
        _playerV3.Pause();
        for (size_t i = 0; i < _trueEndingLines.size(); ++i) {
            // Pausing the film would not hold the lines back, since they count real time from its
            // start. A stopped routine leaves its line at the opacity it had reached, so that is
            // cleared as well.
            _lineRoutines[i].Stop();
            _trueEndingLines[i]->Opacity = 0;
        }
        KillTweens(_frontFadeToBlack);
        _frontFadeToBlack.Opacity = 1;
        _skipIdx = 2;
    } else if (_playerV3.IsPlaying()) {
        _playerV3.Pause();
        OnFinishedV3BadEnd();
        _skipIdx = 2;
    }
}

// The same button has to be pressed twice. If A brings up the prompt and B follows, B only becomes
// the awaited button and the prompt's time starts anew; a second B skips. While the choice film
// plays this returns early.
void EndingCinematicScreen::UpdateGamepadInput(GamepadInputActions& input) {
    if (!IsActive() || _stopSkipping || _playerV2.IsPlaying() || _line2Shown) return;
    const GamepadButton* button = input.GetAnyButtonPressed();
    if (!button) return;
    if (_promptVisible && button->Type == _promptButton) {
        HidePrompt();
        Skip();
    } else {
        _promptButton = button->Type;
        ShowPrompt();
    }
}

GamepadNavigationNode* EndingCinematicScreen::DefaultNavigationNode() {
    return &_choice1.Leaf();
}

} // namespace veyrun
