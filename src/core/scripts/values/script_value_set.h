#pragma once

#include "base/numbers.h"
#include "core/battle/board/hex.h"
#include "core/scripts/script_context.h"
#include "core/scripts/values/script_value_definitions.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <optional>
#include <span>

namespace veyrun {

class Pawn;

/// Large enough for the whole board.
using SelectedHexes = boost::container::small_vector<HexCoords, 40>;
using SelectedPawns = boost::container::small_vector<Pawn*, 24>;

/// The hexes that one selector chose. Their order matters, and some kinds repeat a hex or leave the grid.
struct ResolvedSelector {
    /// Given outside the class, so that an empty selection is not first cleared byte by byte when it is made: a run
    /// makes one for every selector of its script.
    ResolvedSelector();

    SelectedHexes Hexes;
    /// Set when a hero selector found its hero entombed: the selection then stands for the hero, and `Hexes` holds
    /// the hex it was entombed on.
    Pawn* EntombedHero = nullptr;

    int Count() const { return static_cast<int>(Hexes.size()); }
    bool Contains(HexCoords hex) const { return std::ranges::find(Hexes, hex) != Hexes.end(); }

    /// Each selected pawn once, in hex order; a boss part stands for its boss.
    SelectedPawns Pawns(BattleState& state) const;

    /// Visits the pawns that `Pawns` yields, in its order. Every one is found before the first visit, so a visit that
    /// changes the board changes nothing of the selection.
    template <class Visit>
    void ForEachPawn(BattleState& state, Visit visit) const {
        // One hex yields its pawn, if it has one: without a second hex there is no repeat to drop, nor a list to keep.
        if (Hexes.size() == 1 && !EntombedHero) {
            if (Pawn* pawn = PawnOn(state, Hexes.front())) visit(*pawn);
            return;
        }
        for (Pawn* pawn : Pawns(state))
            visit(*pawn);
    }

private:
    /// The pawn that stands for the hex, as `Pawns` takes it.
    static Pawn* PawnOn(BattleState& state, HexCoords hex);
};

inline ResolvedSelector::ResolvedSelector() = default;

/// A script's value tables as they evaluated at the start of one run, the integers index for index and the selectors
/// from `First` on. It lives on the stack: the inline capacities hold any ordinary script.
struct ScriptValueSet {
    boost::container::small_vector<ResolvedSelector, 16> Selectors;
    boost::container::small_vector<int, 32> Ints;
    /// The index of the selector in the first slot: tables with flat selections make no slot for the selectors below
    /// the first that a run reads, which nothing reads.
    int First = 0;

    const ResolvedSelector& Selector(int index) const { return Selectors[static_cast<std::size_t>(index - First)]; }
    int Int(int index) const { return Ints[static_cast<std::size_t>(index)]; }
};

/// The selection of a selector that names one of the run's reference points: the target, the script's own hex, or
/// the source, which a run without one does not have. Every other kind is resolved against the board, and has none.
inline std::optional<std::span<const HexCoords>> ReferencePoint(HexSelector::Kind kind,
                                                                const SelectorContextValues& points) {
    switch (kind) {
    case HexSelector::Kind::Target: return std::span(&points.Target, 1);
    case HexSelector::Kind::Self: return std::span(&points.Self, 1);
    case HexSelector::Kind::Source:
        return points.Source.x == OffBoard.x ? std::span<const HexCoords>() : std::span(&points.Source, 1);
    default: return std::nullopt;
    }
}

inline bool IsReferencePoint(HexSelector::Kind kind) {
    return ReferencePoint(kind, {}).has_value();
}

/// Resolves one selector that is not a reference point into `result`, which starts empty, against the board.
void ResolveOnBoard(const HexSelector& selector, const ScriptValueDefinitions& tables, const ScriptValueSet& values,
                    const ScriptContext& ctx, ResolvedSelector& result);

/// Resolves one selector into `result`, which starts empty. `values` holds the selectors before it and the integers it
/// refers to; `result` may be its next slot, so that the hexes are written where they stay. In line, as the reference
/// points, which most keyword scripts select, need nothing of the board.
inline void ResolveSelector(const HexSelector& selector, const ScriptValueDefinitions& tables,
                            const ScriptValueSet& values, const ScriptContext& ctx, ResolvedSelector& result) {
    if (const auto point = ReferencePoint(selector.Type, ctx.Values)) {
        // No hex or one.
        if (!point->empty()) result.Hexes.emplace_back(point->front());
    } else {
        ResolveOnBoard(selector, tables, values, ctx, result);
    }
}

/// Resolves a selection in its flat form into `result`, which starts empty, as `ResolveSelector` would resolve it.
/// `ints` holds the tables' integers.
void SelectFlat(const FlatSelection& flat, const ScriptValueDefinitions& tables, std::span<const int> ints,
                const ScriptContext& ctx, ResolvedSelector& result);

/// The hex that a selection in a flat form of one hex at most (`FlatSelection::OneHexAtMost`) gives, if any, as
/// `SelectFlat` would give it, with the same draws. `ints` holds the tables' integers.
std::optional<HexCoords> SelectFlatHex(const FlatSelection& flat, const ScriptValueDefinitions& tables,
                                       std::span<const int> ints, const ScriptContext& ctx);

/// The count that the flat form gives: what counting its evaluated selection would give.
int CountFlat(const FlatCount& flat, const ScriptValueDefinitions& tables, const ScriptContext& ctx);

/// The integer of a kind that reads only the event or integers before it, each as `read(index)` gives it, or what
/// `otherwise()` gives for any other kind. In line: most integers of a rule are such, and a call costs more than
/// working one out.
template <class ReadInt, class Otherwise>
[[gnu::always_inline]] inline int ComputeInLine(const IntValueDefinition& definition, ReadInt read,
                                                const ScriptContext& ctx, Otherwise otherwise) {
    const auto a = [&] { return read(definition.Arg0); };
    const auto b = [&] { return read(definition.Arg1); };
    using Kind = IntValueDefinition::Kind;
    switch (definition.Type) {
    case Kind::Constant: return definition.Arg0;
    case Kind::Value: return ctx.Value;
    case Kind::IsAttack: return ctx.HasFlag(ScriptContextFlags::IsAttack);
    case Kind::Max: return std::max(a(), b());
    case Kind::Min: return std::min(a(), b());
    case Kind::Add: return WrappingAdd(a(), b());
    case Kind::Sub: return WrappingSubtract(a(), b());
    case Kind::Mul: return WrappingMultiply(a(), b());
    case Kind::Div: return b() == 0 ? 0 : WrappingDivide(a(), b());
    case Kind::Not: return a() == 0;
    case Kind::And: return a() != 0 && b() != 0;
    case Kind::Or: return a() != 0 || b() != 0;
    case Kind::Equal: return a() == b();
    case Kind::NotEqual: return a() != b();
    case Kind::Lesser: return a() < b();
    case Kind::Greater: return a() > b();
    case Kind::LesserEqual: return a() <= b();
    case Kind::GreaterEqual: return a() >= b();
    default: return otherwise();
    }
}

/// Computes one integer. `values` holds the selectors and integers it refers to.
int EvaluateInt(const IntValueDefinition& definition, const ScriptValueSet& values, const ScriptContext& ctx);

/// The same, for tables whose selectors are all reference points: `ints` holds the integers before it.
int EvaluateInt(const IntValueDefinition& definition, const ScriptValueDefinitions& tables, std::span<const int> ints,
                const ScriptContext& ctx);

/// The direction as a facing. `None` when it is taken between two equal hexes, or was to be chosen and was not.
Direction GetDirection(DirectionDefinition definition, const SelectorContextValues& points, BattleState& state);

/// The direction as the step by which the pawn on `pushed` is pushed.
HexCoords GetPushOffset(DirectionDefinition definition, const SelectorContextValues& points, HexCoords pushed,
                        BattleState& state);

} // namespace veyrun
