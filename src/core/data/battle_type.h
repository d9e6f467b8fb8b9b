#pragma once

/// The kinds of battle, and the kinds of map node that lead to them.

#include "base/flags.h"

namespace veyrun {

enum class BattleType : int { Encounter = 0, Standard = 1, Elite = 2, Boss = 3, FinalBoss = 4 };

enum class MapNodeType : int {
    None = 0,
    BattleStandard = 1,
    BattleElite = 2,
    Boss = 4,
    Event = 8,
    Refuge = 16,
    Encounter = 32,
    GuideUnlock = 64,
    FinalBoss = 128,
    TutorialEnd = 256,
    VuzoUnlock = 512,
    PathfinderUnlock = 1024,
};
VEYRUN_FLAGS(MapNodeType)

} // namespace veyrun
