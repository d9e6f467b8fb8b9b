/*
 * Plays one whole run per seed through the game's screens and prints how many were won, though
 * only errors decide the command's answer. Hero, guide, relaxed mode and quitting all follow from
 * the seed, so a seed repeats the same setup. The driver comes first, then the unlocking, then the
 * run that the player opens and plays to its end.
 */
#include "core/data/static_data.h"
#include "devices.h"
#include "faults.h"
#include "support/core/bot_run.h"
#include "support/game/run_player.h"

namespace veyrun {
namespace {

constexpr unsigned HangSeconds = 1500;

/// Answers whether the run was won.
bool Play(uint32_t seed, const SoakOptions& options) {
    GameDriver driver(OptionsForInput(options.Input));
    UnlockEverything();
    const StaticData& data = StaticData::Load();
    const HeroId hero(int(seed % data.Heroes.Data.size()));
    const auto& guides = data.Guides.VuzoAltGuides;
    // Seed 5 takes guide 5 / 2 = 2, modulo the number of guides.
    const GuideId guide = data.Guides.GetGuideForHero(hero, guides[seed / 2 % guides.size()].LadyVersion);
    StartNormalRun(hero, guide, {.RelaxedMode = seed % 3 == 0}, uint32_t(StableHash(std::to_string(seed))) | 1);
    RunPlayer player(driver, seed);
    player.ShowsBattles = options.Only != "run";
    // Seeds 4 and 5 quit, 6 and 7 do not.
    player.QuitsOnEveryScreen = seed % 4 < 2;
    player.Open();
    return player.PlayToEnd();
}

bool SoakScreens(const SoakOptions& options) {
    const auto play = [&](uint32_t seed, bool& won, const FaultWatch&) { won = Play(seed, options); };
    const auto [wins, errors] = PlaySeeds<bool>(options, HangSeconds, play);
    fmt::print("runs={} won={} errors={}\n", wins.size(), std::count(wins.begin(), wins.end(), true), errors);
    return errors == 0;
}

const SoakCommand screensCommand("screens",
                                 "Plays whole runs through the screens; '--only run' leaves out the battles' screen",
                                 SoakScreens);

} // namespace
} // namespace veyrun
