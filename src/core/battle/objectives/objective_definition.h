#pragma once

#include "base/block_vector.h"
#include "base/flags.h"
#include "core/battle/sides.h"
#include "core/data/ids.h"
#include "core/data/roguelike_command.h"
#include "core/data/unit_reference.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The static side of objectives: counters, the formulas over them, and their binding to a level.

namespace veyrun {

struct InitLevelData;

enum class ObjectiveStatus : std::int32_t { None, Completed, Failed };

/// A number that the battle keeps current for its objectives.
struct CounterDefinition {
    enum class CounterKind : std::int32_t {
        /// Changed only by explicit rules.
        None,
        AnyUnitDeath,
        SpecificUnitDeath,
        HeroDeath,
        LandshapeCount,
        HealedToFull,
        UnitWithKeywordAny,
        UnitWithKeywordSpecific,
        AnyCardPlayed,
        SpellCardPlayed,
        UnitCardPlayed,
        SpecificCardPlayed,
        CountUnits,
        DamageTakenAny,
        DamageTakenSpecific,
        /// `Arg1` and `Arg2` are counter indices, relative to this counter when negative.
        Add,
        Sub,
        /// `Arg1` is the index of the special hex.
        CountSpecialHexes,
        AllEnemiesDefeated,
        InternalCounter,
    };

    static constexpr int TurnCounterIdx = 0;
    static constexpr int Unused = 1;
    /// 0 during the battle, then 1 or -1.
    static constexpr int VictoryStatus = 2;
    static constexpr int Progress = 3;
    static constexpr int PlayerHeroDeaths = 4;
    static constexpr int ObjectiveHexes = 5;
    static constexpr int PlayerHexesConsumed = 6;
    /// Despite its name this is 1 while enemies are left and 0 when none are; level data relies on that.
    static constexpr int AllEnemiesDefeated = 7;
    static constexpr int EnemiesLeft = 8;
    static constexpr int PredefinedCounterCount = 9;
    static constexpr int CustomCounterStart = PredefinedCounterCount;

    std::string Name{};
    CounterKind Kind = CounterKind::None;
    PlayerId TargetPlayer = PlayerId::One;
    /// The watched unit, unless `UnitArgumentIndex` names a unit argument of the binding.
    UnitReference Pawn{};
    int UnitArgumentIndex = -1;
    CardId Card{};
    KeywordId Keyword{};
    int Arg1 = 0;
    int Arg2 = 0;

    /// The counters that every battle has.
    static std::vector<CounterDefinition> CreateCounterArray();

    PawnCardId GetPawn(const InitLevelData& levelData, std::span<const UnitReference> unitArguments) const;
    /// The same unit, or `PawnCardId::Invalid()` where `GetPawn` would log an error.
    PawnCardId TryGetPawn(const InitLevelData& levelData, std::span<const UnitReference> unitArguments) const;
};

/// The value of each counter of an `ObjectiveSet`. A battle state carries three such lists in every copy, each with
/// room inside for the predefined counters and more custom ones than a shipped level's objectives add.
using CountersArray = BlockVector<int, 16>;

/// What a formula of one objective can read.
struct FormulaInputs {
    /// Every counter of the battle.
    const CountersArray& Counters;
    /// Where the objective's own counters start; 0 makes `CustomCounter` indices absolute.
    int CustomOffset = 0;
    std::span<const int> ConstantSlots;
};

enum class ArgKind : std::int32_t { Constant, InternalCounter, CustomCounter, ConstantSlot };

struct FormulaArgument {
    ArgKind Kind = ArgKind::Constant;
    /// The constant, the counter index or the slot index.
    int Value = 0;

    int Evaluate(const FormulaInputs& inputs) const;
    /// As `Evaluate`, with both kinds of counter read at their index in the whole list: objective texts name
    /// counters by their place among all of the battle's.
    int EvaluateRawCounters(const CountersArray& counters, std::span<const int> constantSlots) const;
};

enum class LogicalNodeType : std::int32_t { Or, And, Eval };
enum class ComparisonOp : std::int32_t { Equal, Greater, GreaterEqual, Lesser, LesserEqual };

/// One node of a condition. A formula is a list of nodes whose root is the last.
struct LogicalNode {
    struct EvalFunction {
        ComparisonOp Operator = ComparisonOp::Equal;
        FormulaArgument Left;
        FormulaArgument Right;
    };

    LogicalNodeType Type = LogicalNodeType::Eval;
    /// The operands of `Or` and `And`, as indices into the formula.
    int Left = 0;
    int Right = 0;
    EvalFunction Eval{};

    bool Evaluate(std::span<const LogicalNode> formula, const FormulaInputs& inputs) const;
    /// An estimate of how far the counters have come from `initial` towards satisfying this node.
    float EvaluateProgress(std::span<const LogicalNode> formula, const FormulaInputs& inputs,
                           const FormulaInputs& initial) const;
};

/// The values from `Low` to `High` of one counter, by its place in the whole list.
struct CounterBound {
    int Counter = 0;
    int Low = 0;
    int High = 0;
};
using CounterBounds = BlockVector<CounterBound, 8>;

/// A formula made for one binding, to be checked after every action: each operand is a constant or a counter's place
/// in the whole list, and each node comes after the nodes that it reads, so that it is evaluated in order without a
/// test of an index. A formula that reads a value out of range, names an unknown operation or reads a node that is not
/// before it has no compiled form, and is evaluated as written, which logs each fault.
class CompiledFormula {
public:
    /// The formula as it reads `inputs`, whose counters need only be as many as they will be.
    static std::optional<CompiledFormula> Compile(std::span<const LogicalNode> formula, const FormulaInputs& inputs);

    /// Whether the root holds, as `LogicalNode::Evaluate` finds, on counters as many as those that it was compiled
    /// with. In line for a formula of one comparison, as most are.
    bool Holds(const int* counters) const {
        return _nodes.size() == 1 ? _nodes.front().Compare(counters) : HoldsInOrder(counters);
    }
    /// Narrows `bounds`, or adds to them, the values of each counter that a comparison reads over which every such
    /// comparison comes out as it does on `counters`: wherever each counter stays within its bounds, the formula holds
    /// or fails as it does there.
    void Bound(const int* counters, CounterBounds& bounds) const;

private:
    struct Operand {
        int Value = 0;
        bool IsCounter = false;

        int Read(const int* counters) const { return IsCounter ? counters[Value] : Value; }
    };
    struct Node {
        LogicalNodeType Type = LogicalNodeType::Eval;
        ComparisonOp Operator = ComparisonOp::Equal;
        int Left = 0;
        int Right = 0;
        Operand LeftValue;
        Operand RightValue;

        bool Compare(const int* counters) const {
            const int left = LeftValue.Read(counters), right = RightValue.Read(counters);
            switch (Operator) {
            case ComparisonOp::Equal: return left == right;
            case ComparisonOp::Greater: return left > right;
            case ComparisonOp::GreaterEqual: return left >= right;
            case ComparisonOp::Lesser: return left < right;
            case ComparisonOp::LesserEqual: return left <= right;
            }
            return false;
        }
    };

    bool HoldsInOrder(const int* counters) const;

    std::vector<Node> _nodes;
};

enum class ConditionEffect : std::int32_t { None = 0, Complete = 1, Fail = 2, Progress = 4 };
VEYRUN_FLAGS(ConditionEffect)

/// An objective that levels bind with their own arguments.
struct LevelObjectiveDefinition {
    using Id = ObjectiveId;

    struct Argument {
        enum class Kind : std::int32_t { Int, Unit };

        std::string Name;
        Kind Type = Kind::Int;
    };

    struct Condition {
        using EffectType = ConditionEffect;

        std::vector<LogicalNode> Formula;
        EffectType Effect = EffectType::None;
        std::vector<RoguelikeCommand> SideEffects{};

        bool IsCompleteCondition() const { return (Effect & EffectType::Complete) != EffectType::None; }
        bool IsFailCondition() const { return (Effect & EffectType::Fail) != EffectType::None; }
        bool IsProgressCondition() const { return (Effect & EffectType::Progress) != EffectType::None; }
    };

    std::string StringId;
    std::vector<Argument> Arguments;
    std::vector<CounterDefinition> CounterDefs;
    std::vector<Condition> InLevelConditions;
    std::vector<Condition> AfterLevelConditions;
    std::string LocalizationId;
    /// What an objective that is still open when the battle ends becomes.
    ObjectiveStatus EndLevelDefaultStatus = ObjectiveStatus::None;
};

struct LevelObjectiveBinding {
    LevelObjectiveDefinition::Id Obj{};
    /// The constant slots, one for each argument.
    std::vector<int> Args{};
    std::vector<UnitReference> Units{};
    /// Granted when the objective ends completed.
    std::vector<RoguelikeCommand> Rewards{};
};

} // namespace veyrun
