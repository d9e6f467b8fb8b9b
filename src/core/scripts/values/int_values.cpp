/*
 * Turns one node of a script's integer expressions into its value, read from the battle state, the
 * context and the hexes or pawns that the node's selectors give. A single template, `Compute`,
 * serves both overloads of `EvaluateInt`: one reads a `ScriptValueSet`, the other wraps raw tables
 * in `PointTables`, so both sources must offer `Int` and `Selector` alike. Arithmetic, comparison
 * and constant kinds go on to `ComputeInLine`. Operands are looked up, not computed on demand, so
 * callers must work entries out in index order.
 */
#include "base/log.h"
#include "base/numbers.h"
#include "core/battle/battle_state.h"
#include "core/data/card_data.h"
#include "core/scripts/values/script_value_set.h"
#include "core/util/arrays.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace veyrun {
namespace {

// Rounds up towards positive infinity: a multiplier of 0.5 with 5 spell power gives 2.5 and so 3,
// while -0.5 gives -2.
int ScaledSpellPower(const Player& player, float multiplier) {
    const double power = std::ceil(multiplier * static_cast<float>(player.SpellPower));
    using Limits = std::numeric_limits<int>;
    // NaN has to be caught first, as clamping lets it through and its conversion to int is
    // undefined. The bounds are compared as doubles because a float cannot hold the largest int
    // exactly and would round it up out of range.
    return std::isnan(power) ? 0 : static_cast<int>(std::clamp<double>(power, Limits::min(), Limits::max()));
}

// Accepts both unstable states, whether the card is in the deck or in hand; an index outside the
// deck, negative ones included, counts as not unstable.
bool IsUnstableAt(const BattleDeck& deck, int idxInDeck) {
    if (idxInDeck < 0 || idxInDeck >= std::ssize(deck.CardStates)) {
        return false;
    }
    const CardState state = deck.CardStates[static_cast<std::size_t>(idxInDeck)];
    return state == CardState::InDeckUnstable || state == CardState::InHandUnstable;
}

int CountUnstableSpells(const BattleDeck& deck) {
    int count = 0;
    for (int idx = 0; idx < std::ssize(deck.CardStates); ++idx) {
        // The same index reads both arrays, so `AllCards` needs an entry for each one in
        // `CardStates`. The bool adds 1 or 0.
        count += deck.AllCards[static_cast<std::size_t>(idx)].IsSpell() && IsUnstableAt(deck, idx);
    }
    return count;
}

int CountUnstableSpellsInHand(const BattleDeck& deck) {
    return static_cast<int>(std::ranges::count_if(deck.Hand, [&](const CardPtr& card) {
        // Empty hand slots are skipped, and the state is found through the card's deck index, not
        // its place in the hand.
        return card && card->IsSpell() && IsUnstableAt(deck, card->IdxInDeck);
    }));
}

int CounterValue(const GameStateManager& game, int nameHash) {
    const auto counter = game.ObjectiveSet->TryGetCounterByHashCode(nameHash);
    // An unknown counter reads as 0, just like a known one that stands at 0.
    return counter ? game.CounterValues[*counter] : 0;
}

template <class Selection>
int DistanceBetween(const Selection& from, const Selection& to) {
    // Measures between the first hexes only, so the order of a selection matters. An empty side
    // gives 0, the same as two equal hexes.
    return from.Hexes.empty() || to.Hexes.empty() ? 0 : Distance(from.Hexes.front(), to.Hexes.front());
}

/// A selector that names one of the run's reference points, read where it stands: no hex or one, which yields its
/// pawn as a selection of one hex does.
struct PointSelection {
    // A view that owns nothing: the hexes it points to must outlive the selection.
    std::span<const HexCoords> Hexes;

    int Count() const { return static_cast<int>(Hexes.size()); }

    template <class Visit>
    void ForEachPawn(BattleState& state, Visit visit) const {
        if (Hexes.empty()) return;
        if (Pawn* pawn = state.PawnsManager.TryGetPawn(Hexes.front())) visit(*pawn);
    }
};

/// The integers worked out so far, and the selectors read where they stand, of tables that select only reference
/// points.
struct PointTables {
    const ScriptValueDefinitions& Tables;
    // Holds just the entries before the one being computed, so an operand's index must be lower
    // than its own.
    std::span<const int> Ints;
    const SelectorContextValues& Points;

    int Int(int index) const { return Ints[static_cast<std::size_t>(index)]; }
    PointSelection Selector(int index) const {
        // The index must name a selector of a reference-point kind; for other kinds there is no
        // point to dereference.
        return {*ReferencePoint(Tables.Selectors[static_cast<std::size_t>(index)].Type, Points)};
    }
};

template <class Values>
int Compute(const IntValueDefinition& definition, const Values& values, const ScriptContext& ctx) {
    BattleState& state = ctx.State;
    const auto owner = [&]() -> const Player& { return state.GetPlayer(ctx.OwnerPlayer()); };
    // Adds up a reading over the pawns of the selector in `Arg0`, leaving `Arg1` and `Arg2` free
    // for parameters. No pawns give 0, and an overflowing total wraps.
    const auto sum = [&](auto reading) {
        int total = 0;
        values.Selector(definition.Arg0).ForEachPawn(state, [&](const Pawn& pawn) {
            total = WrappingAdd(total, reading(pawn));
        });
        return total;
    };
    // Each pawn that passes adds 1, so two of three passing sum to 2 and the result is true,
    // stored as 1. An empty selection is false.
    const auto any = [&](auto test) { return sum(test) > 0; };
    // Read on demand, since `Arg1` is a modifier only for the stack kinds; for `Distance` it is a
    // second selector.
    const auto modifier = [&] { return static_cast<Modifier::Kind>(definition.Arg1); };

    using Kind = IntValueDefinition::Kind;
    // clang-format off
    switch (definition.Type) {
    case Kind::SpellCost: return ctx.Card ? ctx.Card->Cost() : 0;
    case Kind::SpellPower: return ScaledSpellPower(owner(), definition.FloatArg);
    case Kind::PlayerSpellPower: return ScaledSpellPower(state.GetPlayer(PlayerId::One), definition.FloatArg);
    case Kind::EnemySpellPower: return ScaledSpellPower(state.GetPlayer(PlayerId::Two), definition.FloatArg);
    case Kind::Round: return state.TurnCounter.RoundNumber;
    case Kind::GetMana: return state.GetPlayer(PlayerId::One).Mana;
    case Kind::GetUnstableSpellCount: return CountUnstableSpells(owner().Deck);
    case Kind::GetUnstableSpellCountInHand: return CountUnstableSpellsInHand(owner().Deck);
    case Kind::GetCounter: return CounterValue(state.GameStateManager, definition.Arg0);
    case Kind::EnemyCardsCount: return state.GetPlayer(PlayerId::Two).Deck.CardsOnHand();
    case Kind::EnviroRuleActive: return Contains(state.GameStateManager.EnvironmentalRules, EnviroRuleId(definition.Arg0));
    case Kind::HasMastery: return HasAll(state.DifficultyInfo().DifficultyMods, static_cast<DifficultyMod>(definition.Arg0));
    case Kind::PlayingAsLady: return !IsVuzo(state.Descriptor->Inventory.Hero);
    case Kind::PlayingAsVuzo: return IsVuzo(state.Descriptor->Inventory.Hero);

    // When raw tables are evaluated, a count with a flat form is answered before this point, so
    // only the others arrive here.
    case Kind::Count: return values.Selector(definition.Arg0).Count();
    case Kind::Distance: return DistanceBetween(values.Selector(definition.Arg0), values.Selector(definition.Arg1));
    case Kind::GetBaseAttack: return sum([](const Pawn& pawn) { return pawn.Attack; });
    case Kind::GetAtk: return sum([](const Pawn& pawn) { return pawn.EffectiveAttack(); });
    case Kind::GetHp: return sum([](const Pawn& pawn) { return pawn.Health; });
    case Kind::GetMaxHp: return sum([](const Pawn& pawn) { return pawn.EffectiveMaxHp(); });
    case Kind::GetCost: return sum([](const Pawn& pawn) { return CardData::EvaluateCost(*pawn.Data, *pawn.Upgrades); });
    case Kind::GetStacks: return sum([&](const Pawn& pawn) { return pawn.GetModifierStacks(modifier()); });
    case Kind::GetStacksTotal: return sum([&](const Pawn& pawn) {
        // Net stacks: 1 of the modifier against 3 of its opposite gives -2, so one pawn can lower
        // the total of the others.
        return WrappingSubtract(pawn.GetModifierStacks(modifier()), pawn.GetModifierStacks(Modifier::OppositeOf(modifier())));
    });
    case Kind::IsPlayers: return any([](const Pawn& pawn) { return pawn.Owner == PlayerId::One; });
    case Kind::HasKeyword: return any([&](const Pawn& pawn) { return pawn.HasKeyword(KeywordId(definition.Arg1)); });
    case Kind::HasFlag: return any([&](const Pawn& pawn) {
        // The flags are spread over two integers, and a single pawn must have them all; flags
        // split between two pawns do not add up.
        return pawn.HasFlagAll(PawnFlagsUtils::FromSerialized(definition.Arg1, definition.Arg2));
    });

    case Kind::Constant:
    case Kind::Value:
    case Kind::IsAttack:
    case Kind::Max:
    case Kind::Min:
    case Kind::Add:
    case Kind::Sub:
    case Kind::Mul:
    case Kind::Div:
    case Kind::Not:
    case Kind::And:
    case Kind::Or:
    case Kind::Equal:
    case Kind::NotEqual:
    case Kind::Lesser:
    case Kind::Greater:
    case Kind::LesserEqual:
    case Kind::GreaterEqual:
        // Every kind of this group is worked out in line, so none comes to the fallback.
        return ComputeInLine(
            definition, [&](int index) { return values.Int(index); }, ctx, [] { return 0; });
    }
    // clang-format on
    LogError("Unknown value type {}", static_cast<int>(definition.Type));
    // Reached only by a type outside the listed kinds. An expression can also yield -1, so only
    // the log tells the two apart.
    return -1;
}

} // namespace

// `values` must already hold the selectors and integers that the definition refers to.
int EvaluateInt(const IntValueDefinition& definition, const ScriptValueSet& values, const ScriptContext& ctx) {
    return Compute(definition, values, ctx);
}

int EvaluateInt(const IntValueDefinition& definition, const ScriptValueDefinitions& tables, std::span<const int> ints,
                const ScriptContext& ctx) {
    // The temporary only refers to the tables and the context's points, which suffices because
    // nothing keeps it after the call.
    return Compute(definition, PointTables{tables, ints, ctx.Values}, ctx);
}

} // namespace veyrun
