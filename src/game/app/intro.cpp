/*
 * Plays the studio's logo and then a film as one coroutine that a press can cut short, then passes
 * control to the game. Update gathers presses into _skipped, while PlayIntros awaits ShowFor for
 * one step after another, and ShowFor clears and reads that same flag. A pending activity intent
 * counts as a press in each frame, so it hurries through the steps and also decides where the
 * intro leads.
 */
#include "engine/canvas/box.h"
#include "engine/canvas/image.h"
#include "engine/input/input.h"
#include "engine/render/staging/video_player.h"
#include "engine/text/label.h"
#include "game/app/game.h"
#include "game/menus/title/menu_background.h"
#include "game/presentation/sfx_manager.h"
#include "game/ui/theme.h"

namespace veyrun {
namespace {

using namespace engine;

// A press inside this opening tenth of a second skips both the logo and the film.
constexpr float SkipAllWithin = 0.1f;
constexpr float CrossFadeDuration = 0.4f;
constexpr float ScreenDuration = 0.9f;
constexpr float LongestVideo = 3;
constexpr float DriftPerSecond = 0.015f;
constexpr TextStyle LogoText{
    .Font = Font::Heading, .Size = 56, .Color = Color::Hex(0xf3ead7), .Horizontal = Align::Center, .Tracking = 0.12f};

/// The studio's logo, then a short film. A press skips the step that is showing, or all of them if it comes at once.
class Intro final : public Box {
public:
    Intro()
        : Box(Gradient::Radial(Color::Hex(0x15232a), Color::Hex(0x0c1418))),
          _player(Add<VideoPlayer>("Video", "scene:intro")) {
        PlaceAt(Fill());
    }

private:
    void Start() override { Run(PlayIntros()); }

    void Update() override {
        const Input& input = GetInput();
        _skipped |= input.Pointer.WasPressed(MouseButton::Left) || input.Gamepad.AnyPressed() ||
                    input.Keys.AnyPressed() || Game::Instance().GameIntentActivityStart;
    }

    Task PlayIntros() {
        _player.Prepare();
        co_await ShowFor(nullptr, SkipAllWithin);
        // The flag has to be read before the next ShowFor clears it. Because of that clearing, a
        // press during the logo ends the logo alone, and the film still follows.
        if (!_skipped) {
            Widget& logo = AddLogo();
            // 0.9 + 2 * 0.4 gives 1.7 seconds: full opacity from 0.4 to 1.3, with a fade on either
            // side.
            co_await ShowFor(&logo, ScreenDuration + 2 * CrossFadeDuration);
            Widget& film = AddFilm();
            _player.Play();
            SFXManager::PostEvent("Play_Mirel_Logo");
            co_await ShowFor(&film, std::min(LongestVideo, _player.Length()));
        }
        Game& game = Game::Instance();
        if (game.GameIntentActivityStart)
            game.PS5GameIntentActivityStarted();
        else
            game.ReturnToMainMenu();
    }

    Task ShowFor(Widget* picture, float seconds) {
        _skipped = false;
        for (float elapsed = 0; elapsed < seconds && !_skipped; elapsed += Time().RealDelta) {
            if (picture) {
                // The nearer end of the step sets the opacity, so one expression fades in and out:
                // 0.2 seconds after the start or before the end it is 0.5.
                picture->Opacity = glm::smoothstep(0.0f, CrossFadeDuration, std::min(elapsed, seconds - elapsed));
                picture->Scale = 1 + DriftPerSecond * elapsed;
            }
            co_await NextFrame();
        }
        // A skip arrives here without a fade-out. The caller's reference must not be used
        // afterwards.
        if (picture) picture->Destroy();
    }

    Widget& AddLogo() {
        Widget& logo = Add<Widget>("Logo", At(Anchor::Center), Column(32).Centered());
        logo.Add<Image>("Mark", Sized(200), "picture:app/studio");
        logo.Add<Label>("Studio", "MIREL STUDIOS", LogoText);
        return logo;
    }

    Widget& AddFilm() {
        auto& film = Add<Image>("Film", Fill());
        film.Fit = Fit::Cover;
        film.SetTexture(_player.Picture());
        film.Add<Box>("Shade", Between(Anchor::TopLeft, Anchor::Right),
                      Gradient(theme::Ink.WithAlpha(0.85f), theme::Ink.WithAlpha(0)));
        AddWordmark(film.Add("Title", At(Anchor::Top, {0, 56}).Width(760), Column(12)), 124);
        return film;
    }

    VideoPlayer& _player;
    bool _skipped = false;
};

} // namespace

void LoadIntro(Node& scene) {
    scene.Add<Intro>("Intro");
}

} // namespace veyrun
