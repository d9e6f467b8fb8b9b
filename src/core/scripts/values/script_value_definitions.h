#pragma once

#include "core/battle/board/hex_list.h"
#include "core/battle/target_filter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace veyrun {

struct IntValueDefinition;
struct ScriptContext;
struct ScriptValueSet;

/// The selections of a run whose selectors each give no hex or one, by selector: the hex of each that gave one.
struct OneHexSelections {
    std::array<HexCoords, 16> Hexes;
    /// One bit for each selector that gave its hex.
    std::uint16_t Given = 0;

    std::span<const HexCoords> Of(int selector) const {
        const auto index = static_cast<std::size_t>(selector);
        return {&Hexes[index], Given >> index & 1u};
    }
};

/// A selection of the shapes that actions read most, worked out straight from the board: from one hex, a reference
/// point or a fixed one, to its neighbours or to the hex ahead of or behind its pawn, kept by one test and chosen from
/// at random. It gives the hexes that evaluating the selection gives, in their order, and draws as it draws.
struct FlatSelection {
    /// `None` for a selection of no such shape.
    enum class Start : std::uint8_t { None, Point, Fixed };
    /// `adjacent`, `adjacent_pattern`, `nearby`, `nearby_pattern`, `front` or `back` of the start, or the start itself.
    enum class Step : std::uint8_t { None, Adjacent, AdjacentPattern, Nearby, NearbyPattern, Front, Back };
    /// `on_board`, `unoccupied`, or `pawns` of the sides of `Mask`, of what the step gives.
    enum class Keep : std::uint8_t { All, OnBoard, Unoccupied, Pawns };
    static constexpr int NoRandom = -1;

    Start From = Start::None;
    Step Then = Step::None;
    Keep Kept = Keep::All;
    TargetMask Mask{};
    /// The point's selector, or the fixed hex's coordinates.
    int A = 0;
    int B = 0;
    /// The integer that says how many hexes a random choice keeps, or `NoRandom`.
    int Random = NoRandom;

    /// A selection of this form gives no hex or one: its step is none, `front` or `back` and it is not chosen from at
    /// random, or it keeps at random as many as an integer of `ints` that is a constant of one or less says.
    bool OneHexAtMost(std::span<const IntValueDefinition> ints) const;
};

/// Names a list of hexes, most often by transforming or filtering a related selector of the same table.
struct HexSelector {
    enum class Kind {
        Target,
        Self,
        Source,
        Board,
        PlayerHero,
        EnemyHero,
        Nearby,
        NearbyPattern,
        Adjacent,
        AdjacentPattern,
        FrontalArc,
        RearArc,
        Front,
        Back,
        FrontLine,
        FrontLines,
        Line,
        SixLinesNoBlock,
        Los,
        Los6Way,
        Pawns,
        PlayerPawns,
        EnemyPawns,
        Hexes,
        HexesWithFlag,
        ShapedFor,
        SpecialHexes,
        AnySpecialHexes,
        Sum,
        Sub,
        Random,
        NoDelayedEffects,
        BoardArea,
        Coords,
        Unoccupied,
        UnoccupiedBy,
        OccupiedBy,
        OnBoard,
        HighestHp,
        HighestAtk,
        LowestHp,
        LowestAtk,
        PawnsWithKeyword,
        Select,
        Border,
        RaycastUnit,
        RaycastUnitsAllDirs,
        LastSpellUsedTarget,
        LastSpellUsedHighlight,
        Movable,
        WithinDistance,
        AtDistance,
        Damaged,
        HexInDirection,
        UnitsWithHealthUnder,
        UnitsWithFlag,
        UnitsWithoutFlag,
        ExpandShama,
    };

    Kind Type = Kind::Target;
    int RelSelector = 0;
    /// Parameters whose meaning depends on the kind: a table index, a record id, flag bits or a plain number.
    int IntValue = 0;
    int IntValue1 = 0;
    std::vector<HexCoords> Area{};
    TargetMask RelTargetMask{};
    /// How the selection is worked out where its tables have flat selections.
    FlatSelection Flat{};
};

/// A count of a selection worked out straight from the board, without the selection, for the shapes that rules count
/// most. It gives the number that counting the evaluated selection gives.
struct FlatCount {
    enum class Shape : std::uint8_t {
        None,
        /// `count(sub(A, rear_arc(B)))` for reference points A and B: whether A lies outside the rear arc of the pawn
        /// on B.
        OutsideRearArc,
        /// `count(pawns(adjacent(A), C))`, or `count(sub(pawns(adjacent(A), C), B))` for reference points A and B: the
        /// pawns of the sides of mask C on the walkable neighbours of A, B left out.
        PawnsAround,
        /// `count(hexes_with_flag(coords(A, B), C))`.
        FlagAt,
        /// `count(occupied_by(board, A))`: the walkable hexes on which unit A stands first.
        UnitOnBoard,
    };
    static constexpr int NoPoint = -1;

    Shape Type = Shape::None;
    int A = 0;
    int B = NoPoint;
    int C = 0;
};

/// One node of an integer expression. Truth values are 1 and 0.
struct IntValueDefinition {
    enum class Kind {
        Constant,
        Count,
        Value,
        SpellCost,
        SpellPower,
        PlayerSpellPower,
        EnemySpellPower,
        Round,
        GetMana,
        GetStacks,
        GetStacksTotal,
        GetBaseAttack,
        GetAtk,
        GetHp,
        GetMaxHp,
        GetCost,
        GetUnstableSpellCount,
        GetUnstableSpellCountInHand,
        GetCounter,
        EnemyCardsCount,
        EnviroRuleActive,
        HasKeyword,
        HasFlag,
        Distance,
        Max,
        Min,
        Mul,
        Div,
        Add,
        Sub,
        Not,
        And,
        Or,
        Equal,
        Lesser,
        Greater,
        LesserEqual,
        GreaterEqual,
        NotEqual,
        IsAttack,
        HasMastery,
        IsPlayers,
        PlayingAsLady,
        PlayingAsVuzo,
    };

    Kind Type = Kind::Constant;
    int Arg0 = 0;
    int Arg1 = 0;
    int Arg2 = 0;
    /// The multiplier of the spell-power kinds.
    float FloatArg = 0;
    /// How a `Count` of a common shape is worked out where its selection is not evaluated.
    FlatCount Flat{};
};

/// A rule that picks one of the six directions from the reference points of a run.
struct DirectionDefinition {
    enum class Kind {
        Select,
        Free,
        Away,
        FromTarget,
        SameAsTarget,
        SameAsSource,
        Towards,
        Self,
        OppositeSelf,
        Optimal,
        Dir1,
        Dir2,
        Dir3,
        Dir4,
        Dir5,
        Dir6,
    };

    Kind Type = Kind::Select;
};

/// A script's value tables. Actions, conditions and later entries refer to an entry by its index; an entry only ever
/// refers to entries made before it.
struct ScriptValueDefinitions {
    std::vector<HexSelector> Selectors;
    std::vector<IntValueDefinition> IntValues;
    std::vector<DirectionDefinition> Directions;
    /// Set once the tables are complete where `IsPlain` holds, so that a run need not ask.
    bool Plain = false;
    /// Set by `Settle`: every selector that a run reads is one of its reference points and there are at most
    /// `FewInts` integers, as in a rule that only weighs the event's amount or counts a common shape: only the
    /// integers need evaluating, the counts in their flat forms, and a run reads each selector where it stands.
    bool OnlyPoints = false;
    /// Set by `Settle` where `OnlyPoints` is not: every selector that a run must resolve, one that an action reads or
    /// that draws, is a reference point or has a flat form, and every integer reads only reference points or counts a
    /// common shape. `Evaluate` then resolves only those selectors, each straight from the board.
    bool FlatSelections = false;
    /// Set by `Settle` where `FlatSelections` holds, every selector that a run resolves gives no hex or one, as
    /// `on_board(target)` and `random(unoccupied(adjacent(target)), 1)` do, and there are at most `FewSelectors`
    /// selectors and `FewInts` integers: a run works out its integers and those hexes in room of its own, with no
    /// value set.
    bool OneHexes = false;
    /// The integers of tables whose integers are all constants, as those of plain tables are, index for index, set by
    /// `Settle`; empty for other tables.
    std::vector<int> Constants;
    /// The selectors that tables with flat selections resolve, in index order.
    std::vector<int> Resolved;

    /// The integers that a run of tables whose selectors are all reference points works out in its own room.
    static constexpr std::size_t FewInts = 16;
    /// The selectors of tables whose resolved selections a run keeps in its own room.
    static constexpr std::size_t FewSelectors = 16;

    /// Every selector is one of the run's reference points (target, self, source) and every integer a constant, as in
    /// most keyword scripts: nothing needs evaluating, and a run reads each entry where it stands.
    bool IsPlain() const;
    /// Sets `Plain`, `Constants`, the flat forms of the counts and selections, `OnlyPoints` and `FlatSelections`, once
    /// the tables are complete.
    /// `actionSelectors` are the selectors that the script's actions read.
    void Settle(std::span<const int> actionSelectors);

    /// Resolves every selector in index order, then every integer, against the context's state; of tables with flat
    /// selections, only the selectors that a run reads, which come out as they would.
    /// The result's type is in "core/scripts/values/script_value_set.h".
    ScriptValueSet Evaluate(const ScriptContext& ctx) const;
    /// Computes every integer into `ints`, index for index, as `Evaluate` would, each count of a common shape in its
    /// flat form; for tables where `OnlyPoints` holds.
    void EvaluateInts(const ScriptContext& ctx, std::span<int, FewInts> ints) const;
    /// Computes each resolved selection into `hexes`, selector for selector, and every integer, as `Evaluate` would;
    /// for tables where `OneHexes` holds. Returns where the integers are read, index for index: `room`, or `Constants`
    /// where every integer is a constant.
    const int* EvaluateOneHexes(const ScriptContext& ctx, std::span<int, FewInts> room, OneHexSelections& hexes) const;
};

/// Value tables written as a single selector, without actions: a spell's targets, a keyword's area of influence.
struct SelectorTable {
    ScriptValueDefinitions Definitions;
    int MainSelector = 0;

    bool IsEmpty() const { return Definitions.Selectors.empty(); }

    /// The hexes of the main selector, in the order it produced them; none for an empty table.
    HexList Evaluate(const ScriptContext& ctx) const;
};

} // namespace veyrun
