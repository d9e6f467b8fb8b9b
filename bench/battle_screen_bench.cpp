#include "allocations.h"
#include "core/battle/battle_state.h"
#include "core/save/player_profile.h"
#include "support/game/battle_player.h"

#include <benchmark/benchmark.h>

namespace veyrun {
namespace {

/// Twelve pawns and the whole HUD, with the hero's details open.
void OpenCrowdedBattle(GameDriver& driver) {
    auto& settings = PlayerProfile::Current().Settings;
    settings.Bloom = settings.FXAA = false;
    BattlePlayer player(driver);
    player.Begin(DescribeBattle("lv_boss_stag"));
    player.Mulligan();
    player.Crowd(12);
    driver.Hover(player.Scene().HexToCanvas(player.State().HumanPlayer().Hero()->Coordinates));
    driver.Wait(10);
}

/// All that a frame costs before the driver: updates, layout, and the making of its triangles.
void BattleFrame(benchmark::State& bench) {
    GameDriver driver({.WindowSize = {1280, 720}, .PreparesFrames = true});
    OpenCrowdedBattle(driver);
    const std::size_t allocationsBefore = AllocationCount();
    const long drawsBefore = driver.Device.DrawCalls;
    for (auto _ : bench)
        driver.Step();
    const auto allocations = double(AllocationCount() - allocationsBefore);
    bench.counters["allocations"] = {allocations, benchmark::Counter::kAvgIterations};
    bench.counters["draws"] = {double(driver.Device.DrawCalls - drawsBefore), benchmark::Counter::kAvgIterations};
}
BENCHMARK(BattleFrame)->Unit(benchmark::kMillisecond);

/// The same frame down to the pixels, and reading them back.
void BattleFramePicture(benchmark::State& bench) {
    GameDriver driver({.WindowSize = {1280, 720}});
    OpenCrowdedBattle(driver);
    driver.Picture();
    for (auto _ : bench) {
        driver.Step();
        benchmark::DoNotOptimize(driver.Picture());
    }
}
BENCHMARK(BattleFramePicture)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
} // namespace veyrun
