#include "core/scripts/values/script_value_set.h"

#include "core/battle/battle_state.h"
#include "core/util/arrays.h"

namespace veyrun {
namespace {

bool ReadsInt(HexSelector::Kind kind) {
    using enum HexSelector::Kind;
    return kind == FrontLine || kind == FrontLines || kind == Line || kind == Random || kind == WithinDistance ||
           kind == AtDistance || kind == UnitsWithHealthUnder;
}

bool IsPoint(const std::vector<HexSelector>& selectors, int index) {
    return IsValidIndex(selectors, index) && IsReferencePoint(selectors[static_cast<std::size_t>(index)].Type);
}

const HexSelector* SelectorAt(const std::vector<HexSelector>& selectors, int index) {
    return IsValidIndex(selectors, index) ? &selectors[static_cast<std::size_t>(index)] : nullptr;
}

/// The flat form of counting the selector, where it has one of the common shapes.
FlatCount FlatFormOfCount(const std::vector<HexSelector>& selectors, int counted) {
    using enum HexSelector::Kind;
    using Shape = FlatCount::Shape;
    const HexSelector* selector = SelectorAt(selectors, counted);
    if (!selector) return {};
    const HexSelector* related = SelectorAt(selectors, selector->RelSelector);
    if (!related) return {};
    // Pawns of some sides on the walkable neighbours of a point.
    const auto pawnsAround = [&](const HexSelector& pawns, int leftOut) -> FlatCount {
        const HexSelector* around = SelectorAt(selectors, pawns.RelSelector);
        if (pawns.Type != Pawns || !around || around->Type != Adjacent || !IsPoint(selectors, around->RelSelector))
            return {};
        return {Shape::PawnsAround, around->RelSelector, leftOut, static_cast<int>(pawns.RelTargetMask)};
    };
    switch (selector->Type) {
    case Sub: {
        const HexSelector* taken = SelectorAt(selectors, selector->IntValue);
        if (!taken) return {};
        if (taken->Type == RearArc && IsPoint(selectors, selector->RelSelector) &&
            IsPoint(selectors, taken->RelSelector))
            return {Shape::OutsideRearArc, selector->RelSelector, taken->RelSelector};
        if (IsReferencePoint(taken->Type)) return pawnsAround(*related, selector->IntValue);
        return {};
    }
    case Pawns: return pawnsAround(*selector, FlatCount::NoPoint);
    case HexesWithFlag:
        if (related->Type == Coords) return {Shape::FlagAt, related->IntValue, related->IntValue1, selector->IntValue};
        return {};
    case OccupiedBy:
        if (related->Type == Board) return {Shape::UnitOnBoard, selector->IntValue};
        return {};
    default: return {};
    }
}

/// Whether the selector must be resolved even where nothing reads it: a random choice draws, and the last spell's
/// hexes are worked out by the spell's own rules.
bool ResolvesForItself(HexSelector::Kind kind) {
    using enum HexSelector::Kind;
    return kind == Random || kind == LastSpellUsedTarget || kind == LastSpellUsedHighlight;
}

/// Calls `read` with each selector that resolving one of this kind reads.
template <class Read>
void ForSelectorsRead(const HexSelector& selector, Read read) {
    using enum HexSelector::Kind;
    switch (selector.Type) {
    case Target:
    case Self:
    case Source:
    case Board:
    case PlayerHero:
    case EnemyHero:
    case BoardArea:
    case Coords:
    case Border:
    case LastSpellUsedTarget:
    case LastSpellUsedHighlight: return;
    case Sum:
    case Sub: read(selector.IntValue); break;
    default: break;
    }
    read(selector.RelSelector);
}

/// Calls `read` with each selector that computing the integer reads.
template <class Read>
void ForSelectorsRead(const IntValueDefinition& definition, Read read) {
    using enum IntValueDefinition::Kind;
    switch (definition.Type) {
    case Distance: read(definition.Arg1); [[fallthrough]];
    case Count:
    case GetBaseAttack:
    case GetAtk:
    case GetHp:
    case GetMaxHp:
    case GetCost:
    case GetStacks:
    case GetStacksTotal:
    case IsPlayers:
    case HasKeyword:
    case HasFlag: read(definition.Arg0); break;
    default: break;
    }
}

} // namespace

Pawn* ResolvedSelector::PawnOn(BattleState& state, HexCoords hex) {
    return state.PawnsManager.TryGetPawn(hex);
}

SelectedPawns ResolvedSelector::Pawns(BattleState& state) const {
    if (EntombedHero) {
        return {EntombedHero};
    }
    SelectedPawns pawns;
    for (const HexCoords hex : Hexes) {
        Pawn* pawn = PawnOn(state, hex);
        // A boss whose own hex is selected takes its turn there, not at one of its parts.
        if (pawn && (pawn->Coordinates == hex || !Contains(pawn->Coordinates))) TryAdd(pawns, pawn);
    }
    return pawns;
}

bool ScriptValueDefinitions::IsPlain() const {
    return std::ranges::all_of(Selectors,
                               [](const HexSelector& selector) { return IsReferencePoint(selector.Type); }) &&
           std::ranges::all_of(IntValues, [](const IntValueDefinition& definition) {
               return definition.Type == IntValueDefinition::Kind::Constant;
           });
}

void ScriptValueDefinitions::Settle(std::span<const int> actionSelectors) {
    Plain = IsPlain();
    Constants.clear();
    if (Plain) {
        for (const IntValueDefinition& definition : IntValues)
            Constants.push_back(definition.Arg0);
    }

    // The selectors that a run without evaluated tables would have to resolve: those that its actions and integers
    // read, other than a count in its flat form, and those that these read in turn.
    std::vector<bool> read(Selectors.size(), false);
    const auto markRead = [&](int index) {
        if (IsValidIndex(read, index)) read[static_cast<std::size_t>(index)] = true;
    };
    for (const int index : actionSelectors)
        markRead(index);
    for (IntValueDefinition& definition : IntValues) {
        if (definition.Type == IntValueDefinition::Kind::Count)
            definition.Flat = FlatFormOfCount(Selectors, definition.Arg0);
        if (definition.Flat.Type != FlatCount::Shape::None) continue;
        ForSelectorsRead(definition, markRead);
    }
    // Entries read only earlier ones, so one pass downwards reaches every selector read.
    for (std::size_t index = Selectors.size(); index-- > 0;) {
        if (ResolvesForItself(Selectors[index].Type)) read[index] = true;
        if (read[index]) ForSelectorsRead(Selectors[index], markRead);
    }
    OnlyPoints = IntValues.size() <= FewInts;
    for (std::size_t index = 0; index < Selectors.size(); ++index)
        OnlyPoints = OnlyPoints && (!read[index] || IsReferencePoint(Selectors[index].Type));
}

void ScriptValueDefinitions::EvaluateInts(const ScriptContext& ctx, std::span<int, FewInts> ints) const {
    for (std::size_t index = 0; index < IntValues.size(); ++index) {
        const IntValueDefinition& definition = IntValues[index];
        if (definition.Type == IntValueDefinition::Kind::Constant) {
            ints[index] = definition.Arg0;
        } else if (definition.Flat.Type != FlatCount::Shape::None) {
            ints[index] = CountFlat(definition.Flat, *this, ctx);
        } else {
            ints[index] = EvaluateInt(definition, *this, std::span(ints.data(), index), ctx);
        }
    }
}

ScriptValueSet ScriptValueDefinitions::Evaluate(const ScriptContext& ctx) const {
    ScriptValueSet values;
    // Entries refer only to earlier ones, so working upwards needs no recursion however long a chain is. An integer
    // draws nothing and reads only selectors resolved before it, so computing it ahead of the first selector that needs
    // it gives the value that computing it at that moment would.
    // In line: it runs ahead of every selector that reads an integer, and once at the end.
    const auto computeIntsBelow = [&](std::size_t count) __attribute__((always_inline)) {
        while (values.Ints.size() < count) {
            const IntValueDefinition& definition = IntValues[values.Ints.size()];
            // Most integers of a script are constants, which need nothing of the run.
            values.Ints.emplace_back(definition.Type == IntValueDefinition::Kind::Constant
                                         ? definition.Arg0
                                         : EvaluateInt(definition, values, ctx));
        }
    };
    for (const HexSelector& selector : Selectors) {
        if (ReadsInt(selector.Type)) {
            computeIntsBelow(static_cast<std::size_t>(selector.IntValue) + 1);
        }
        ResolvedSelector& resolved = values.Selectors.emplace_back();
        ResolveSelector(selector, *this, values, ctx, resolved);
    }
    computeIntsBelow(IntValues.size());
    return values;
}

HexList SelectorTable::Evaluate(const ScriptContext& ctx) const {
    if (IsEmpty()) return {};
    const ScriptValueSet values = Definitions.Evaluate(ctx);
    const SelectedHexes& hexes = values.Selector(MainSelector).Hexes;
    return {hexes.begin(), hexes.end()};
}

} // namespace veyrun
