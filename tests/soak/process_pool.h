#pragma once

#include "support/base/stable_hash.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Plays soak jobs on all cores, each in a forked process. The displayed battle, the profile and the runs are
/// process-wide, so threads would not do; and a crash or a hang costs one job and can be named.
namespace veyrun {

template <class Result>
struct JobOutcome {
    /// Default-made for a job that failed.
    Result Value{};
    /// Why the job's process did not end well; empty when it did.
    std::string Failure;
};

/// The untyped core of `RunInProcesses`.
std::vector<JobOutcome<std::vector<std::byte>>> RunInProcesses(std::size_t jobs, unsigned hangSeconds,
                                                               std::size_t resultSize,
                                                               const std::function<void(std::size_t, void*)>& job);

/// Calls `job(index)` for every index below `jobs`. Its result must be plain data. No other thread may be running.
template <class Job, class Result = std::invoke_result_t<Job, std::size_t>>
requires std::is_trivially_copyable_v<Result> std::vector<JobOutcome<Result>>
RunInProcesses(std::size_t jobs, unsigned hangSeconds, Job job) {
    const auto store = [&](std::size_t index, void* slot) {
        const Result result = job(index);
        std::memcpy(slot, &result, sizeof(Result));
    };
    std::vector<JobOutcome<Result>> outcomes;
    for (const auto& [bytes, failure] : RunInProcesses(jobs, hangSeconds, sizeof(Result), store)) {
        JobOutcome<Result>& outcome = outcomes.emplace_back(Result{}, failure);
        if (failure.empty()) std::memcpy(&outcome.Value, bytes.data(), sizeof(Result));
    }
    return outcomes;
}

} // namespace veyrun
