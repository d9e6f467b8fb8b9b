#pragma once

#include "core/battle/error_prompt_kind.h"
#include "core/battle/sides.h"
#include "core/data/ids.h"
#include "core/scripts/script.h"

#include <string>

namespace veyrun {

class BattleState;
class Player;

/// The definition behind every spell card, hero skill, delayed effect and scripted cast: where it may be aimed, what
/// lights up while aiming, what flies and hits, and the script that does the work.
struct SpellEffect {
    using Id = SpellEffectId;

    enum class TargetKind { Hex, Pawn, LastSpellCast };
    enum class RequirementKind { None, HeroMovable };

    TargetKind TargetType = TargetKind::Hex;
    /// Shown when the player lets go outside the targets.
    ErrorPromptKind OutOfSelectorError = ErrorPromptKind::None;
    /// Names of visual effects; empty for none.
    std::string Projectile;
    std::string TargetPawnFX;
    veyrun::Script Script;
    SelectorTable HighlightSelector;
    SelectorTable ReachHighlightSelector;
    SelectorTable TargetSelector;
    SelectorTable ReachTargetSelector;
    /// The reach selectors apply even to a player without the reach flag.
    bool HasReach = false;
    RequirementKind Requirements = RequirementKind::None;

    /// The hexes it may be aimed at. `reachFlag` is `SpellsHaveReach` for a spell, `SkillsHaveReach` for a skill.
    /// The state is not const because a `random` selector draws from its generator.
    HexList EvaluateTargets(BattleState& state, PlayerId playerId, PlayerFlags reachFlag) const;
    HexList EvaluateHighlight(BattleState& state, PlayerId playerId, PlayerFlags reachFlag) const;
    /// Evaluates the table around the player's hero; empty while the requirements are not met.
    HexList EvaluateSelector(const SelectorTable& selector, BattleState& state, PlayerId playerId) const;

    /// The requirement of `req` that the player fails, or `None` when all are met.
    static RequirementKind EvaluateRequirement(RequirementKind req, const Player& player);
};

} // namespace veyrun
