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
    if (FailedRequirement(player) != RequirementKind::None) return {};
    return selector.Evaluate(state.ValidFieldsFor().CreateScriptContext(player));
}

SpellEffect::RequirementKind SpellEffect::FailedRequirement(const Player& player) const {
    const Pawn* hero = player.Hero();
    const bool heroMovable = hero && hero->PossibleToMoveAtAll();
    return Requirements == RequirementKind::HeroMovable && !heroMovable ? RequirementKind::HeroMovable
                                                                        : RequirementKind::None;
}

} // namespace veyrun
