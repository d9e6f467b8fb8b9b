#include "core/scripts/values/script_value_set.h"

#include "core/battle/battle_state.h"
#include "core/util/arrays.h"

#include <optional>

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

/// The filter of a flat selection that a selector of the kind is, if any.
std::optional<FlatSelection::Keep> FlatFilter(HexSelector::Kind kind) {
    using enum HexSelector::Kind;
    using Keep = FlatSelection::Keep;
    switch (kind) {
    case OnBoard: return Keep::OnBoard;
    case Unoccupied: return Keep::Unoccupied;
    case Pawns: return Keep::Pawns;
    default: return std::nullopt;
    }
}

/// The step of a flat selection that a selector of the kind is, if any.
std::optional<FlatSelection::Step> FlatStep(HexSelector::Kind kind) {
    using enum HexSelector::Kind;
    using Step = FlatSelection::Step;
    switch (kind) {
    case Adjacent: return Step::Adjacent;
    case AdjacentPattern: return Step::AdjacentPattern;
    case Nearby: return Step::Nearby;
    case NearbyPattern: return Step::NearbyPattern;
    case Front: return Step::Front;
    case Back: return Step::Back;
    default: return std::nullopt;
    }
}

/// The flat form of the selection, where it has one of the shapes that `FlatSelection` works out.
FlatSelection FlatFormOfSelection(const std::vector<HexSelector>& selectors, const HexSelector& selection) {
    FlatSelection flat;
    const HexSelector* selector = &selection;
    // From the outside in: a random choice, a filter, a step, and the hex that they start from.
    if (selector->Type == HexSelector::Kind::Random) {
        flat.Random = selector->IntValue;
        selector = SelectorAt(selectors, selector->RelSelector);
    }
    if (const auto filter = selector ? FlatFilter(selector->Type) : std::nullopt) {
        flat.Kept = *filter;
        flat.Mask = selector->RelTargetMask;
        selector = SelectorAt(selectors, selector->RelSelector);
    }
    if (const auto step = selector ? FlatStep(selector->Type) : std::nullopt) {
        flat.Then = *step;
        selector = SelectorAt(selectors, selector->RelSelector);
    }
    if (!selector) return {};
    if (IsReferencePoint(selector->Type)) {
        flat.From = FlatSelection::Start::Point;
        flat.A = static_cast<int>(selector - selectors.data());
    } else if (selector->Type == HexSelector::Kind::Coords) {
        flat.From = FlatSelection::Start::Fixed;
        flat.A = selector->IntValue;
        flat.B = selector->IntValue1;
    } else {
        return {};
    }
    return flat;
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

/// The integers of tables whose integers read only reference points, each count of a common shape in its flat form,
/// into `ints`, index for index.
void EvaluateIntsOnPoints(const ScriptValueDefinitions& tables, const ScriptContext& ctx, int* ints) {
    // The count is read once: a write through `ints` might otherwise change the table's size, for all the compiler
    // knows, and it would read it again for each integer.
    const std::span<const IntValueDefinition> definitions = tables.IntValues;
    for (std::size_t index = 0; index < definitions.size(); ++index) {
        const IntValueDefinition& definition = definitions[index];
        // Constants first, as most integers are.
        if (definition.Type == IntValueDefinition::Kind::Constant) {
            ints[index] = definition.Arg0;
            continue;
        }
        ints[index] = ComputeInLine(
            definition, [&](int read) { return ints[read]; }, ctx,
            [&] {
                if (definition.Flat.Type != FlatCount::Shape::None) return CountFlat(definition.Flat, tables, ctx);
                return EvaluateInt(definition, tables, std::span<const int>(ints, index), ctx);
            });
    }
}

/// Tables with flat selections, evaluated: the integers first, which read nothing that a selection changes, then the
/// selectors that a run reads or that draw, in index order, so that the draws come as they would. Those between them
/// stay empty, and those below the first have no slot, as nothing reads them.
ScriptValueSet EvaluateFlat(const ScriptValueDefinitions& tables, const ScriptContext& ctx) {
    ScriptValueSet values;
    values.Ints.resize(tables.IntValues.size(), boost::container::default_init);
    EvaluateIntsOnPoints(tables, ctx, values.Ints.data());
    if (tables.Resolved.empty()) return values;
    values.First = tables.Resolved.front();
    // One by one, which costs less than making room for several at once.
    for (int slots = tables.Resolved.back() - values.First; slots >= 0; --slots)
        values.Selectors.emplace_back();
    for (const int index : tables.Resolved) {
        const HexSelector& selector = tables.Selectors[static_cast<std::size_t>(index)];
        ResolvedSelector& resolved = values.Selectors[static_cast<std::size_t>(index - values.First)];
        if (const auto point = ReferencePoint(selector.Type, ctx.Values)) {
            if (!point->empty()) resolved.Hexes.emplace_back(point->front());
        } else {
            SelectFlat(selector.Flat, tables, std::span(values.Ints.data(), values.Ints.size()), ctx, resolved);
        }
    }
    return values;
}

/// Sets the flat forms of the selections and `FlatSelections`, once `OnlyPoints` is settled.
void SettleFlatSelections(ScriptValueDefinitions& tables, std::span<const int> actionSelectors) {
    std::vector<HexSelector>& selectors = tables.Selectors;
    tables.Resolved.clear();
    tables.OneHexes = false;
    for (HexSelector& selector : selectors)
        selector.Flat = IsReferencePoint(selector.Type) ? FlatSelection{} : FlatFormOfSelection(selectors, selector);
    // The integers are worked out before any selector, so they may read only what needs no selection.
    tables.FlatSelections =
        !tables.OnlyPoints && std::ranges::all_of(tables.IntValues, [&](const IntValueDefinition& definition) {
            bool onPoints = true;
            if (definition.Flat.Type == FlatCount::Shape::None)
                ForSelectorsRead(definition, [&](int index) { onPoints = onPoints && IsPoint(selectors, index); });
            return onPoints;
        });
    if (!tables.FlatSelections) return;
    std::vector<bool> resolved(selectors.size(), false);
    for (const int index : actionSelectors) {
        if (IsValidIndex(resolved, index)) resolved[static_cast<std::size_t>(index)] = true;
    }
    for (std::size_t index = 0; index < selectors.size(); ++index) {
        const HexSelector& selector = selectors[index];
        if (!resolved[index] && !ResolvesForItself(selector.Type)) continue;
        const bool flat =
            selector.Flat.From != FlatSelection::Start::None &&
            (selector.Flat.Random == FlatSelection::NoRandom || IsValidIndex(tables.IntValues, selector.Flat.Random));
        if (!IsReferencePoint(selector.Type) && !flat) {
            tables.FlatSelections = false;
            tables.Resolved.clear();
            return;
        }
        tables.Resolved.push_back(static_cast<int>(index));
    }
    tables.OneHexes = selectors.size() <= ScriptValueDefinitions::FewSelectors &&
                      tables.IntValues.size() <= ScriptValueDefinitions::FewInts &&
                      std::ranges::all_of(tables.Resolved, [&](int index) {
                          const HexSelector& selector = selectors[static_cast<std::size_t>(index)];
                          return IsReferencePoint(selector.Type) || selector.Flat.OneHexAtMost(tables.IntValues);
                      });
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
    if (std::ranges::all_of(IntValues, [](const IntValueDefinition& definition) {
            return definition.Type == IntValueDefinition::Kind::Constant;
        })) {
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
    SettleFlatSelections(*this, actionSelectors);
}

void ScriptValueDefinitions::EvaluateInts(const ScriptContext& ctx, std::span<int, FewInts> ints) const {
    EvaluateIntsOnPoints(*this, ctx, ints.data());
}

const int* ScriptValueDefinitions::EvaluateOneHexes(const ScriptContext& ctx, std::span<int, FewInts> room,
                                                    OneHexSelections& hexes) const {
    // Integers that are all constants, as in most such rules, are read where they stand.
    const bool constants = Constants.size() == IntValues.size();
    if (!constants) EvaluateIntsOnPoints(*this, ctx, room.data());
    const std::span<const int> ints(constants ? Constants.data() : room.data(), IntValues.size());
    for (const int index : Resolved) {
        const HexSelector& selector = Selectors[static_cast<std::size_t>(index)];
        std::optional<HexCoords> hex;
        if (const auto point = ReferencePoint(selector.Type, ctx.Values)) {
            if (!point->empty()) hex = point->front();
        } else {
            hex = SelectFlatHex(selector.Flat, *this, ints, ctx);
        }
        if (!hex) continue;
        hexes.Hexes[static_cast<std::size_t>(index)] = *hex;
        hexes.Given |= static_cast<std::uint16_t>(1u << index);
    }
    return ints.data();
}

ScriptValueSet ScriptValueDefinitions::Evaluate(const ScriptContext& ctx) const {
    if (FlatSelections) return EvaluateFlat(*this, ctx);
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
