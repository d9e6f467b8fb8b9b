#pragma once

#include "core/battle/board/board_manager.h"
#include "core/battle/board/hex_list.h"
#include "core/data/ids.h"
#include "core/data/unit_reference.h"

#include <limits>
#include <vector>

namespace veyrun {

struct DifficultyInfo;
struct LevelData;

/// The `FogSpawn` of a schedule whose fog never comes.
inline constexpr int NoSpawnerFog = std::numeric_limits<int>::max();

/// A battle's spawner schedule, with its units resolved for the level and the difficulty.
struct SpawnerSequencesInstance {
    /// From this round on, its entry and the next one alternate for ever.
    static constexpr int RepeatStart = 12;

    struct Element {
        PawnCardId Pawn{};
        int Count = 0;
        int Level = 0;
        int TurnsToFog = NoSpawnerFog;

        bool IsFog() const { return TurnsToFog <= 0; }
    };
    struct Sequence {
        std::vector<Element> SpawnerEvents;
    };

    int FogSpawn = NoSpawnerFog;
    std::vector<Sequence> Spawners;

    /// A spawner or round that the schedule does not cover spawns nothing.
    Element Get(SpawnerHandle spawner, int round) const;
    /// The units listed from `startRound` on. Neither the repetition nor the fog is taken into account.
    int GetSpawnsLeft(int startRound) const;
};

/// What each spawner of a level brings in, round by round.
struct SpawnerSequences {
    using Id = SpawnerSequencesId;

    struct Element {
        UnitReference Pawn;
        int Count = 0;
    };
    struct Sequence {
        /// Indexed by round.
        std::vector<Element> SpawnerEvents;
    };

    /// The first round in which nothing spawns and the fog comes instead.
    int FogSpawn = NoSpawnerFog;
    std::vector<Sequence> Spawners;

    SpawnerSequencesInstance ToInstance(const LevelData& level, const DifficultyInfo& difficulty) const;
};

namespace Spawner {

/// Free hexes around a spawner, nearer rings first, each ring shuffled. Rings are taken whole until there are
/// `minCount` hexes. The order depends on the seed and the round alone, so the screen can show it a turn ahead.
HexList FindSpawnFields(const BattleState& state, HexCoords spawnerCoords, int minCount, BitBoard reserved);

} // namespace Spawner

} // namespace veyrun
