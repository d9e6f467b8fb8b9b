/*
 * Reads objective rows into a table indexed by objective id. Preimport picks the rows and
 * registers their ids; Import then has the reader parse the cells and passes each row to
 * ImportRow, which parses the counter and condition texts. Those texts wait until then because
 * they may name ids from the allocator as well as the row's own arguments and counters. Within a
 * row the parsing steps share one error text, and once it holds something the later steps do
 * nothing.
 */
#include "core/import/sheets/objectives_importer.h"

#include "core/import/id_allocator.h"
#include "core/import/parse_functions.h"
#include "core/import/roguelike_script_parser.h"
#include "core/import/sheets/objective_parser.h"
#include "core/import/word_table.h"
#include "core/util/token_stream.h"

namespace veyrun {

namespace {

using enum Token::Kind;
using Argument = LevelObjectiveDefinition::Argument;
using Condition = LevelObjectiveDefinition::Condition;
using ParseFunctions::ReadString;

// A zero-based position, so the number of header rows passed to TryReadSheet is one more.
constexpr int HeaderRow = 0;

constexpr Word<Argument::Kind> ArgumentTypes[] = {{"INT", Argument::Kind::Int}, {"UNIT", Argument::Kind::Unit}};
constexpr Word<ConditionEffect> EffectWords[] = {
    {"complete", ConditionEffect::Complete}, {"fail", ConditionEffect::Fail}, {"progress", ConditionEffect::Progress}};

// Puts the same heading over failures that concern the sheet as a whole; Import words those of a
// single row itself, with the row's number.
std::nullopt_t FailObjectives(std::string& error, std::string_view message) {
    return Fail(error, "Error importing Objectives:\n{}", message);
}

/// `count: INT, target: UNIT`
std::optional<std::vector<Argument>> ParseArguments(std::string_view cell, std::string& error) {
    TokenStream tok(cell, error);
    std::vector<Argument> arguments;
    // The body runs before the comma is tested, so at least one argument is expected, and a comma
    // must be followed by another.
    do {
        const std::string name = tok.GetString();
        tok.Eat(Colon);
        const std::string word = tok.GetString();
        // One check covers the three reads above, so that a syntax error isn't followed by a
        // complaint about the type word.
        if (!error.empty()) return std::nullopt;
        const auto type = FindWord(ArgumentTypes, word);
        if (!type) return Fail(error, "Invalid argument type {} - valid types are INT or UNIT", word);
        arguments.push_back({name, *type});
    } while (tok.TryEat(Comma));
    return arguments;
}

// Appends each counter before the next is parsed, so `total = add(a, b);` can use `a` and `b` from
// earlier in the cell. The list is passed afresh on each round because appending may move its
// storage.
void ParseCounters(const IdAllocator& ids, std::string_view cell, LevelObjectiveDefinition& objective,
                   std::string& error) {
    TokenStream tok(cell, error);
    while (error.empty() && !tok.Is(End)) {
        const auto counter =
            ObjectiveParser::TryParseCounter(ids, objective.CounterDefs, objective.Arguments, tok, error);
        if (counter) objective.CounterDefs.push_back(*counter);
    }
}

/// `: complete progress { commands };`
void ParseEffects(const IdAllocator& ids, TokenStream& tok, Condition& condition, std::string& error) {
    tok.Eat(Colon);
    // Effect words may be repeated and combine as flags until `{` or `;` ends them. An unknown
    // word adds nothing, and its report ends the loop.
    while (error.empty() && !tok.Is(Semicolon) && !tok.Is(CParen_Left)) {
        const std::string word = tok.GetString();
        const auto effect = FindWord(EffectWords, word);
        if (!effect) Fail(error, "Invalid effect specifier {}", word);
        condition.Effect |= effect.value_or(ConditionEffect::None);
    }
    if (error.empty() && tok.Is(CParen_Left)) {
        // The script parser continues on the same stream, so afterwards the stream should stand at
        // the semicolon, which is required after a block too.
        if (auto block = RoguelikeScriptParser(ids, error).TryParseBlock(tok))
            condition.SideEffects = std::move(*block);
    }
    if (error.empty()) tok.Eat(Semicolon);
}

// A cell can hold several conditions one after another. TryParseFormula stops at the colon, where
// ParseEffects takes over.
std::vector<Condition> ParseConditions(const IdAllocator& ids, std::string_view cell,
                                       const LevelObjectiveDefinition& objective, std::string& error) {
    TokenStream tok(cell, error);
    std::vector<Condition> conditions;
    while (error.empty() && !tok.Is(End)) {
        if (auto formula = ObjectiveParser::TryParseFormula(objective.CounterDefs, objective.Arguments, tok, error)) {
            // The condition is stored first and its effects are filled in place. If they fail, a
            // half-filled entry remains in the list, but the error text makes ImportRow reject the
            // whole objective.
            ParseEffects(ids, tok, conditions.emplace_back(Condition{std::move(*formula)}), error);
        }
    }
    return conditions;
}

} // namespace

// The initialisers go through the member `_reader`, which is declared first and so is ready; the
// parameter of nearly the same name has been moved from by then. Arguments are parsed as a column
// since they need nothing but their cell, while counters and conditions stay plain text for
// ImportRow.
ObjectivesImporter::ObjectivesImporter(std::unique_ptr<DataReader> reader, const IdAllocator& ids)
    : _reader(std::move(reader)), _ids(ids),
      _enabled(_reader->DefColumn<std::string>("Enabled", HeaderRow, ReadString, Required)),
      _id(_reader->DefColumn<std::string>("ID", HeaderRow, ReadString, Required)),
      _arguments(_reader->DefColumn<std::vector<Argument>>("Arguments", HeaderRow, ParseArguments, Optional)),
      _counters(_reader->DefColumn<std::string>("Counters", HeaderRow, ReadString, Optional)),
      _inLevel(_reader->DefColumn<std::string>("In Level", HeaderRow, ReadString, Optional)),
      _onEndLevel(_reader->DefColumn<std::string>("On End Level", HeaderRow, ReadString, Optional)),
      _localizationId(_reader->DefColumn<std::string>("Localization ID", HeaderRow, ReadString, Optional)),
      _endLevelDefaultStatus(_reader->DefColumn<ObjectiveStatus>("Default On End Of Level", HeaderRow,
                                                                 ParseFunctions::TryParseObjectiveStatus, Required)) {}

// Has to run for the sheets whose ids the cells refer to before Import is called, since Import
// resolves names through the allocator.
std::optional<ObjectivesImporter> ObjectivesImporter::Preimport(const DataImporter& importer, IdAllocator& ids,
                                                                std::string& error) {
    auto reader = importer.TryReadSheet(SheetName, HeaderRow + 1);
    if (!reader) return FailObjectives(error, "Could not read Objectives");

    ObjectivesImporter sheet(std::move(reader), ids);
    if (!sheet._reader->Preprocess(&sheet._id)) return FailObjectives(error, sheet._reader->Error);
    for (const auto& id : sheet._id.Results)
        ids.Objectives.Add(*id);
    return sheet;
}

// The order matters: counters may name arguments, and formulas may name both. No step is checked
// by itself; the final test of the error text covers them all, so `error` must be empty on entry.
std::optional<LevelObjectiveDefinition> ObjectivesImporter::ImportRow(int row, std::string& error) const {
    LevelObjectiveDefinition objective;
    objective.StringId = _id[row];
    objective.Arguments = _arguments[row];
    ParseCounters(_ids, _counters[row], objective, error);
    objective.InLevelConditions = ParseConditions(_ids, _inLevel[row], objective, error);
    objective.AfterLevelConditions = ParseConditions(_ids, _onEndLevel[row], objective, error);
    objective.LocalizationId = _localizationId[row];
    objective.EndLevelDefaultStatus = _endLevelDefaultStatus[row];
    return IfNoError(error, std::move(objective));
}

std::optional<Table<LevelObjectiveDefinition>> ObjectivesImporter::Import(std::string& error) {
    if (!_reader->Process()) return FailObjectives(error, _reader->Error);

    Table<LevelObjectiveDefinition> table;
    // Sized by the allocator rather than by the row count, because the entries below are addressed
    // by allocated index.
    table.Data.resize(_ids.Objectives.AllIds.size());
    for (int row = 0; row < _reader->RowCount(); ++row) {
        // Fresh for each row, since the parsers treat any text already present as a failure, and
        // the caller's error text need not be empty.
        std::string rowError;
        auto objective = ImportRow(row, rowError);
        // The first bad row ends the import without a table. The display index is used because
        // `row` counts only the rows the reader holds.
        if (!objective)
            return Fail(error, "Error parsing Objectives row {}:\n{}", _reader->RowDisplayIndices[row], rowError);
        // Placed by id, not by row position; if two rows had the same id, the later one would
        // replace the earlier.
        table.Get(_ids.Objectives[_id[row]]) = std::move(*objective);
    }
    return table;
}

} // namespace veyrun
