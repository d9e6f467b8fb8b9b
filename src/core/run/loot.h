#pragma once

#include "base/ordered_set.h"
#include "base/random.h"
#include "core/run/inventory/difficulty_info.h"
#include "core/run/reward_set.h"

#include <span>
#include <string>
#include <string_view>

/// Drawing items from loot tables.
namespace veyrun {

#ifdef TRACK_LOOT_SAMPLES
inline constexpr bool TrackLootSamples = true;
#else
inline constexpr bool TrackLootSamples = false;
#endif

/// The record of one sampling: what it drew, line by line, and the first fault it met, printed with the name of what
/// sampled. Only a build made with `Symbol` defined records anything; in any other the record stays empty and
/// sampling never calls into it.
template <bool Recording>
class BasicSampleVerifier {
public:
    static constexpr std::string_view Symbol = "TRACK_LOOT_SAMPLES";

    static BasicSampleVerifier Create(std::string_view context);

    /// Ignored once a fault is recorded.
    void Log(std::string_view message);
    /// Only the first fault is kept.
    void LogError(std::string_view error);
    /// Logs the fault, the context and the lines recorded before it; nothing when there is no fault.
    void PrintErrors() const;
    /// Records a fault when no weight is above zero.
    void CheckWeightsAreNonZero(std::span<const float> weights);

private:
    std::string _sb, _context, _error;
};

using SampleVerifier = BasicSampleVerifier<TrackLootSamples>;

/// Draws `numOptions` items through any nested tables, none twice from different tables, and only those in `allowed`
/// that the live profile has unlocked. What cannot be drawn becomes a lumi globe. Entries that `bonusTable` lists
/// too have its weights added. `log` is given what was drawn and printed at the end.
template <bool Recording>
RewardSet SampleLoot(LootId loot, int numOptions, int numChoices, const OrderedSet<ItemId>& allowed, Random& rng,
                     BasicSampleVerifier<Recording>& log, const DifficultyInfo& difficulty = {},
                     LootId bonusTable = {});

/// Independent draws of a table's own entries, unfiltered.
std::vector<LootId> SampleShallow(LootId table, int number, Random& rng);

} // namespace veyrun
