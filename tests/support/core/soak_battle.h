#pragma once

#include "core/battle/battle_descriptor.h"
#include "core/data/ids.h"

#include <cstdint>

/// How the battle soak sets up a level for a seed, so that other tools can play the same battles.
namespace veyrun {

/// The level with a run's opening inventory for a random hero and what a run might have added to it from that hero's
/// sets. Every other seed plays with random talents and handicaps.
BattleDescriptor DescribeSoakBattle(LevelId level, uint32_t seed);

} // namespace veyrun
