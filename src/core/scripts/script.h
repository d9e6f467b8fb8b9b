#pragma once

#include "core/battle/target_filter.h"
#include "core/data/ids.h"
#include "core/data/roguelike_command.h"
#include "core/run/inventory/random_int_with_weights.h"
#include "core/scripts/script_action.h"
#include "core/scripts/values/script_value_definitions.h"

#include <cstdint>
#include <span>
#include <vector>

namespace veyrun {

/// The spell effects that a `cast_random` action draws from.
struct RandomSpellEffect {
    std::vector<SpellEffectId> Effects;
    /// A distribution over the positions of `Effects`.
    RandomIntWithWeights Weights;
};

struct ScriptActionBlock {
    std::vector<ScriptAction> Actions;
    /// Handed to the run after the battle, if the block ran.
    std::vector<RoguelikeCommand> RoguelikeCommands;
};

struct ScriptCondition {
    enum class Kind : std::int32_t { NonZero = 0, AlwaysTrue = 1 };

    Kind Type = Kind::NonZero;
    int Arg0 = 0;

    bool Evaluate(std::span<const int> intValues) const {
        return Holds([&](int index) { return intValues[static_cast<std::size_t>(index)]; });
    }
    /// The same, with the integers read by `intValue(index)`.
    template <class IntValue>
    bool Holds(IntValue intValue) const {
        switch (Type) {
        case Kind::NonZero: return intValue(Arg0) != 0;
        case Kind::AlwaysTrue: return true;
        }
        return InvalidOperator();
    }

private:
    /// Logs the kind; such a condition never holds.
    bool InvalidOperator() const;
};

struct ScriptConditional {
    static constexpr int NoBlock = -1;

    ScriptCondition Condition;
    int ThenBlock = 0;
    int ElseBlock = NoBlock;
};

/// A compiled effect script: the rule behind a spell, a keyword, an environmental rule, an enhancement or a special
/// hex. It never changes once built, and every battle state and thread shares it. See docs/scripting.md.
struct Script {
    ScriptValueDefinitions ValueDefinitions;
    std::vector<RandomSpellEffect> RandomSpellEffects;
    /// Block 0 is the top level; the others belong to conditionals. A script without blocks does nothing.
    std::vector<ScriptActionBlock> ActionBlocks;
    std::vector<ScriptConditional> Conditionals;
    /// The player chooses a direction when playing the card.
    bool RequiresDirection = false;
    DirectionFilter DirFilter{};
    /// Set once the script is complete where `IsStraight` holds, so that a run need not ask.
    bool Straight = false;
    /// Set once the script is complete where `CanOnlyShow` holds: a run on a state that nobody shows passes it over.
    bool ShowsOnly = false;
    /// How many actions its blocks hold, at least one: what a run that acts counts towards a runaway chain.
    int Weight = 1;

    /// The top level is the whole script, with no conditional, no run command and tables that need no evaluating, as
    /// most keyword scripts are: a run takes its actions one after the other and chooses nothing.
    bool IsStraight() const;
    /// Whatever it chooses, every action of every block only shows something (`OnlyShows`), no block hands anything to
    /// the run and no table draws from the battle's random numbers: on a state that nobody shows, where what it shows
    /// is never made, a run changes nothing, not even the next draw.
    bool CanOnlyShow() const;
};

} // namespace veyrun
