// Whole runs across heroes, guides and difficulties, saved and loaded at every node. `--only` names one mode.

#include "base/log.h"
#include "core/data/game_data_loader.h"
#include "core/data/static_data.h"
#include "core/run/rules/run_flow.h"
#include "core/save/player_profile.h"
#include "faults.h"
#include "support/core/bot_run.h"
#include "support/core/scoped_progress.h"

#include <bitset>
#include <map>

namespace veyrun {
namespace {

constexpr unsigned HangSeconds = 900;
constexpr int SavingsForEvents = 45;
// Sets the lowest `DifficultyModCount` bits: a count of 3 would give (1 << 3) - 1 = 7, binary 111.
// Masking a random number with it keeps only those bits.
constexpr int AllTalentsOrHandicaps = (1 << DifficultyModCount) - 1;

/// "newcomer" is the base difficulty on a profile that has unlocked nothing; "mixed" has random talents and handicaps,
/// and a bot that saves up for the dear choices of events.
constexpr std::array<std::string_view, 5> Modes = {"base", "relaxed", "handicaps", "mixed", "newcomer"};

struct Setup {
    uint32_t Seed = 0;
    HeroId Hero;
    GuideId Guide;
    std::string_view Mode;
};

/// One bit for each entry of `ContentToUse`.
using Usage = std::bitset<2048>;

// What one seed's run leaves behind for the tally. Only the first `BattleCount` entries of
// `Battles` are filled; the others keep their default values and must not be read as battles.
struct Result {
    bool Won = false;
    int Chapter = 0;
    uint64_t Hash = 0;
    int BattleCount = 0;
    std::array<BotRunReport::Battle, 128> Battles{};
    Usage Used;
};

/// Every card, skill, keyword, enhancement, achievement and event choice.
std::vector<std::string> ContentToUse() {
    // The order of the names gives each its bit in `Usage`, so `UsageOf` and `PrintUnused` must
    // both walk this same list. Content may grow to 2048 names; beyond that `std::bitset` throws
    // `std::out_of_range`.
    const StaticData& data = StaticData::Load();
    std::vector<std::string> names;
    const auto add = [&](const auto& table) {
        for (const auto& record : table.Data)
            names.push_back(record.StringId);
    };
    add(data.Units());
    add(data.SpellCards());
    add(data.Skills());
    add(data.Keywords);
    add(data.Enhancements());
    add(data.Achievements);
    for (int event = 0; event < data.Events.Count(); ++event)
        for (int choice = 0; choice < Count(EventId(event)->Choices); ++choice)
            names.push_back(ChoiceName(EventId(event), choice));
    return names;
}

// Takes the set by value because it adds the achievements to it. These come from the current
// profile, so `Play` calls this while its `ScopedProgress` is still alive.
Usage UsageOf(std::set<std::string> used) {
    for (const AchievementId achievement : PlayerProfile::Current().CompletedAchievements)
        used.insert(achievement->StringId);
    Usage usage;
    // Walks the content rather than the used names, so a used name that is not in `ContentToUse`
    // is dropped.
    for (size_t bit = 0; const std::string& name : ContentToUse())
        usage.set(bit++, used.contains(name));
    return usage;
}

void PrintUnused(const Usage& usage) {
    std::vector<std::string> unused;
    for (size_t bit = 0; const std::string& name : ContentToUse())
        if (!usage.test(bit++)) unused.push_back(name);
    fmt::print("never used or earned: {}\n", fmt::join(unused, " "));
}

// Depends on nothing but its arguments and the static data, so `SoakRuns` can work out a seed's
// setup again when it tallies. The hero changes with every seed, guide and mode once all heroes
// have had their turn. With 4 heroes, seed 9 gives hero 1 and round 2, hence the third guide (if
// there are that many) and the mode "handicaps".
Setup SetupOf(uint32_t seed, std::string_view onlyMode) {
    const StaticData& data = StaticData::Load();
    const auto& guides = data.Guides.VuzoAltGuides;
    const HeroId hero(int(seed % data.Heroes.Data.size()));
    const size_t round = seed / data.Heroes.Data.size();
    const GuideId guide = data.Guides.GetGuideForHero(hero, guides[round % guides.size()].LadyVersion);
    return {seed, hero, guide, onlyMode.empty() ? Modes[round % Modes.size()] : onlyMode};
}

// "base" and "newcomer" match no branch and keep the default difficulty. Only "mixed" draws from
// `random`, twice, which shifts the numbers that `Play` draws afterwards.
DifficultyInfo DifficultyOf(std::string_view mode, Random& random) {
    DifficultyInfo difficulty{.RelaxedMode = mode == "relaxed"};
    if (mode == "handicaps") difficulty.DifficultyMods = DifficultyMod(AllTalentsOrHandicaps);
    if (mode == "mixed") {
        difficulty.Talents = Talent(random.NextState() & AllTalentsOrHandicaps);
        difficulty.DifficultyMods = DifficultyMod(random.NextState() & AllTalentsOrHandicaps);
    }
    return difficulty;
}

// The order of the steps matters: the profile is unlocked before the run starts, and each draw
// from `random` depends on those before it, so moving one changes what a seed plays.
Result Play(const Setup& setup) {
    const ScopedProgress progress;
    // Hashing spreads neighbouring seeds far apart, the cast keeps the low 32 bits, and `| 1`
    // makes the state odd and so never zero.
    Random random(uint32_t(StableHash(std::to_string(setup.Seed))) | 1);
    if (setup.Mode != "newcomer") UnlockEverything();
    const DifficultyInfo difficulty = DifficultyOf(setup.Mode, random);
    StartNormalRun(setup.Hero, setup.Guide, difficulty, random.NextState());
    const BotRunReport report = PlayBotRun(random.NextState(), setup.Mode == "mixed" ? SavingsForEvents : 0);
    Result result;
    result.Won = report.Won;
    result.Chapter = report.Chapter;
    result.Hash = StableHash(report.FinalState);
    result.Used = UsageOf(report.Used);
    // A run with more than 128 battles keeps the first 128, so that the copy stays inside the
    // array; the later ones are missing from the tallies.
    result.BattleCount = std::min(Count(report.Battles), Count(result.Battles));
    std::copy_n(report.Battles.begin(), result.BattleCount, result.Battles.begin());
    return result;
}

/// Win rates under headings that sort into a readable table.
class WinRates {
public:
    // Every run counts under its mode and hero. Guides, levels and opening battles are tallied in
    // "base" alone, so that other difficulties do not blur their rates.
    void Add(const Setup& setup, const Result& result) {
        const std::string player = fmt::format("{} {}", setup.Mode, setup.Hero->StringId);
        Tally("run " + player, result.Won);
        // Uses the same heading as the run's row, by which `Print` finds it. Chapters from 3
        // upwards share the last of the four slots.
        if (!result.Won) ++_lostInChapter["run " + player][std::min(result.Chapter, 3)];
        if (setup.Mode == "base") Tally("guide " + setup.Guide->StringId, result.Won);
        for (const BotRunReport::Battle& battle : std::span(result.Battles).first(result.BattleCount)) {
            if (setup.Mode != "base") continue;
            Tally("level " + battle.Level->StringId, battle.Won, battle.Rounds);
            if (battle.Chapter == 0 && battle.Type == BattleType::Standard)
                Tally("opening battles " + player, battle.Won, battle.Rounds);
        }
    }

    void Print() const {
        for (const auto& [heading, row] : _rows) {
            // `Played` is at least 1, as rows come into being only in `Tally`, so the division
            // never meets zero. The percentage is rounded down: 2 of 3 prints as 66%.
            fmt::print("{:<44} won {:>4} of {:>4} ({:>3}%)", heading, row.Won, row.Played, 100 * row.Won / row.Played);
            // Runs and guides are tallied without rounds, so their rows leave this column out.
            if (row.Rounds > 0) fmt::print("  rounds {:.1f}", float(row.Rounds) / float(row.Played));
            if (_lostInChapter.contains(heading))
                fmt::print("  lost by chapter {}", fmt::join(_lostInChapter.at(heading), "/"));
            fmt::print("\n");
        }
    }

private:
    struct Row {
        int Played = 0;
        int Won = 0;
        int Rounds = 0;
    };

    void Tally(const std::string& heading, bool won, int rounds = 0) {
        // A new heading starts with a zeroed row.
        Row& row = _rows[heading];
        ++row.Played;
        row.Won += won;
        row.Rounds += rounds;
    }

    std::map<std::string, Row> _rows;
    std::map<std::string, std::array<int, 4>> _lostInChapter;
};

bool SoakRuns(const SoakOptions& options) {
    // An unknown mode has to stop here, since `DifficultyOf` would silently play it as the base
    // difficulty.
    if (!options.Only.empty() && !Contains(Modes, options.Only)) {
        LogError("The modes are: {}", fmt::join(Modes, ", "));
        return false;
    }
    GameDataLoader::InitNoMods();
    const auto setupOf = [&](uint32_t seed) { return SetupOf(seed, options.Only); };
    const auto play = [&](uint32_t seed, Result& result, const FaultWatch&) { result = Play(setupOf(seed)); };
    const auto [results, errors] = PlaySeeds<Result>(options, HangSeconds, play);

    WinRates rates;
    Usage usage;
    int won = 0;
    std::string hashes;
    // Results carry no seed, so this counter pairs them up again: the first belongs to
    // `FirstSeed`, the next to the seed after it.
    uint32_t seed = options.FirstSeed;
    for (const Result& result : results) {
        won += result.Won;
        usage |= result.Used;
        // The space keeps neighbours apart; without it the hashes 1 and 23 would read the same as
        // 12 and 3. The signature therefore changes when any run ends differently.
        hashes += fmt::format("{:x} ", result.Hash);
        rates.Add(setupOf(seed++), result);
    }
    rates.Print();
    PrintUnused(usage);
    fmt::print("runs={} won={} errors={} signature={:016x}\n", results.size(), won, errors, StableHash(hashes));
    // Lost runs are no failure; only errors are.
    return errors == 0;
}

const SoakCommand runsCommand("runs", "Plays whole runs, saving and loading at every node", SoakRuns);

} // namespace
} // namespace veyrun
