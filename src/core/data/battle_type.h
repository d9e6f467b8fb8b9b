#pragma once

/// The kinds of battle, and the kinds of map node that lead to them.

#include "base/flags.h"

#include <stdexcept>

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

constexpr bool IsBattle(MapNodeType type) {
    using enum MapNodeType;
    constexpr MapNodeType Battles =
        BattleStandard | BattleElite | Boss | Encounter | GuideUnlock | FinalBoss | VuzoUnlock | PathfinderUnlock;
    return !HasAny(type, ~Battles);
}

/// The type of a battle fought at such a node, be it one that an event starts.
constexpr BattleType AsBattleType(MapNodeType type) {
    switch (type) {
    case MapNodeType::BattleElite: return BattleType::Elite;
    case MapNodeType::Boss: return BattleType::Boss;
    case MapNodeType::FinalBoss: return BattleType::FinalBoss;
    case MapNodeType::Encounter:
    case MapNodeType::Refuge: return BattleType::Encounter;
    case MapNodeType::BattleStandard:
    case MapNodeType::Event:
    case MapNodeType::GuideUnlock:
    case MapNodeType::VuzoUnlock:
    case MapNodeType::PathfinderUnlock: return BattleType::Standard;
    default: throw std::out_of_range("type");
    }
}

} // namespace veyrun
