#include "core/battle/battle_state.h"
#include "core/data/static_data.h"
#include "core/save/player_profile.h"
#include "frames.h"
#include "support/game/battle_player.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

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
    MeasureFrames(bench, driver);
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

/// Fifty battles in one sitting, five levels in turn, each drawn once. The heap is compared at the same point of the
/// turn.
void FiftyBattles(benchmark::State& bench) {
    constexpr const char* Levels[] = {"lv_meadow", "lv_boss_stag", "lv_goat_track", "lv_the_comb", "lv_shallows"};
    constexpr double MiB = 1024 * 1024;
    GameDriver driver({.WindowSize = {1280, 720}});
    BattlePlayer player(driver);
    int played = 0;
    for (auto _ : bench) {
        player.Begin(DescribeBattle(Levels[played % std::size(Levels)]));
        player.Mulligan();
        driver.Picture();
        player.PlayToEnd();
        player.Leave();
        driver.WaitForScene(SceneName::MainMenu);
        if (++played % 10 != 0) continue;
        const auto heap = mallinfo2();
        bench.counters[fmt::format("heap_mib_after_{}", played)] = double(heap.uordblks + heap.hblkhd) / MiB;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    bench.counters["peak_mib"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(FiftyBattles)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
} // namespace veyrun
