/*
 * Evaluates the conditions of objectives over the battle's counters, in two ways. `LogicalNode`
 * walks a formula recursively from the node it is called on, checks each counter and slot index as
 * it reads, and logs faults. `CompiledFormula::Compile` makes those checks once for a binding and
 * gives up where one fails; after that `Holds` reads bare counters, and `Bound` finds ranges
 * within which its answer cannot change. Both ways must agree on the meaning of each operator, so
 * a change to one belongs in the other. Counter definitions are also resolved to units here.
 */
#include "core/battle/objectives/objective_definition.h"

#include "base/log.h"
#include "core/commands/setup/init_level_data.h"
#include "core/util/arrays.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

namespace veyrun {
namespace {

/// The longest formula that is compiled; no objective of the game comes near it.
constexpr std::size_t MostCompiledNodes = 16;

/// The values of `x` over which `x op constant` comes out as it does for `value`.
std::pair<int, int> KeepingOutcome(ComparisonOp op, int value, int constant) {
    constexpr int least = INT_MIN, most = INT_MAX;
    // Each bound past `constant` lies on the side of it that `value` does, so it never wraps.
    switch (op) {
    case ComparisonOp::Equal:
        // One range cannot leave out a single value in its middle, so an unequal `value` keeps
        // just its own side: `x == 5` at 3 gives INT_MIN to 4, although 6 would fail too.
        if (value == constant) return {constant, constant};
        return value < constant ? std::pair{least, constant - 1} : std::pair{constant + 1, most};
    // For `x > 5`, a value of 8 gives 6 to INT_MAX, and a value of 3 gives INT_MIN to 5.
    case ComparisonOp::Greater: return value > constant ? std::pair{constant + 1, most} : std::pair{least, constant};
    case ComparisonOp::GreaterEqual:
        return value >= constant ? std::pair{constant, most} : std::pair{least, constant - 1};
    case ComparisonOp::Lesser: return value < constant ? std::pair{least, constant - 1} : std::pair{constant, most};
    case ComparisonOp::LesserEqual:
        return value <= constant ? std::pair{least, constant} : std::pair{constant + 1, most};
    }
    // For an unknown operation nothing can be said of other values, so the range is the present
    // value alone.
    return {value, value};
}

/// The operation that compares the right operand with the left as `op` compares the left with the right.
ComparisonOp Mirrored(ComparisonOp op) {
    // The operands change sides and the outcome is not negated: `3 < x` becomes `x > 3`, not `x >=
    // 3`. `Equal` reads the same both ways.
    switch (op) {
    case ComparisonOp::Greater: return ComparisonOp::Lesser;
    case ComparisonOp::GreaterEqual: return ComparisonOp::LesserEqual;
    case ComparisonOp::Lesser: return ComparisonOp::Greater;
    case ComparisonOp::LesserEqual: return ComparisonOp::GreaterEqual;
    case ComparisonOp::Equal: break;
    }
    return op;
}

// An enum of a fixed underlying type can hold numbers that name no operation.
// `CompiledFormula::Node::Compare` answers false to those in silence, so `Compile` refuses them
// here and leaves them to the `Compare` that logs.
bool IsKnown(ComparisonOp op) {
    using enum ComparisonOp;
    return op == Equal || op == Greater || op == GreaterEqual || op == Lesser || op == LesserEqual;
}

/// Objectives may come from a mod, so an index is not taken on trust.
int ReadOrZero(const auto& values, int index) {
    if (IsValidIndex(values, index)) return values[index];
    LogError("An objective reads value {} of {}", index, values.size());
    return 0;
}

bool Compare(const LogicalNode::EvalFunction& comparison, const FormulaInputs& inputs) {
    const int left = comparison.Left.Evaluate(inputs);
    const int right = comparison.Right.Evaluate(inputs);
    switch (comparison.Operator) {
    case ComparisonOp::Equal: return left == right;
    case ComparisonOp::Greater: return left > right;
    case ComparisonOp::GreaterEqual: return left >= right;
    case ComparisonOp::Lesser: return left < right;
    case ComparisonOp::LesserEqual: return left <= right;
    }
    LogError("Error: unknown evaluation type {}", static_cast<int>(comparison.Operator));
    return false;
}

float Progress(const LogicalNode::EvalFunction& comparison, const FormulaInputs& inputs, const FormulaInputs& initial) {
    const auto left = static_cast<float>(comparison.Left.Evaluate(inputs));
    const auto right = static_cast<float>(comparison.Right.Evaluate(inputs));
    // Each side becomes a float before the subtraction, so two far apart ints cannot overflow.
    const float initialGap =
        static_cast<float>(comparison.Left.Evaluate(initial)) - static_cast<float>(comparison.Right.Evaluate(initial));
    switch (comparison.Operator) {
    case ComparisonOp::Equal:
        LogError("= is not supported in victory conditions (no good way to determine progress)");
        return 0;
    // Among whole numbers `left > right` first holds at `right + 1`, which is where this reaches
    // 1: 3 against 5 gives 3 / 6, and 6 gives 1.
    case ComparisonOp::Greater: return left / (right + 1);
    case ComparisonOp::GreaterEqual: return left / right;
    case ComparisonOp::Lesser: return (left - right) / (initialGap + 1);
    case ComparisonOp::LesserEqual: return (left - right) / initialGap;
    }
    LogError("Error: unknown evaluation type {}", static_cast<int>(comparison.Operator));
    return 0;
}

} // namespace

std::vector<CounterDefinition> CounterDefinition::CreateCounterArray() {
    using enum CounterKind;
    // The place in this list is the counter's index, so the order must match the constants of
    // `CounterDefinition`: "victory" stands third because `VictoryStatus` is 2. A new entry goes
    // last and raises `PredefinedCounterCount`, which also moves the start of the custom counters.
    return {{"turn", InternalCounter},
            {"_internal_unused", AnyUnitDeath, PlayerId::Two},
            {"victory", InternalCounter},
            {"progress", InternalCounter},
            {"_internal_player_hero_deaths", HeroDeath},
            {"_internal_objective_hexes", None},
            {"player_hexes_consumed", None},
            {"all_enemies_killed", CounterKind::AllEnemiesDefeated},
            {"enemies_left", InternalCounter}};
}

PawnCardId CounterDefinition::GetPawn(const InitLevelData& levelData,
                                      std::span<const UnitReference> unitArguments) const {
    if (UnitArgumentIndex == -1) return levelData.GetUnitFromReference(Pawn).Unit;
    if (IsValidIndex(unitArguments, UnitArgumentIndex))
        return levelData.GetUnitFromReference(unitArguments[UnitArgumentIndex]).Unit;
    LogError("Counter {} watches unit argument {} of {}", Name, UnitArgumentIndex, unitArguments.size());
    return {};
}

PawnCardId CounterDefinition::TryGetPawn(const InitLevelData& levelData,
                                         std::span<const UnitReference> unitArguments) const {
    // -1 selects `Pawn` and is no index, so it is let through before the range check; the
    // subscript below is then reached only with a valid index.
    if (UnitArgumentIndex != -1 && !IsValidIndex(unitArguments, UnitArgumentIndex)) return PawnCardId::Invalid();
    const std::optional<LeveledUnit> unit =
        levelData.TryGetUnitFromReference(UnitArgumentIndex == -1 ? Pawn : unitArguments[UnitArgumentIndex]);
    return unit ? unit->Unit : PawnCardId::Invalid();
}

int FormulaArgument::Evaluate(const FormulaInputs& inputs) const {
    switch (Kind) {
    case ArgKind::Constant: return Value;
    case ArgKind::InternalCounter: return ReadOrZero(inputs.Counters, Value);
    // With `CustomOffset` 9, custom counter 1 reads place 10. The check is made on the sum,
    // against the whole list.
    case ArgKind::CustomCounter: return ReadOrZero(inputs.Counters, inputs.CustomOffset + Value);
    case ArgKind::ConstantSlot: return ReadOrZero(inputs.ConstantSlots, Value);
    }
    LogError("Unsupported argument type {}", static_cast<int>(Kind));
    return -1;
}

int FormulaArgument::EvaluateRawCounters(const CountersArray& counters, std::span<const int> constantSlots) const {
    switch (Kind) {
    case ArgKind::Constant: return Value;
    case ArgKind::InternalCounter:
    case ArgKind::CustomCounter: return ReadOrZero(counters, Value);
    case ArgKind::ConstantSlot: return ReadOrZero(constantSlots, Value);
    }
    LogError("Unsupported argument type {}", static_cast<int>(Kind));
    return -1;
}

bool LogicalNode::Evaluate(std::span<const LogicalNode> formula, const FormulaInputs& inputs) const {
    // Node indices are used unchecked: `Left` and `Right` must lie within `formula` and must not
    // lead back to this node, or the recursion would not end.
    const auto holds = [&](int node) { return formula[node].Evaluate(formula, inputs); };
    switch (Type) {
    // The right side is skipped once the left has decided, so a fault in it is not logged then.
    case LogicalNodeType::Or: return holds(Left) || holds(Right);
    case LogicalNodeType::And: return holds(Left) && holds(Right);
    case LogicalNodeType::Eval: return Compare(Eval, inputs);
    }
    LogError("Error: unknown operation type {}", static_cast<int>(Type));
    return false;
}

float LogicalNode::EvaluateProgress(std::span<const LogicalNode> formula, const FormulaInputs& inputs,
                                    const FormulaInputs& initial) const {
    // Unlike `Evaluate`, this visits both sides of every `Or` and `And`, as `std::max` and
    // `std::min` need both estimates.
    const auto progress = [&](int node) { return formula[node].EvaluateProgress(formula, inputs, initial); };
    switch (Type) {
    case LogicalNodeType::Or: return std::max(progress(Left), progress(Right));
    case LogicalNodeType::And: return std::min(progress(Left), progress(Right));
    case LogicalNodeType::Eval: return Progress(Eval, inputs, initial);
    }
    LogError("Error: unknown operation type {}", static_cast<int>(Type));
    return 0;
}

std::optional<CompiledFormula> CompiledFormula::Compile(std::span<const LogicalNode> formula,
                                                        const FormulaInputs& inputs) {
    // An empty formula has no root to answer, and a longer one would not fit the fixed array in
    // `HoldsInOrder`.
    if (formula.empty() || formula.size() > MostCompiledNodes) return std::nullopt;
    // Only the length of the list matters here, not its values, so compiling may come before the
    // counters are filled.
    const auto counter = [&](int idx) {
        return IsValidIndex(inputs.Counters, idx) ? std::optional(Operand{idx, true}) : std::nullopt;
    };
    const auto operand = [&](const FormulaArgument& argument) -> std::optional<Operand> {
        switch (argument.Kind) {
        case ArgKind::Constant: return Operand{argument.Value, false};
        case ArgKind::InternalCounter: return counter(argument.Value);
        case ArgKind::CustomCounter: return counter(inputs.CustomOffset + argument.Value);
        case ArgKind::ConstantSlot:
            if (!IsValidIndex(inputs.ConstantSlots, argument.Value)) return std::nullopt;
            // The slot's value is copied in as a constant, so a later change to the slots needs a
            // new compilation.
            return Operand{inputs.ConstantSlots[static_cast<std::size_t>(argument.Value)], false};
        }
        return std::nullopt;
    };
    CompiledFormula compiled;
    for (int idx = 0; idx < std::ssize(formula); ++idx) {
        const LogicalNode& node = formula[static_cast<std::size_t>(idx)];
        // Strictly before: node 2 may read 0 and 1 but not itself, which rules out cycles and
        // results not yet computed.
        const auto before = [&](int read) { return read >= 0 && read < idx; };
        switch (node.Type) {
        case LogicalNodeType::Or:
        case LogicalNodeType::And:
            if (!before(node.Left) || !before(node.Right)) return std::nullopt;
            compiled._nodes.push_back({.Type = node.Type, .Left = node.Left, .Right = node.Right});
            break;
        case LogicalNodeType::Eval: {
            const std::optional<Operand> left = operand(node.Eval.Left), right = operand(node.Eval.Right);
            if (!left || !right || !IsKnown(node.Eval.Operator)) return std::nullopt;
            compiled._nodes.push_back(
                {.Type = node.Type, .Operator = node.Eval.Operator, .LeftValue = *left, .RightValue = *right});
            break;
        }
        default: return std::nullopt;
        }
    }
    return compiled;
}

void CompiledFormula::Bound(const int* counters, CounterBounds& bounds) const {
    // Each counter has at most one entry added here, and further ranges are intersected with it.
    // With x at 7, `x >= 5` gives 5 to INT_MAX and `x < 10` then cuts that to 5 to 9. Each range
    // contains the present value, so the result is not empty as long as `bounds` was gathered on
    // the same counters.
    const auto narrow = [&](int counter, int low, int high) {
        for (CounterBound& bound : bounds) {
            if (bound.Counter != counter) continue;
            bound.Low = std::max(bound.Low, low);
            bound.High = std::min(bound.High, high);
            return;
        }
        bounds.push_back({counter, low, high});
    };
    for (const Node& node : _nodes) {
        // `Or` and `And` depend on comparisons alone, so they keep their outcome when every
        // comparison does.
        if (node.Type != LogicalNodeType::Eval) continue;
        const Operand &left = node.LeftValue, &right = node.RightValue;
        const int leftValue = left.Read(counters), rightValue = right.Read(counters);
        // Two counters can move at once, and separate ranges cannot express how they relate, so
        // both are held at their present values. With 7 > 3, letting the right one rise to 6 would
        // be right only while the left stays 7.
        if (left.IsCounter && right.IsCounter) {
            narrow(left.Value, leftValue, leftValue);
            narrow(right.Value, rightValue, rightValue);
        } else if (left.IsCounter) {
            const auto [low, high] = KeepingOutcome(node.Operator, leftValue, rightValue);
            narrow(left.Value, low, high);
        } else if (right.IsCounter) {
            // `KeepingOutcome` expects the counter on the left, so `3 < x` is asked as `x > 3`; at
            // 5 that gives 4 to INT_MAX. Two constants add no bound.
            const auto [low, high] = KeepingOutcome(Mirrored(node.Operator), rightValue, leftValue);
            narrow(right.Value, low, high);
        }
    }
}

bool CompiledFormula::HoldsInOrder(const int* counters) const {
    // Each node reads only those before it, and none has an effect, so one pass in order settles the root last.
    std::array<bool, MostCompiledNodes> holds;
    // `holds` starts uninitialised; the order that `Compile` enforces means that each element is
    // written before another node reads it.
    for (std::size_t idx = 0; idx < _nodes.size(); ++idx) {
        const Node& node = _nodes[idx];
        const auto left = static_cast<std::size_t>(node.Left), right = static_cast<std::size_t>(node.Right);
        switch (node.Type) {
        case LogicalNodeType::Or: holds[idx] = holds[left] || holds[right]; break;
        case LogicalNodeType::And: holds[idx] = holds[left] && holds[right]; break;
        case LogicalNodeType::Eval: holds[idx] = node.Compare(counters); break;
        }
    }
    // `Compile` refuses empty formulas, so the subtraction does not wrap.
    return holds[_nodes.size() - 1];
}

} // namespace veyrun
