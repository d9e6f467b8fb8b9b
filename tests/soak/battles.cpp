// Every level of the database, the bot against the AI.

#include "base/log.h"
#include "core/battle/battle_state.h"
#include "core/commands/setup/battle_context.h"
#include "core/data/game_data_loader.h"
#include "core/data/static_data.h"
#include "core/run/run_init.h"
#include "core/util/arrays.h"
#include "faults.h"
#include "support/core/battle_audit.h"
#include "support/core/bot_battle.h"
#include "support/core/scoped_progress.h"
#include "support/core/soak_battle.h"

#include <algorithm>
#include <numeric>

namespace veyrun {
namespace {

constexpr int MaxRounds = 40;
constexpr unsigned HangSeconds = 300;

struct Battle {
    LevelId Level;
    uint32_t Seed = 0;

    std::string Name() const { return fmt::format("{} seed {}", Level->StringId, Seed); }
};

// Plain values and a fixed array, with no pointers, because Play makes it in a process of its own
// and it has to be handed back from there.
struct Result {
    int Errors = 0;
    bool Finished = false;
    bool Won = false;
    uint64_t StateHash = 0;
    int EnemyTurns = 0;
    std::array<float, MaxRounds + 1> EnemyTurnMilliseconds{};
};

Result Play(const Battle& battle) {
    // The watch comes first, so that errors logged while the context is made are counted too.
    FaultWatch faults(battle.Name());
    const auto context = BattleContext::CreateDebugContext(DescribeSoakBattle(battle.Level, battle.Seed));
    if (!context) return {.Errors = faults.Count()};

    const BotBattleReport report = PlayBotBattle(context, MaxRounds);
    for (const auto& fault : report.Faults)
        faults.Add(fault);
    Result result;
    result.Finished = report.State->GameFinished;
    result.Won = report.State->GameWonByPlayer1;
    result.StateHash = StableHash(DescribeState(*report.State));
    // The array has MaxRounds + 1 = 41 places, so a report of 45 turns would keep its first 41 and
    // copy nothing past the end.
    result.EnemyTurns = std::min(Count(report.EnemyTurnMilliseconds), Count(result.EnemyTurnMilliseconds));
    std::copy_n(report.EnemyTurnMilliseconds.begin(), result.EnemyTurns, result.EnemyTurnMilliseconds.begin());
    result.Errors = faults.Count();
    return result;
}

// The results stand in the order of the battles, one for each, which Summarize needs to pair them
// by index.
std::vector<Result> PlayAll(const std::vector<Battle>& battles) {
    std::vector<Result> results;
    for (auto [result, failure] :
         RunInProcesses(battles.size(), HangSeconds, [&](std::size_t index) { return Play(battles[index]); })) {
        if (!failure.empty()) {
            // Nothing is pushed yet for this battle, so the size of results is its index.
            PrintFault(battles[results.size()].Name(), failure);
            // A process that ended badly may leave no errors in its result; this makes Summarize
            // count the battle as failed.
            ++result.Errors;
        }
        results.push_back(result);
    }
    return results;
}

/// One line for each level, then the totals. Answers whether every battle was sound.
bool Summarize(const std::vector<Battle>& battles, const std::vector<Result>& results, int seeds) {
    std::vector<float> turns;
    std::string stateHashes;
    // Battles lie level by level, `seeds` to each: with 3 seeds the levels start at 0, 3 and 6.
    for (std::size_t first = 0; first < battles.size(); first += seeds) {
        const std::span level(results.begin() + first, seeds);
        const std::size_t firstTurn = turns.size();
        for (const Result& result : level) {
            Append(turns, std::span(result.EnemyTurnMilliseconds).first(result.EnemyTurns));
            stateHashes += fmt::format("{:x} ", result.StateHash);
        }
        fmt::print("{:<32} won={} undecided={} turns={} turn_max_ms={:.1f}\n", battles[first].Level->StringId,
                   std::ranges::count(level, true, &Result::Won), std::ranges::count(level, false, &Result::Finished),
                   turns.size() - firstTurn,
                   std::accumulate(turns.begin() + firstTurn, turns.end(), 0.0f, std::ranges::max));
    }

    // Sorting waits until the loop is done, since firstTurn relies on turns staying in the order
    // they were added.
    std::ranges::sort(turns);
    // Rounds the index down: of 200 sorted turns, 99 gives 199 * 99 / 100 = 197, and 100 gives the
    // last, 199.
    const auto percentile = [&](std::size_t percent) {
        return turns.empty() ? 0 : turns[(turns.size() - 1) * percent / 100];
    };
    const auto errors = std::ranges::count_if(results, [](const Result& result) { return result.Errors > 0; });
    fmt::print("battles={} errors={} turn_p99_ms={:.1f} turn_max_ms={:.1f} signature={:016x}\n", battles.size(), errors,
               percentile(99), percentile(100), StableHash(stateHashes));
    return errors == 0;
}

bool SoakBattles(const SoakOptions& options) {
    const StaticData& data = GameDataLoader::InitNoMods();
    const ScopedProgress progress;
    std::vector<Battle> battles;
    // The seeds are the inner loop because Summarize cuts the list into runs of options.Seeds.
    for (int level = 0; level < data.Levels.Count(); ++level)
        for (int seed = 0; seed < options.Seeds; ++seed)
            battles.push_back({LevelId(level), options.FirstSeed + seed});
    // An empty list of levels fails the run instead of passing with nothing played.
    return !battles.empty() && Summarize(battles, PlayAll(battles), options.Seeds);
}

const SoakCommand battlesCommand("battles", "Plays every level, the bot against the AI", SoakBattles);

} // namespace
} // namespace veyrun
