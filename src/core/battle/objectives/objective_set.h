#pragma once

#include "base/block_vector.h"
#include "core/battle/objectives/objective_definition.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace veyrun {

using ObjectiveStatusList = BlockVector<ObjectiveStatus, 4>;
/// The formula of each in-level condition of one objective compiled for its binding, index for index; none where one
/// of them has no compiled form.
using CompiledChecks = std::optional<std::vector<CompiledFormula>>;

/// How compiled scripts name a counter.
std::int32_t CounterNameHash(std::string_view name);

/// The objectives of one battle, with all their counters laid out in one list. It never changes once made.
class ObjectiveSet {
public:
    /// A set with the predefined counters alone.
    ObjectiveSet() : ObjectiveSet({}, {}) {}
    static ObjectiveSet Create(std::span<const LevelObjectiveBinding> main,
                               std::span<const LevelObjectiveBinding> side) {
        return {main, side};
    }

    /// The predefined counters, then those of each main objective, then those of each side objective.
    std::vector<CounterDefinition> CounterDefs;
    /// For each counter, the unit arguments of the binding that owns it.
    std::vector<std::vector<UnitReference>> CounterToConstantMap;
    /// A binding's `Args` are the constant slots of its formulas.
    std::vector<LevelObjectiveBinding> MainObjectives;
    std::vector<LevelObjectiveBinding> SideObjectives;
    /// For each objective, the index of its first counter.
    std::vector<int> MainCounterOffsets;
    std::vector<int> SideCounterOffsets;
    /// The counters that add up damage taken, in order, which every hit looks at; most sets have none.
    std::vector<int> DamageCounters;
    /// The custom counters that count deaths, in order, which every death looks at.
    std::vector<int> DeathCounters;
    /// The custom counters that every objective update reads off the board, then those it sums, each in order.
    std::vector<int> BoardCounters;
    std::vector<int> SumCounters;
    /// Whether every counter that an update reads off the board counts the enemy's units, and none sums others: the
    /// update's counters then change only with the counters' own changes, the enemy's units, the spawners' rounds and
    /// the round.
    bool CountersFollowUnits = true;
    /// For each objective, its in-level conditions as every check reads them.
    std::vector<CompiledChecks> MainChecks;
    std::vector<CompiledChecks> SideChecks;

    /// For each counter, the unit that it watches in `level`, as `CounterDefinition::TryGetPawn` finds it.
    std::vector<PawnCardId> WatchedUnits(const InitLevelData& level) const;

    /// Where two counters share a name, these answer the first.
    std::optional<int> TryGetCounter(std::string_view name) const;
    std::optional<int> TryGetCounterByHashCode(std::int32_t hash) const;

private:
    ObjectiveSet(std::span<const LevelObjectiveBinding> main, std::span<const LevelObjectiveBinding> side);
    std::vector<int> AppendCounters(std::span<const LevelObjectiveBinding> bindings);
    std::vector<CompiledChecks> Compile(std::span<const LevelObjectiveBinding> bindings,
                                        std::span<const int> counterOffsets) const;

    std::vector<std::int32_t> _counterHashes;
};

} // namespace veyrun
