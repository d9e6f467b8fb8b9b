/*
 * Runs a fuzz target in forked worker processes, so that a crash, leak or hang ends a worker and
 * not the campaign. RunCampaign maps the shared Progress before the first fork; workers write
 * their counters and current input there, and the parent saves that input when one fails. The
 * starting inputs are tried first, then mutations of a growing corpus. The coverage hook at the
 * end marks the basic blocks reached, and an accepted mutation that reaches a new one joins the
 * corpus, also as a file for later workers.
 */
#include "campaign.h"

#include "base/files.h"
#include "mutator.h"
#include "support/base/scratch_folder.h"

#include <fmt/format.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>

namespace veyrun::fuzz {
namespace {

using Clock = std::chrono::steady_clock;

// The time allowed for one input, since Try sets the alarm anew for each.
constexpr unsigned HangSeconds = 60;
/// A worker is replaced this often, because leaks are looked for when a process ends.
constexpr auto WorkerLifetime = std::chrono::seconds(60);
// Checked before a new worker starts on mutations; the starting inputs are all tried regardless.
constexpr int MaxFinds = 100;

/// In memory that the workers share with the campaign, so that it outlives one that crashes.
struct Progress {
    // Raised before the trial, so the next worker goes on behind an input that crashed.
    size_t StartingInputsTried;
    uint64_t Mutations;
    uint64_t Accepted;
    size_t InputSize;
    std::array<char, 1 << 20> Input;
    uint64_t BlocksReached;
    /// By the low bits of a basic block's address.
    bool Reached[1 << 26];
};

// Null until RunCampaign sets it. The coverage hook can run earlier than that and then does
// nothing.
Progress* progress = nullptr;

class Campaign {
public:
    // The seeds come first in the list, so an index below their number marks a seed. Target and
    // options are kept by reference and must outlive the campaign.
    Campaign(std::string_view name, const Target& target, const std::vector<std::string>& kept,
             const CampaignOptions& options)
        : _name(name), _target(target), _options(options), _starting(target.Seeds) {
        _starting.insert(_starting.end(), kept.begin(), kept.end());
        // A worker that crashes leaves its scratch folders behind.
        setenv("TMPDIR", _scratch.Path.c_str(), 1);
    }

    bool Run() {
        while (progress->StartingInputsTried < _starting.size())
            RunWorker(&Campaign::TryStartingInputs);
        // The clock starts only now, so slow starting inputs take no time from the mutations.
        _deadline = Clock::now() + std::chrono::seconds(_options.Seconds);
        while (!IsOver() && _finds < MaxFinds)
            RunWorker(&Campaign::TryMutations);
        fmt::print("{}: starting={} mutations={} accepted={} blocks={} finds={}\n", _name, _starting.size(),
                   progress->Mutations, progress->Accepted, progress->BlocksReached, _finds);
        return _finds == 0;
    }

private:
    bool IsOver() const { return progress->Mutations >= _options.Mutations || Clock::now() >= _deadline; }

    void RunWorker(void (Campaign::*work)() const) {
        // Output still buffered at the fork would be printed by both processes.
        std::fflush(nullptr);
        const pid_t worker = fork();
        if (worker < 0) throw std::runtime_error("Cannot start a worker");
        if (worker == 0) Work(work);
        int status = 0;
        waitpid(worker, &status, 0);
        // An uncaught signal or a failing exit code makes the status non-zero. A leak shows only
        // as the worker exits, so the input saved for it is simply the last one tried.
        if (status == 0) return;

        const auto file = _options.Finds / fmt::format("{}-{}-{}.case", _name, _options.Seed, ++_finds);
        const bool written = WriteFile(file, {progress->Input.data(), progress->InputSize});
        fmt::print(stderr, "FOUND: the input {} {}\n", written ? "is in" : "could not be written to", file.string());
    }

    /// Nothing catches an exception: it ends the process where it is thrown, so a sanitizer shows that stack, as it
    /// does a hang's.
    [[noreturn]] void Work(void (Campaign::*work)() const) const {
        std::signal(SIGALRM, [](int) {
            std::fputs("The input hangs\n", stderr);
            std::abort();
        });
        (this->*work)();
        // Exit runs the handlers that look for leaks, but destroys no locals. The parent's scratch
        // folder is thus not cleaned up by the worker's copy of the campaign.
        std::exit(EXIT_SUCCESS);
    }

    bool Try(std::string_view input) const {
        // Stored before the run, because afterwards the process may be gone. The copy stops at the
        // array's size.
        progress->InputSize = input.copy(progress->Input.data(), progress->Input.size());
        alarm(HangSeconds);
        return _target.Run(input);
    }

    void TryStartingInputs() const {
        while (progress->StartingInputsTried < _starting.size()) {
            const size_t index = progress->StartingInputsTried++;
            // A refused seed ends the worker and counts as a find; a kept input may be refused.
            if (!Try(_starting[index]) && index < _target.Seeds.size()) throw std::logic_error("A seed is refused");
        }
    }

    void TryMutations() const {
        std::vector<std::string> corpus = _starting;
        // Brings in what earlier workers found, as their memory is gone.
        for (const auto& file : ListFiles(_scratch.Path, ".corpus"))
            corpus.push_back(ReadFile(file).value());
        // The count of mutations keeps a new worker from repeating its predecessor's sequence.
        // With seed 2 after 500 mutations it starts from 2 * 65537 + 500 = 131574.
        Mutator mutator(_target, _options.Seed * 0x10001u + uint32_t(progress->Mutations));
        for (const auto retirement = Clock::now() + WorkerLifetime; !IsOver() && Clock::now() < retirement;) {
            std::string input = mutator.Next(corpus);
            const uint64_t reachedBefore = progress->BlocksReached;
            // Counted before the trial, so a crash still moves the next worker's random sequence
            // on.
            ++progress->Mutations;
            // What comes of a refused input is refused too, nearly always.
            if (!Try(input)) continue;
            ++progress->Accepted;
            if (progress->BlocksReached == reachedBefore) continue;
            // The count only rises, so file names do not clash between workers.
            if (WriteFile(_scratch.Path / fmt::format("{}.corpus", progress->Mutations), input))
                corpus.push_back(std::move(input));
        }
    }

    std::string_view _name;
    const Target& _target;
    const CampaignOptions& _options;
    const ScratchFolder _scratch;
    std::vector<std::string> _starting;
    Clock::time_point _deadline;
    int _finds = 0;
};

} // namespace

bool RunCampaign(std::string_view name, const Target& target, const std::vector<std::string>& kept,
                 const CampaignOptions& options) {
    // Anonymous memory starts out as zeros, which are the right starting values for the counters
    // and flags.
    void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) throw std::bad_alloc();
    progress = static_cast<Progress*>(shared);
    return Campaign(name, target, kept, options).Run();
}

} // namespace veyrun::fuzz

/// Called at every basic block of a build with -fsanitize-coverage=trace-pc, so it must call nothing itself.
extern "C" [[gnu::no_sanitize_coverage, gnu::no_sanitize("address", "undefined")]] void __sanitizer_cov_trace_pc() {
    using veyrun::fuzz::progress;
    if (!progress) return;
    // The return address stands for the calling block. Blocks whose addresses differ by a multiple
    // of 1 << 26 share a flag.
    bool& reached = progress->Reached[uintptr_t(__builtin_return_address(0)) % sizeof(progress->Reached)];
    if (reached) return;
    reached = true;
    ++progress->BlocksReached;
}

extern "C" [[gnu::no_sanitize_coverage]] const char* __asan_default_options() {
    // With handle_abort the abort after a hang also prints a stack.
    return "handle_abort=1:max_allocation_size_mb=512:malloc_context_size=6:quarantine_size_mb=64";
}

extern "C" [[gnu::no_sanitize_coverage]] const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}
