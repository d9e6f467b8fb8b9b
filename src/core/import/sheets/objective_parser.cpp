/*
 * Turns the text of objective cells into counter definitions and into formulas, which are kept as
 * flat lists of nodes. For a counter, TryParseCounter reads the name and the function word, looks
 * the word up in a table of member functions, and lets the matching CounterReader method consume
 * the arguments. For a formula, FormulaReader reads one comparison at a time and TryParseFormula
 * links them by index. Both work directly on the caller's token stream, so whatever they consume
 * is gone for the caller too. Counter parsing takes a non-empty error text as failure, so that
 * text must be empty when it starts.
 */
#include "core/import/sheets/objective_parser.h"

#include "base/numbers.h"
#include "core/import/id_allocator.h"
#include "core/import/parse_functions.h"
#include "core/import/word_table.h"
#include "core/util/arrays.h"
#include "core/util/token_stream.h"

namespace veyrun::ObjectiveParser {

namespace {

using enum Token::Kind;
using Counter = CounterDefinition::CounterKind;

/// The position of the first argument or counter of that name, or -1.
template <class Named>
int FindByName(std::span<const Named> list, std::string_view name) {
    // The first match wins, so an earlier entry hides a later one of the same name.
    const Named* found = TryFind(list, [&](const Named& entry) { return entry.Name == name; });
    return found ? static_cast<int>(found - list.data()) : -1;
}

/// Reads the arguments of one counter function into `Result`. A fault shows only in the error text.
struct CounterReader {
    const IdAllocator& Ids;
    // A view into the caller's list, good for one call: the caller appends to that list once the
    // counter is returned.
    std::span<const CounterDefinition> OtherCounters;
    Arguments ObjectiveArguments;
    TokenStream& Tok;
    std::string& Error;
    // Starts with its name alone; TryParseCounter sets the kind before the argument method runs,
    // so that the method can replace it.
    CounterDefinition Result;

    // The nullopt return type lets callers with different optional results return the report
    // directly. The message goes in as a format argument, so braces in sheet text that it quotes
    // are not read as placeholders.
    std::nullopt_t Report(std::string_view message) {
        return Fail(Error, "Error while parsing counter {}: {}\nContext: {}", Result.Name, message, Tok.DebugInfo());
    }

    // Tries an argument name first, then `#` with a slot number, then a unit id, so an argument
    // hides a unit with the same id. On failure the offending token is still current, which lets
    // callers quote it in their own message.
    bool ReadUnit() {
        // Stays at -1 when the unit is written out, in which case the result is in `Pawn` instead.
        Result.UnitArgumentIndex = FindByName(ObjectiveArguments, Tok.Current.Value);
        if (Result.UnitArgumentIndex >= 0) {
            Tok.Next();
        } else if (Tok.TryEat(Hash)) {
            // Slots are counted from 1 in the sheet and from 0 here: `#1` becomes slot 0.
            Result.Pawn = UnitReference::Slot(WrappingSubtract(Tok.GetInt(), 1));
        } else if (Ids.Units.IsDefined(Tok.Current.Value)) {
            Result.Pawn = UnitReference(Ids.Units[Tok.GetString()]);
        } else {
            Report(fmt::format("Unit {} not found", Tok.Current.Value));
            return false;
        }
        return true;
    }

    /// "any" makes the counter one of kind `any`; otherwise a unit follows.
    bool ReadUnitOrAny(Counter any) {
        // With "any" neither `Pawn` nor the argument index is written; the kind alone tells that
        // no unit was named.
        if (!Tok.TryEatString("any")) return ReadUnit();
        Result.Kind = any;
        return true;
    }

    void ReadPlayer() {
        // Player one is just a filler that lets parsing go on after a bad word; what rejects the
        // counter is the text in `Error`.
        Result.TargetPlayer = ParseFunctions::TryParsePlayerId(Tok.GetString(), Error).value_or(PlayerId::One);
    }

    void ReadLastPlayer() {
        Tok.Eat(Comma);
        ReadPlayer();
    }

    // Consumes no token. As with the other methods except TwoCounters, the closing parenthesis is
    // left to TryParseCounter.
    void Nothing() {}
    void OnlyUnit() { ReadUnit(); }

    void UnitAndPlayer() {
        if (ReadUnit()) ReadLastPlayer();
    }

    // Takes `hero`, `any` or a unit, then a player: `death(hero, enemy)` changes the preset
    // SpecificUnitDeath to HeroDeath, while a named unit leaves it as it is.
    void Death() {
        if (Tok.TryEatString("hero")) {
            Result.Kind = Counter::HeroDeath;
        } else if (!ReadUnitOrAny(Counter::AnyUnitDeath)) {
            Report(fmt::format("Invalid unit id {}", ToString(Tok.Current.Type)));
            return;
        }
        ReadLastPlayer();
    }

    void DamageTaken() {
        if (ReadUnitOrAny(Counter::DamageTakenAny)) return ReadLastPlayer();
        Report(fmt::format("Pawn {} was not found", Tok.Current.Value));
    }

    // The group words are tried before card ids, so a card whose id is `spell` could not be
    // counted by itself. No player follows in this list.
    void CardsPlayed() {
        constexpr Word<Counter> Groups[] = {
            {"any", Counter::AnyCardPlayed}, {"pawn", Counter::UnitCardPlayed}, {"spell", Counter::SpellCardPlayed}};
        const std::string word = Tok.GetString();
        if (const auto kind = FindWord(Groups, word)) {
            Result.Kind = *kind;
        } else if (const auto card = Ids.TryGetCard(word)) {
            Result.Card = *card;
        } else {
            Report(fmt::format("Card {} was not found", word));
        }
    }

    void SpecialHexes() {
        const std::string name = Tok.GetString();
        if (const auto hex = Ids.SpecialHexes.TryGet(name)) {
            Result.Arg1 = hex->Idx;
        } else {
            Report(fmt::format("Special hex {} not found", name));
        }
    }

    // Three arguments in fixed order: unit or `any`, keyword, player. A unit that fails has been
    // reported by ReadUnit, so the method just stops.
    void UnitsWithKeyword() {
        if (!ReadUnitOrAny(Counter::UnitWithKeywordAny)) return;
        Tok.Eat(Comma);
        const std::string name = Tok.GetString();
        if (const auto keyword = Ids.Keywords.TryGet(name)) {
            Result.Keyword = *keyword;
            ReadLastPlayer();
        } else {
            Report(fmt::format("Keyword {0} in 'units_with_keyword(_,{0},_,_) is not defined", name));
        }
    }

    /// Operands are kept as offsets back from this counter, so that the objective can lie anywhere in a set.
    std::optional<int> OffsetOf(const std::string& name) {
        const int position = FindByName(OtherCounters, name);
        // With three earlier counters, a name at position 1 gives 1 - 3 = -2. The new counter will
        // itself stand at position 3, and 3 - 2 leads back to 1. The offset is therefore always
        // negative, and a counter can't refer to itself or to a later one.
        if (position >= 0) return position - Count(OtherCounters);
        return Report(fmt::format("Counter {} is not defined. Counters in {}() have to be defined before add()", name,
                                  Result.Kind == Counter::Add ? "add" : "sub"));
    }

    /// The names are looked up once the list is closed.
    void TwoCounters() {
        const std::string first = Tok.GetString();
        Tok.Eat(Comma);
        const std::string second = Tok.GetString();
        Tok.Eat(Paren_Right);
        // Tells TryParseCounter that the parenthesis is already consumed; without this it would
        // demand a second one.
        ListClosed = true;
        const std::optional<int> firstOffset = OffsetOf(first);
        // The second name is looked up only if the first was found, so two unknown names give one
        // report.
        const std::optional<int> secondOffset = firstOffset ? OffsetOf(second) : std::nullopt;
        if (secondOffset) {
            Result.Arg1 = *firstOffset;
            Result.Arg2 = *secondOffset;
        }
    }

    // Set by a method that has eaten the closing parenthesis itself. It comes last, with a
    // default, so that the braced initialisation in TryParseCounter can leave it out.
    bool ListClosed = false;
};

// Binds a function word to its preset kind and to the method that reads its arguments.
struct CounterFunction {
    /// What the counter becomes unless its arguments say otherwise.
    Counter Kind;
    void (CounterReader::*ReadArguments)();
};

// A new counter function needs a row here and a method that stops before the closing parenthesis,
// or sets `ListClosed` if it doesn't.
constexpr Word<CounterFunction> CounterFunctions[] = {
    {"none", {Counter::None, &CounterReader::Nothing}},
    {"death", {Counter::SpecificUnitDeath, &CounterReader::Death}},
    {"damage_taken", {Counter::DamageTakenSpecific, &CounterReader::DamageTaken}},
    {"cards_played", {Counter::SpecificCardPlayed, &CounterReader::CardsPlayed}},
    {"count_units", {Counter::CountUnits, &CounterReader::UnitAndPlayer}},
    {"landshaped", {Counter::LandshapeCount, &CounterReader::ReadPlayer}},
    {"healed_to_full", {Counter::HealedToFull, &CounterReader::OnlyUnit}},
    {"special_hexes", {Counter::CountSpecialHexes, &CounterReader::SpecialHexes}},
    {"units_with_keyword", {Counter::UnitWithKeywordSpecific, &CounterReader::UnitsWithKeyword}},
    {"add", {Counter::Add, &CounterReader::TwoCounters}},
    {"sub", {Counter::Sub, &CounterReader::TwoCounters}},
};

// Names that formulas understand without a definition. `add` and `sub` don't know them, since
// OffsetOf searches only the objective's own counters.
constexpr Word<int> InternalCounters[] = {
    {"turn", CounterDefinition::TurnCounterIdx},
    {"victory", CounterDefinition::VictoryStatus},
    {"strategic_hexes", CounterDefinition::ObjectiveHexes},
    {"player_hexes_consumed", CounterDefinition::PlayerHexesConsumed},
    {"all_enemies_killed", CounterDefinition::AllEnemiesDefeated},
    {"enemies_left", CounterDefinition::EnemiesLeft},
};

// The same `=` token that assigns a counter's function means equality here. Joins and other tokens
// give no value, which ReadComparison reports.
std::optional<ComparisonOp> ToComparison(Token::Kind token) {
    switch (token) {
    case Operator_EQUAL: return ComparisonOp::Equal;
    case Operator_GREATER: return ComparisonOp::Greater;
    case Operator_GREATER_EQUAL: return ComparisonOp::GreaterEqual;
    case Operator_LESSER: return ComparisonOp::Lesser;
    case Operator_LESSER_EQUAL: return ComparisonOp::LesserEqual;
    default: return std::nullopt;
    }
}

struct FormulaReader {
    std::span<const CounterDefinition> Counters;
    Arguments ObjectiveArguments;
    TokenStream& Tok;
    std::string& Error;

    bool AtOperand() const { return Tok.Is(String) || Tok.Is(Integer); }

    // The order settles name clashes: built-in counter, integer, objective argument, then custom
    // counter. So `turn` means the built-in one even if the objective defines a counter called
    // `turn`, and an argument hides a counter of the same name.
    std::optional<FormulaArgument> Resolve(const std::string& text) const {
        if (const auto counter = FindWord(InternalCounters, text)) return {{ArgKind::InternalCounter, *counter}};
        if (const auto constant = ParseInt(text)) return {{ArgKind::Constant, *constant}};
        if (const int slot = FindByName(ObjectiveArguments, text); slot >= 0) return {{ArgKind::ConstantSlot, slot}};
        if (const int counter = FindByName(Counters, text); counter >= 0) return {{ArgKind::CustomCounter, counter}};
        return Fail(Error, "Invalid objective formula argument: {}", text);
    }

    std::optional<LogicalNode> ReadComparison() {
        if (!AtOperand()) {
            return Fail(Error, "Invalid token in formula: {}\nContext: {}", ToString(Tok.Current.Type),
                        Tok.DebugInfo());
        }
        // Copied because advancing the stream replaces the current token, and the text is needed
        // later for the lookup and the error message.
        const std::string leftText = Tok.Current.Value;
        Tok.Next();
        const Token::Kind operatorToken = Tok.Current.Type;
        Tok.Next();
        const auto comparison = ToComparison(operatorToken);
        if (!comparison || !AtOperand()) {
            return Fail(Error, "Error while parsing objective formula: {} {} {}. Invalid token\nContext: {}", leftText,
                        ToString(operatorToken), ToString(Tok.Current.Type), Tok.DebugInfo());
        }
        const auto left = Resolve(leftText);
        // The right operand is still the current token here, so the stream may advance only after
        // this lookup. It is skipped when the left one failed, which keeps the report to a single
        // cause.
        const auto right = left ? Resolve(Tok.Current.Value) : std::nullopt;
        Tok.Next();
        if (!right) return std::nullopt;
        return LogicalNode{.Type = LogicalNodeType::Eval, .Eval = {*comparison, *left, *right}};
    }
};

} // namespace

std::optional<CounterDefinition> TryParseCounter(const IdAllocator& ids,
                                                 std::span<const CounterDefinition> otherCounters, Arguments arguments,
                                                 TokenStream& tok, std::string& error) {
    CounterReader reader{ids, otherCounters, arguments, tok, error, {.Name = tok.GetString()}};
    // A lambda, so that a message names the token that is current when the check fails, not the
    // one at this point.
    const auto found = [&] { return ToString(tok.Current.Type); };
    // FindByName would return only the earlier counter, so a second one of the same name could
    // never be referred to.
    if (FindByName(otherCounters, reader.Result.Name) >= 0) return reader.Report("the name is already in use");
    if (!tok.TryEat(Operator_EQUAL)) {
        return reader.Report(fmt::format("'=' expected after {}. {} given", reader.Result.Name, found()));
    }
    if (!tok.Is(String)) return reader.Report(fmt::format("function name expected after '='. {} given", found()));
    const std::string name = tok.GetString();
    if (!tok.TryEat(Paren_Left)) return reader.Report(fmt::format("'(' expected after {}. {} given", name, found()));

    const auto function = FindWord(CounterFunctions, name);
    if (!function) return Fail(error, "Unknown counter definition function {}", name);
    // Must come before the call: the method may override the kind, and OffsetOf reads it to name
    // `add` or `sub` in its message.
    reader.Result.Kind = function->Kind;
    (reader.*function->ReadArguments)();
    // The argument methods return nothing, so the error text is the sole sign that one of them
    // failed.
    if (!error.empty()) return std::nullopt;
    if (!reader.ListClosed) tok.Eat(Paren_Right);
    // Required after the last counter of a cell as well.
    tok.Eat(Semicolon);
    return IfNoError(error, std::move(reader.Result));
}

std::optional<std::vector<LogicalNode>> TryParseFormula(std::span<const CounterDefinition> counters,
                                                        Arguments arguments, TokenStream& tok, std::string& error) {
    FormulaReader reader{counters, arguments, tok, error};
    const auto first = reader.ReadComparison();
    if (!first) return std::nullopt;

    std::vector<LogicalNode> nodes{*first};
    while (tok.Is(Operator_AND) || tok.Is(Operator_OR)) {
        const LogicalNodeType join = tok.Is(Operator_AND) ? LogicalNodeType::And : LogicalNodeType::Or;
        tok.Next();
        const auto next = reader.ReadComparison();
        if (!next) return std::nullopt;
        nodes.push_back(*next);
        // The join takes the previous root and the comparison just added. For `a > 1 & b < 2 | c =
        // 3` the list is a, b, And(0, 1), c, Or(2, 3): both joins point at the two nodes right
        // before them, and the last node covers everything so far. Indices stay valid when the
        // vector grows, where pointers would not.
        nodes.push_back({.Type = join, .Left = Count(nodes) - 2, .Right = Count(nodes) - 1});
    }
    return nodes;
}

} // namespace veyrun::ObjectiveParser
