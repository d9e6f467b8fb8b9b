/*
 * Picks the hexes that a spell may be aimed at or that light up: both entry points choose between
 * a plain and a reach table, then share `EvaluateSelector`, which gives an empty list when the
 * requirement check fails.
 */
#include "core/scripts/spell_effect.h"

#include "core/battle/battle_state.h"
#include "core/battle/valid_fields.h"
#include "core/scripts/script_context.h"

namespace veyrun {

HexList SpellEffect::EvaluateTargets(BattleState& state, PlayerId playerId, PlayerFlags reachFlag) const {
    const bool reach = HasReach || state.GetPlayer(playerId).HasFlagAll(reachFlag);
    return EvaluateSelector(reach ? ReachTargetSelector : TargetSelector, state, playerId);
}

HexList SpellEffect::EvaluateHighlight(BattleState& state, PlayerId playerId, PlayerFlags reachFlag) const {
    const bool reach = HasReach || state.GetPlayer(playerId).HasFlagAll(reachFlag);
    return EvaluateSelector(reach ? ReachHighlightSelector : HighlightSelector, state, playerId);
}

HexList SpellEffect::EvaluateSelector(const SelectorTable& selector, BattleState& state, PlayerId playerId) const {
    const Player& player = state.GetPlayer(playerId);
    // Returning here leaves the table unevaluated, so a `random` selector draws nothing from the
    // generator.
    if (EvaluateRequirement(Requirements, player) != RequirementKind::None) return {};
    return selector.Evaluate(state.ValidFieldsFor().CreateScriptContext(player));
}

SpellEffect::RequirementKind SpellEffect::EvaluateRequirement(RequirementKind req, const Player& player) {
    // `HeroMovable` is 1 and `None` is 0, so `None` passes whatever the hero's state, while a
    // missing hero fails `HeroMovable`.
    const bool needsHeroMovable = (static_cast<int>(req) & static_cast<int>(RequirementKind::HeroMovable)) != 0;
    const Pawn* hero = player.Hero();
    return needsHeroMovable && !(hero && hero->PossibleToMoveAtAll()) ? RequirementKind::HeroMovable
                                                                      : RequirementKind::None;
}

} // namespace veyrun
