#pragma once

#include "core/data/ids.h"
#include "core/run/inventory/difficulty_info.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace veyrun {

/// What is needed to create the same run again.
struct RoguelikeRunLog {
    static constexpr int Version = 1;

    uint32_t Seed = 0;
    HeroId InitialHero;
    veyrun::GuideId GuideId;
    DifficultyInfo Difficulty;
    /// The kinds of what happened since. The format has room for them; the game records none.
    std::vector<int> Entries;

    /// A ".runlog" file is the bare record, without header or compression.
    [[nodiscard]] bool SaveToFile(const std::filesystem::path& path) const;
    /// Nothing when the file is missing, damaged, or names a hero or guide that does not exist.
    static std::optional<RoguelikeRunLog> LoadFromFile(const std::filesystem::path& path);
};

} // namespace veyrun
