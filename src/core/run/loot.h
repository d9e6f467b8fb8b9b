#pragma once

#include "base/ordered_set.h"
#include "base/random.h"
#include "core/run/inventory/difficulty_info.h"
#include "core/run/reward_set.h"

/// Drawing items from loot tables.
namespace veyrun {

/// Draws `numOptions` items through any nested tables, none twice from different tables, and only those in `allowed`
/// that the live profile has unlocked. What cannot be drawn becomes a lumi globe. Entries that `bonusTable` lists
/// too have its weights added.
RewardSet SampleLoot(LootId loot, int numOptions, int numChoices, const OrderedSet<ItemId>& allowed, Random& rng,
                     const DifficultyInfo& difficulty = {}, LootId bonusTable = {});

/// Independent draws of a table's own entries, unfiltered.
std::vector<LootId> SampleShallow(LootId table, int number, Random& rng);

} // namespace veyrun
