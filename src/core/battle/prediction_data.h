#pragma once

#include "core/battle/board/bit_board.h"
#include "core/battle/pawns/modifiers.h"
#include "core/battle/pawns/pawn_handle.h"
#include "core/data/ids.h"

#include <vector>

namespace veyrun {

/// What one previewed action did. Commands fill it on a prediction copy, and the battle screen draws it.
struct PredictionData {
    struct HealthChange {
        PawnHandle Pawn;
        int Amount = 0;
    };
    struct Push {
        PawnHandle Pawn;
        HexCoords From;
        /// For a collision, the hex that was blocked.
        HexCoords To;
    };
    struct ModifierChange {
        PawnHandle Pawn;
        Modifier::Kind Kind = Modifier::Kind::Unknown;
        int Amount = 0;
    };

    std::vector<HealthChange> HealedPawns;
    std::vector<HealthChange> DamagedPawns;
    std::vector<Push> Pushes;
    std::vector<Push> Collisions;
    std::vector<ModifierChange> ModsAdded;
    std::vector<ModifierChange> ModsRemoved;
    std::vector<EnviroRuleId> TriggeredEnviroRules;
    std::vector<EnhancementId> TriggeredEnhancements;
    std::vector<PawnHandle> DeathsToDamage;
    std::vector<PawnHandle> DeathsToFatigue;
    BitBoard EmbersCreated;
};

} // namespace veyrun
