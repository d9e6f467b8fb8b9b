/*
 * Builds one lesson screen from its template and types its words. The constructor hands the
 * continue callback to the text window's button and makes the arrows or films, hidden until a step
 * shows them. Typing runs as a task of the screen, and the skip token shared by its waits and
 * lines lets one press hurry whatever is left.
 */
#include "game/tutorial/battle/tutorial_screen.h"

#include "engine/render/staging/video_player.h"

namespace veyrun {
namespace {

constexpr int PauseBeforeLine = 500;

class TutorialVideoPlayer : public Box {
public:
    explicit TutorialVideoPlayer(std::string_view clip) : Box(theme::Panel, Stack(8)) {
        auto& player = Add<VideoPlayer>("Player", std::string(clip), glm::ivec2(880, 560));
        player.Looping = true;
        player.Play();
        auto& display = Add<Image>("Display", Sized(880, 560));
        display.SetTexture(player.Picture());
        display.Mask = BoxShape::CutCorners;
        display.MaskCorner = 12;
        AddComponent<Entrance>();
    }
};

/// Between the objectives and the menu buttons, or between the objectives and the hero's portrait.
Placement WindowPlace(bool atSide) {
    return atSide ? At(Anchor::Left, {76, 20}).Width(430) : At(Anchor::Top, {138, 22}).Width(1140);
}

Task TypeLine(Typewriter* line, SkipToken token) {
    line->Type(std::string(line->Text()));
    while (!line->AllLettersShown() && !token.IsCancelled())
        co_await NextFrame();
    // Reached by a finished line as well as after a press, when it is what shows the remaining
    // letters.
    line->Skip();
}

} // namespace

Task SkippableDelay(int milliseconds, SkipToken token) {
    Delay delay(float(milliseconds) / 1000);
    // A token cancelled beforehand skips the loop, so 500 ms become no wait at all instead of 0.5
    // s.
    while (!delay.IsOver() && !token.IsCancelled())
        co_await NextFrame();
}

TutorialScreen::TutorialScreen(const TutorialScreenTemplate& look, std::function<void()> onContinue)
    : Template(look), TextWindow(Add<TutorialTextWindow>("Window", WindowPlace(look.AtSide),
                                                         TutorialSpeaker::Pathfinder, look.Line1, look.Line2)) {
    TextWindow.ConfirmButton.Init(std::move(onContinue));
    // The template's array has two entries, so indices 0 and 1 exist on each screen; an entry left
    // at its defaults gives an arrow that stays hidden unless a step shows it.
    for (const auto& object : look.AuxiliaryObjects) {
        if (object.Clip.empty())
            _auxiliaryObjects.push_back(&Add<TutorialArrow>("Arrow", object.Side));
        else
            _auxiliaryObjects.push_back(&Add<TutorialVideoPlayer>("Film", At(Anchor::Center, {0, 20}), object.Clip));
        _auxiliaryObjects.back()->SetActive(false);
    }
}

TaskHandle TutorialScreen::ShowText(SkipToken token, BetweenLines betweenTexts) {
    return Run(Reveal(std::move(token), std::move(betweenTexts)));
}

Task TutorialScreen::Reveal(SkipToken token, BetweenLines betweenTexts) {
    Task pause = SkippableDelay(PauseBeforeLine, token);
    Task first = TypeLine(&TextWindow.UpperLine, token);
    co_await pause;
    co_await first;
    // With no lower line `betweenTexts` is not called, so a step must not rely on it for work that
    // has to happen.
    if (!TextWindow.LowerLine.IsActive()) co_return;
    Task between = betweenTexts ? betweenTexts() : SkippableDelay(PauseBeforeLine, token);
    Task second = TypeLine(&TextWindow.LowerLine, token);
    co_await between;
    co_await second;
}

} // namespace veyrun
