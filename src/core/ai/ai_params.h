#pragma once

#include "core/data/ids.h"

#include <array>
#include <cstdint>
#include <optional>

// What designers set to steer the computer sides.

namespace veyrun {

/// Something that a level wants its enemy to care about.
struct AIGoal {
    enum class Kind : std::int32_t { KillUnit, ShapeFields };

    Kind Type = Kind::KillUnit;
    PawnCardId Unit{};
    float Weight = 0;
};

/// The weights of the board evaluation. Three layers order the concerns; the gradients weigh terms within a layer.
struct AIWeights {
    /// For the side being scored, then for its opponent.
    using PerSide = std::array<float, 2>;

    float CombatValueLayer = 10;
    float PositioningLayer = 1;
    float MicroDecisionLayer = 0.1F;
    float LandshapedFieldScore = 0.1F;
    PerSide PawnBaseValue{0, 1};
    /// Divides attack times health in a pawn's strength.
    float OneHitKillTreshold = 4;
    float CardCostToCombatValueMultiplier = 0;
    float DistanceGradient = 0.1F;
    PerSide OpportunityGradient{1, 0};
    PerSide KillThreatGradient{5, 0};
    PerSide BackstabOpportunityGradient{5, 0};
    PerSide RotationGradient{0.001F, 0.01F};
};

/// The enemy side's parameters.
struct SerializedAIParams {
    static constexpr int BackstabBonus = 5;

    float BaseKillEnemyGoal = 100;
    float BaseKillHeroGoal = 900;
    AIWeights Params;
};

/// The neutral side's parameters: its pawns flee from the enemy and scatter.
struct NeutralAiRunAway {
    /// Only the first `RotationGradient` is read.
    AIWeights Params;
    float ClosestEnemyDistanceScore = 100;
    float EnemyDistanceScore = 10;
    float SpreadDistanceScore = 1;
};

struct AIConfig {
    SerializedAIParams Enemy;
    /// Without these, neutral pawns stay where they are.
    std::optional<NeutralAiRunAway> Neutral;
};

} // namespace veyrun
