/*
 * Lays the counters of a battle's objectives out in one flat list and derives from it the tables
 * that updates and lookups use. A counter's position in that list identifies it everywhere: in the
 * offsets, the unit arguments, the name hashes and the index lists by kind. The constructor fills
 * everything in a fixed order, since the formulas are compiled against the finished list.
 * Afterwards the methods only read.
 */
#include "core/battle/objectives/objective_set.h"

#include "base/strings.h"
#include "core/util/arrays.h"

#include <algorithm>

namespace veyrun {

// Units at even positions feed the first lane and those at odd positions the second, stopping at a
// zero unit. For "a" the first lane becomes (5381 * 33) ^ 97 = 177604 and the second stays 5381.
// The lanes are unsigned so that overflow wraps.
std::int32_t CounterNameHash(std::string_view name) {
    const std::u16string units = ToUtf16(name);
    std::uint32_t lanes[] = {5381, 5381};
    for (std::size_t i = 0; i < units.size() && units[i] != 0; ++i)
        lanes[i % 2] = (lanes[i % 2] * 33) ^ units[i];
    return static_cast<std::int32_t>(lanes[0] + lanes[1] * 1566083941u);
}

// The predefined counters start with empty unit arguments, so both lists have equal length before
// anything is appended.
ObjectiveSet::ObjectiveSet(std::span<const LevelObjectiveBinding> main, std::span<const LevelObjectiveBinding> side)
    : CounterDefs(CounterDefinition::CreateCounterArray()), CounterToConstantMap(CounterDefs.size()),
      MainObjectives(main.begin(), main.end()), SideObjectives(side.begin(), side.end()) {
    MainCounterOffsets = AppendCounters(main);
    SideCounterOffsets = AppendCounters(side);
    // Compiling waits until both groups are appended, because `Compile` sizes its counters by the
    // whole list.
    MainChecks = Compile(MainObjectives, MainCounterOffsets);
    SideChecks = Compile(SideObjectives, SideCounterOffsets);
    for (const CounterDefinition& counter : CounterDefs)
        _counterHashes.push_back(CounterNameHash(counter.Name));
    using enum CounterDefinition::CounterKind;
    for (int idx = 0; idx < Count(CounterDefs); ++idx) {
        const CounterDefinition::CounterKind kind = CounterDefs[idx].Kind;
        if (kind == DamageTakenAny || kind == DamageTakenSpecific) DamageCounters.push_back(idx);
        // The predefined counter of kind AnyUnitDeath never counts.
        if ((kind == AnyUnitDeath || kind == SpecificUnitDeath) && idx >= CounterDefinition::CustomCounterStart)
            DeathCounters.push_back(idx);
        // Damage counters were collected above even when predefined; the lists below take custom
        // ones only.
        if (idx < CounterDefinition::CustomCounterStart) continue;
        if (kind == LandshapeCount || kind == CountSpecialHexes || kind == HealedToFull || kind == UnitWithKeywordAny ||
            kind == UnitWithKeywordSpecific || kind == CountUnits)
            BoardCounters.push_back(idx);
        if (kind == Add || kind == Sub) SumCounters.push_back(idx);
    }
    // With no board counters `all_of` is true, so a set without objectives follows units too.
    CountersFollowUnits = SumCounters.empty() && std::ranges::all_of(BoardCounters, [&](int idx) {
                              const CounterDefinition& counter = CounterDefs[static_cast<std::size_t>(idx)];
                              return counter.Kind == CountUnits && counter.TargetPlayer == PlayerId::Two;
                          });
}

// With 10 counters present, an objective bringing 2 gets offset 10 and the next one 12. One that
// brings none shares its offset with its successor.
std::vector<int> ObjectiveSet::AppendCounters(std::span<const LevelObjectiveBinding> bindings) {
    std::vector<int> offsets;
    for (const LevelObjectiveBinding& binding : bindings) {
        offsets.push_back(Count(CounterDefs));
        Append(CounterDefs, binding.Obj->CounterDefs);
        CounterToConstantMap.resize(CounterDefs.size(), binding.Units);
    }
    return offsets;
}

std::vector<CompiledChecks> ObjectiveSet::Compile(std::span<const LevelObjectiveBinding> bindings,
                                                  std::span<const int> counterOffsets) const {
    // Only the number of counters matters to the compiler, which reads none of them.
    CountersArray counters;
    counters.assign(CounterDefs.size(), 0);
    std::vector<CompiledChecks> checks;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const FormulaInputs inputs{counters, counterOffsets[i], bindings[i].Args};
        // Starts as an empty list rather than none, so an objective without conditions still
        // counts as compiled.
        CompiledChecks& formulas = checks.emplace_back(std::in_place);
        for (const LevelObjectiveDefinition::Condition& condition : bindings[i].Obj->InLevelConditions) {
            std::optional<CompiledFormula> formula = CompiledFormula::Compile(condition.Formula, inputs);
            if (!formula) {
                // One failure discards the formulas already compiled for this objective, and the
                // others are unaffected.
                formulas.reset();
                break;
            }
            formulas->push_back(std::move(*formula));
        }
    }
    return checks;
}

std::vector<PawnCardId> ObjectiveSet::WatchedUnits(const InitLevelData& level) const {
    std::vector<PawnCardId> units;
    units.reserve(CounterDefs.size());
    for (std::size_t idx = 0; idx < CounterDefs.size(); ++idx)
        units.push_back(CounterDefs[idx].TryGetPawn(level, CounterToConstantMap[idx]));
    return units;
}

std::optional<int> ObjectiveSet::TryGetCounter(std::string_view name) const {
    for (int idx = 0; idx < Count(CounterDefs); ++idx)
        if (CounterDefs[idx].Name == name) return idx;
    return std::nullopt;
}

// Hashes were stored in counter order, so a position found here is the counter's index.
std::optional<int> ObjectiveSet::TryGetCounterByHashCode(std::int32_t hash) const {
    const int idx = FindFirstIndexOf(_counterHashes, hash);
    return idx >= 0 ? std::optional(idx) : std::nullopt;
}

} // namespace veyrun
