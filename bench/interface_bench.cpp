#include "engine/canvas/scroll_view.h"
#include "frames.h"
#include "support/game/ui_driver.h"

#include <benchmark/benchmark.h>

namespace veyrun {
namespace {

/// As crowded as a screen gets: forty tiles with three numbers each, beside a panel of text and buttons.
void BuildDeckScreen(UiDriver& driver) {
    BareController& screen = driver.AddController();
    auto& deck = AddPanel(screen, "Deck", At(Anchor::Left, {32, 0}).Sized(1300, 960))
                     .Add<ScrollView>("Cards", Grid(8, {150, 176}).Padded(8));
    for (int i = 0; i < 40; ++i) {
        auto& tile = deck.Content.Add<HexButton>("Card");
        tile.Show(i, i % 2 ? "icon:acorn" : "icon:oak-leaf", HexStatus::Available, {});
        for (const glm::vec2 anchor : {Anchor::Top, Anchor::BottomLeft, Anchor::BottomRight})
            tile.Face.Add<Box>("Badge", At(anchor).Sized(38, 44), theme::Badge(theme::Mana))
                .Add<Label>("Value", std::to_string(i), theme::Number);
    }
    Box& details = AddPanel(screen, "Details", At(Anchor::Right, {-32, 0}).Width(500));
    for (int i = 0; i < 5; ++i) {
        details.Add<Label>("Text", "Deal <b>2</b> damage to the enemy ahead and <link=push>Push</link> it.",
                           theme::Text);
        details.Add<MirelButton>("Button", UiTerm("UI_popup_yes")).WithPrompt(ButtonType::Special).Prompt().Show();
    }
    driver.Hover("Card");
    driver.Wait(1.0);
}

/// Updates, layout and, with the argument 1, the making of the triangles.
void InterfaceIdleFrame(benchmark::State& bench) {
    UiDriver driver({1280, 720}, bench.range(0) == 1);
    BuildDeckScreen(driver);
    MeasureFrames(bench, driver);
}
BENCHMARK(InterfaceIdleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// Down to the pixels, and reading them back.
void InterfacePicture(benchmark::State& bench) {
    UiDriver driver({1280, 720});
    BuildDeckScreen(driver);
    driver.Picture();
    for (auto _ : bench)
        benchmark::DoNotOptimize(driver.Picture());
}
BENCHMARK(InterfacePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace veyrun
