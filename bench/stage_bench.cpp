/*
 * Measures the drawing of a crowded board without any interface, on a stage that both benchmarks
 * build the same way. One steps the driver frame by frame and reports draw calls per frame; the
 * other repaints the camera's picture and reads its pixels back. Both leave the building of the
 * stage out of the timing.
 */
#include <benchmark/benchmark.h>

#include "game/presentation/stage/board_camera.h"
#include "game/presentation/stage/pawn_figure.h"
#include "game/presentation/stage/stage.h"
#include "support/engine/driver.h"
#include "support/engine/test_graphics.h"

namespace veyrun {
namespace {

using namespace engine;

/// A full board with twelve pawns, half of them outlined, and no interface.
Stage& BuildCrowdedStage(Driver& driver) {
    constexpr const char* Cast[] = {"lady",    "vuzo",      "thornback",  "cairn_warden",
                                    "capling", "dusk_moth", "mire_adder", "lantern_wisp"};
    auto& stage = driver.Root().Add<Stage>("Stage", "world:grove");
    stage.Place = Fill();
    AddIsland(stage.World, *stage.Skin(), BitBoard::Valid);
    const auto hexes = BitBoard::Valid.ToCoordsList();
    // Every third hex gets a pawn, up to index 33, so the board needs at least 34 valid hexes. The
    // eight names repeat from the ninth pawn on, and odd pawns get an outline alpha of 1, even
    // ones 0.
    for (size_t i = 0; i < 12; ++i) {
        Node& pawn = stage.World.Add("Pawn");
        pawn.Transform.Position = HexPosition(hexes[i * 3]);
        pawn.Add<PawnBase>("Base", Color());
        pawn.Add<PawnFigure>("Figure", Cast[i % std::size(Cast)]).Body.Look.Outline.Color.A = float(i % 2);
    }
    stage.Camera.AddComponent<BoardCamera>().StartAnimation(BitBoard::Valid, {});
    driver.Wait(2);
    return stage;
}

void StageFrame(benchmark::State& state) {
    Driver driver({1280, 720}, true);
    BuildCrowdedStage(driver);
    const long before = driver.Device.DrawCalls;
    for (auto _ : state)
        driver.Step();
    state.counters["draws"] = double(driver.Device.DrawCalls - before) / double(state.iterations());
}
BENCHMARK(StageFrame)->Unit(benchmark::kMicrosecond);

/// The same picture painted for real; the argument switches bloom and FXAA on.
void StagePicture(benchmark::State& state) {
    Driver driver({1280, 720});
    Camera& camera = BuildCrowdedStage(driver).Camera;
    camera.Bloom = camera.Fxaa = state.range(0) != 0;
    RenderDevice& device = TestGraphics();
    // One reading ahead of the loop keeps the cost of the first painting out of the timing.
    device.ReadPixels(*camera.Picture());
    for (auto _ : state) {
        // Marks the picture as out of date, so that each reading has to paint it again.
        camera.Picture()->Invalidate();
        benchmark::DoNotOptimize(device.ReadPixels(*camera.Picture()));
    }
}
BENCHMARK(StagePicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
} // namespace veyrun
