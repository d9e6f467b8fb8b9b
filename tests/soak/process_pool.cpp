/*
 * Runs each job in a forked child and collects the results through memory shared with the parent.
 * The parent starts children until one runs per core, then waits for one to end before it starts
 * another.
 */
#include "process_pool.h"

#include <fmt/format.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <system_error>
#include <thread>

namespace veyrun {
namespace {

/// Never returns into the parent's code: an exception that escapes the job aborts the process.
[[noreturn]] void RunAsChild(const std::function<void()>& work, unsigned hangSeconds) noexcept {
    // SIGALRM ends the child when the time is up, and DescribeFailure reports that signal as
    // "hangs".
    alarm(hangSeconds);
    work();
    // _exit does not flush stdio, so what the job printed would be lost without this.
    std::fflush(nullptr);
    _exit(0);
}

std::string DescribeFailure(int status) {
    if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGALRM ? "hangs" : strsignal(WTERMSIG(status));
    return status == 0 ? "" : fmt::format("exited with {}", WEXITSTATUS(status));
}

} // namespace

std::vector<JobOutcome<std::vector<std::byte>>> RunInProcesses(std::size_t jobs, unsigned hangSeconds,
                                                               std::size_t resultSize,
                                                               const std::function<void(std::size_t, void*)>& job) {
    // mmap refuses a length of zero.
    if (jobs == 0) return {};
    void* shared = mmap(nullptr, jobs * resultSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) throw std::system_error(errno, std::generic_category(), "mmap");
    const auto slot = [&](std::size_t index) { return static_cast<std::byte*>(shared) + index * resultSize; };

    std::vector<JobOutcome<std::vector<std::byte>>> outcomes(jobs);
    std::map<pid_t, std::size_t> running;
    for (std::size_t next = 0; next < jobs || !running.empty();) {
        // hardware_concurrency may return 0, and then one child at a time still runs.
        if (next < jobs && running.size() < std::max(1u, std::thread::hardware_concurrency())) {
            // Otherwise the child would write out what is still buffered a second time.
            std::fflush(nullptr);
            const pid_t child = fork();
            if (child < 0) throw std::system_error(errno, std::generic_category(), "fork");
            // The child has its own copy of next, taken at the fork, so the parent's increment
            // does not affect it.
            if (child == 0) RunAsChild([&] { job(next, slot(next)); }, hangSeconds);
            running[child] = next++;
        } else if (int status = 0; const auto ended = running.extract(wait(&status))) {
            const std::size_t index = ended.mapped();
            // Stored by job index, not in the order of ending, and copied out before the mapping
            // is released.
            outcomes[index] = {{slot(index), slot(index + 1)}, DescribeFailure(status)};
        }
    }
    munmap(shared, jobs * resultSize);
    return outcomes;
}

} // namespace veyrun
