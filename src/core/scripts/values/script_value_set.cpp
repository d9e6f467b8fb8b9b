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

bool ScriptValueDefinitions::HasOnlyPoints() const {
    return IntValues.size() <= FewInts &&
           std::ranges::all_of(Selectors, [](const HexSelector& selector) { return IsReferencePoint(selector.Type); });
}

void ScriptValueDefinitions::EvaluateInts(const ScriptContext& ctx, std::span<int, FewInts> ints) const {
    for (std::size_t index = 0; index < IntValues.size(); ++index) {
        const IntValueDefinition& definition = IntValues[index];
        ints[index] = definition.Type == IntValueDefinition::Kind::Constant
                          ? definition.Arg0
                          : EvaluateInt(definition, *this, std::span(ints.data(), index), ctx);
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
