#pragma once

#include "base/log.h"
#include "process_pool.h"
#include "soak.h"

#include <exception>
#include <span>
#include <utility>

/// How a soak notices that a job went wrong, and says so.
namespace veyrun {

inline void PrintFault(std::string_view job, std::string_view fault) {
    fmt::print(stderr, "{}: {}\n", job, fault);
}

inline std::string SeedName(uint32_t seed) {
    return fmt::format("seed {}", seed);
}

/// Counts one job's faults, logged errors included. Only the first is printed: one fault in a script is met by the
/// search thousands of times.
class FaultWatch {
public:
    /// A logged error that begins with one of `tolerated` is no fault; in an entry, "{}" stands for any text between
    /// its beginning and its end.
    explicit FaultWatch(std::string job, std::span<const std::string_view> tolerated = {});

    void Add(std::string_view fault);
    int Count() const { return _count; }

private:
    std::string _job;
    int _count = 0;
    LogSubscription _subscription;
};

template <class Result>
struct SeedResults {
    /// In the order of the seeds; default-made where the process did not end well.
    std::vector<Result> Values;
    int FailedSeeds = 0;
};

/// Calls `play(seed, result, faults)` for each seed, in a process of its own. A seed fails by a fault, an exception, a
/// crash or a hang.
template <class Result, class Play>
SeedResults<Result> PlaySeeds(const SoakOptions& options, unsigned hangSeconds, Play play,
                              std::span<const std::string_view> tolerated = {}) {
    struct Played {
        Result Value{};
        bool Failed = false;
    };
    const auto playOne = [&](std::size_t index) {
        const uint32_t seed = options.FirstSeed + uint32_t(index);
        FaultWatch faults(SeedName(seed), tolerated);
        Played played;
        try {
            play(seed, played.Value, std::as_const(faults));
        } catch (const std::exception& error) {
            faults.Add(error.what());
        }
        played.Failed = faults.Count() > 0;
        return played;
    };

    SeedResults<Result> results;
    uint32_t seed = options.FirstSeed;
    for (const auto& [played, failure] : RunInProcesses(std::size_t(options.Seeds), hangSeconds, playOne)) {
        if (!failure.empty()) PrintFault(SeedName(seed), failure);
        results.FailedSeeds += played.Failed || !failure.empty();
        results.Values.push_back(played.Value);
        ++seed;
    }
    return results;
}

} // namespace veyrun
