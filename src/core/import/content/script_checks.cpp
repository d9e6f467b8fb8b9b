/*
 * Judges scripts by following the indices that actions hold into the script's value definitions,
 * where one selector may build on others. MayPlaceOffBoard looks at a single action, guarded or
 * not. The two checks for endless repetition look only at the first block, since an action behind
 * a condition need not run each time.
 */
#include "core/import/content/script_checks.h"

#include "core/data/static_data.h"
#include "core/util/arrays.h"

namespace veyrun {

namespace {

bool MayLeaveBoard(const Script& script, int index) {
    using enum HexSelector::Kind;
    const HexSelector& selector = script.ValueDefinitions.Selectors[index];
    switch (selector.Type) {
    case Front:
    case Back:
    case HexInDirection:
    case AdjacentPattern:
    case NearbyPattern: return true;
    // A sum holds the hexes of both operands, so either can lead off the board; IntValue is the
    // index of the second one.
    case Sum: return MayLeaveBoard(script, selector.RelSelector) || MayLeaveBoard(script, selector.IntValue);
    case Sub:
    case Random:
    case Select:
    case Unoccupied:
    case UnoccupiedBy:
    // These kinds only narrow down their source. Front is judged true, but Self minus Front
    // depends on Self alone and is false.
    case NoDelayedEffects: return MayLeaveBoard(script, selector.RelSelector);
    default: return false;
    }
}

/// The actions that no condition guards.
std::span<const ScriptAction> TopLevelActions(const Script& script) {
    // Taking the front of an empty list would be undefined, so a script without blocks returns
    // early.
    if (script.ActionBlocks.empty()) return {};
    return script.ActionBlocks.front().Actions;
}

HexSelector::Kind AimOf(const Script& script, const ScriptAction& action) {
    return script.ValueDefinitions.Selectors[action.Args.Selector].Type;
}

} // namespace

// The pointers lead into the script, which must outlive the result and stay unchanged.
std::vector<const ScriptAction*> AllActions(const Script& script) {
    std::vector<const ScriptAction*> actions;
    for (const ScriptActionBlock& block : script.ActionBlocks) {
        for (const ScriptAction& action : block.Actions)
            actions.push_back(&action);
    }
    return actions;
}

bool MayPlaceOffBoard(const Script& script, const ScriptAction& action) {
    using enum ScriptAction::ActionType;
    switch (action.Type) {
    case Summon:
    case SummonForce:
    case SummonUpgraded:
    case SummonNeutral:
    case SummonNeutralForce:
    case SummonEnemy:
    case SummonAttachment: return MayLeaveBoard(script, action.Args.Selector);
    case TryMoveOrCastIfOccupied:
    case MoveNearestAndCastIfOccupied:
    case PhaseOut:
    // Moves keep the index of their destination in Arg1, unlike summons, which use Selector.
    case PhaseOutForce: return MayLeaveBoard(script, action.Args.Arg1);
    default: return false;
    }
}

bool AlwaysSetsItselfOff(const ScriptTriggers::ScriptAndTrigger& slot) {
    using enum ScriptAction::ActionType;
    return std::ranges::any_of(TopLevelActions(slot.Script), [&](const ScriptAction& action) {
        const bool activatesIt = action.Type == Activate && TriggerFlag(action.Args.Arg1) == slot.Flag;
        // Only a constant number of stacks counts, as a computed one may turn out to be zero.
        const bool addsItsStacks =
            action.Type == AddModifierStacks && slot.Trigger.Type == ScriptTrigger::Kind::GainedStacks &&
            Modifier::Kind(action.Args.Arg1) == slot.Trigger.Mod &&
            slot.Script.ValueDefinitions.IntValues[action.Args.Arg2].Type == IntValueDefinition::Kind::Constant;
        return (activatesIt || addsItsStacks) && AimOf(slot.Script, action) == HexSelector::Kind::Self;
    });
}

bool AlwaysCastsItself(SpellEffectId effect, const StaticData& data) {
    std::vector<SpellEffectId> reached{effect};
    // Walks by index because the list grows during the loop. If A casts B and B casts A, the list
    // becomes A, B, and B's cast closes the circle. A circle that does not include the starting
    // effect gives false.
    for (size_t next = 0; next < reached.size(); ++next) {
        const Script& script = data.SpellEffects.Get(reached[next]).Script;
        for (const ScriptAction& action : TopLevelActions(script)) {
            // Any other selector may come to be empty, which ends the chain.
            if (action.Type != ScriptAction::ActionType::CastSpell ||
                !Contains(std::array{HexSelector::Kind::Self, HexSelector::Kind::Target}, AimOf(script, action)))
                continue;
            if (SpellEffectId(action.Args.Arg1) == effect) return true;
            TryAdd(reached, SpellEffectId(action.Args.Arg1));
        }
    }
    return false;
}

} // namespace veyrun
