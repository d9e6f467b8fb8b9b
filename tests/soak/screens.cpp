#include "base/log.h"
#include "core/data/static_data.h"
#include "process_pool.h"
#include "soak.h"
#include "support/core/bot_run.h"
#include "support/game/run_player.h"

namespace veyrun {
namespace {

constexpr unsigned HangSeconds = 1500;

struct Result {
    bool Failed = false;
    bool Won = false;
};

Result Play(uint32_t seed, const SoakOptions& options) {
    SetStderrLogLevel(LogKind::Exception);
    Result result;
    const auto fail = [&](std::string_view fault) {
        if (!std::exchange(result.Failed, true)) fmt::print(stderr, "seed {}: {}\n", seed, fault);
    };
    const LogSubscription errors([&](LogKind kind, std::string_view message) {
        if (IsFailure(kind)) fail(message);
    });
    try {
        const bool touch = options.Input == "touch";
        GameDriver driver({.Input = touch                        ? InputDevice::Touch
                                    : options.Input == "gamepad" ? InputDevice::Gamepad
                                                                 : InputDevice::Mouse,
                           .WindowSize = {touch ? 2400 : 1920, 1080}});
        UnlockEverything();
        const StaticData& data = StaticData::Load();
        const HeroId hero(int(seed % data.Heroes.Data.size()));
        const auto& guides = data.Guides.VuzoAltGuides;
        const GuideId guide = data.Guides.GetGuideForHero(hero, guides[seed / 2 % guides.size()].LadyVersion);
        StartNormalRun(hero, guide, {.RelaxedMode = seed % 3 == 0}, uint32_t(StableHash(std::to_string(seed))) | 1);
        RunPlayer player(driver, seed);
        player.ShowsBattles = options.Only != "run";
        player.QuitsOnEveryScreen = seed % 4 < 2;
        player.Open();
        result.Won = player.PlayToEnd();
    } catch (const std::exception& error) {
        fail(error.what());
    }
    return result;
}

bool SoakScreens(const SoakOptions& options) {
    const auto outcomes = RunInProcesses(size_t(options.Seeds), HangSeconds, [&](size_t index) {
        return Play(options.FirstSeed + uint32_t(index), options);
    });
    int won = 0;
    int errors = 0;
    for (size_t index = 0; index < outcomes.size(); ++index) {
        const auto& [result, failure] = outcomes[index];
        if (!failure.empty()) fmt::print(stderr, "seed {}: {}\n", options.FirstSeed + index, failure);
        errors += result.Failed || !failure.empty();
        won += result.Won;
    }
    fmt::print("runs={} won={} errors={}\n", outcomes.size(), won, errors);
    return errors == 0;
}

const SoakCommand screensCommand("screens",
                                 "Plays whole runs through the screens; '--only run' leaves out the battles' screen",
                                 SoakScreens);

} // namespace
} // namespace veyrun
