#pragma once

#include "fuzz_target.h"

#include <cstdint>
#include <filesystem>

namespace veyrun::fuzz {

struct CampaignOptions {
    /// It ends at whichever of the two comes first. The starting inputs count towards neither.
    uint64_t Mutations = UINT64_MAX;
    int Seconds = 600;
    uint32_t Seed = 1;
    /// Where the inputs that show a fault are written.
    std::filesystem::path Finds = "fuzz-finds";
};

/// Runs the target on its seeds and on the `kept` inputs, and then on mutations of them. The work is done in child
/// processes, so it goes on after a fault. In a build that traces coverage, an input that reaches new code is mutated
/// in its turn. Prints a line of figures; true when nothing was found.
bool RunCampaign(std::string_view name, const Target& target, const std::vector<std::string>& kept,
                 const CampaignOptions& options);

} // namespace veyrun::fuzz
