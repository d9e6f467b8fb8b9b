/*
 * Turns script text into a Script, or into a table of selectors, by recursive descent in one pass.
 * ParseScript handles `let`, `int` and `if` itself and leaves other statements to ParseStatement,
 * which tries the action words before the roguelike commands. Selectors, values, directions,
 * conditionals and blocks are stored in tables, and the readers pass one another indices into
 * them, inner parts first. Faults collect in the shared error text, which the loops check through
 * Failed() before reading on.
 */
#include "core/scripts/parser/script_compiler.h"

#include "base/numbers.h"
#include "core/commands/runaway_guard.h"
#include "core/import/roguelike_script_parser.h"

#include <algorithm>

namespace veyrun {
namespace {

using ScriptWords::Find;
using ScriptWords::Syntax;
using Value = IntValueDefinition::Kind;

struct Operator {
    Token::Kind Symbol;
    Value Type;
    /// A higher level binds tighter.
    int Level;
};

// Not the precedence of arithmetic: sums bind tighter than products, and comparisons tighter still.
constexpr Operator Operators[] = {
    {Token::Kind::Operator_LESSER, Value::Lesser, 4},
    {Token::Kind::Operator_GREATER, Value::Greater, 4},
    {Token::Kind::Operator_LESSER_EQUAL, Value::LesserEqual, 4},
    {Token::Kind::Operator_GREATER_EQUAL, Value::GreaterEqual, 4},
    {Token::Kind::Operator_EQUAL, Value::Equal, 4},
    {Token::Kind::Operator_NOT_EQUAL, Value::NotEqual, 4},
    {Token::Kind::Plus, Value::Add, 3},
    {Token::Kind::Minus, Value::Sub, 3},
    {Token::Kind::Star, Value::Mul, 2},
    {Token::Kind::Slash, Value::Div, 2},
    {Token::Kind::Operator_AND, Value::And, 1},
    {Token::Kind::Operator_OR, Value::Or, 1},
};

// Gives null both for a token that is no operator and for one below minLevel. With minLevel 3, `*`
// at level 2 is left for an outer call.
const Operator* FindOperator(Token::Kind symbol, int minLevel) {
    const Operator* found = std::ranges::find(Operators, symbol, &Operator::Symbol);
    return found != std::end(Operators) && found->Level >= minLevel ? found : nullptr;
}

// Each listed mode includes Required, the bit by which ParseChosenDirection sees that a mode was
// already chosen. A word outside the list gives None.
DirectionFilter ParseDirectionMode(std::string_view mode) {
    constexpr Word<DirectionFilter> Modes[] = {
        {"any", DirectionFilter::Required},
        {"free", DirectionFilter::Required | DirectionFilter::Free},
        {"occupied", DirectionFilter::Required | DirectionFilter::Occupied},
    };
    return FindWord(Modes, mode).value_or(DirectionFilter::None);
}

} // namespace

/// Counts one level of recursion, so that no text can exhaust the stack.
class ScriptCompiler::NestingScope {
public:
    // The count rises even past the limit, because the destructor lowers it in either case. The
    // error is written only if nothing failed before.
    explicit NestingScope(ScriptCompiler& compiler) : _compiler(compiler) {
        if (++_compiler._depth > MaxDepth && !_compiler.Failed()) {
            _compiler.EmitError("Script is nested more than {} levels deep", MaxDepth);
        }
    }
    ~NestingScope() { --_compiler._depth; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;

    bool TooDeep() const { return _compiler._depth > MaxDepth; }

private:
    // Selectors and expressions share one count. Level 64 is still read, level 65 is refused; as
    // equal operators nest to the right, a plain sum of 64 terms fits and one of 65 does not.
    static constexpr int MaxDepth = 64;

    ScriptCompiler& _compiler;
};

// The three references are kept, so their objects must outlive the compiler. The error text has to
// be empty on entry, since Failed() takes any content as a fault and ParseScript would return no
// script.
ScriptCompiler::ScriptCompiler(std::string_view text, const VFXData& vfxData, const IdAllocator& ids,
                               std::string& error)
    : _vfxData(vfxData), _ids(ids), _error(error), _tokens(text, error) {}

std::optional<Script> ScriptCompiler::ParseScript() && {
    // Block 0 is set aside for the top level, which is built in a local: a reference into
    // ActionBlocks would dangle once ParseBlock makes the vector grow.
    _script.ActionBlocks.emplace_back();
    ScriptActionBlock topLevel;
    while (_tokens.Current.Type != Token::Kind::End && !Failed()) {
        if (_tokens.TryEatString("let")) {
            ParseNamed(_namedSelectors, &ScriptCompiler::ParseSelector);
        } else if (_tokens.TryEatString("int")) {
            ParseNamed(_namedInts, &ScriptCompiler::ParseIntValue);
        } else if (_tokens.TryEatString("if")) {
            topLevel.Actions.push_back({ScriptAction::ActionType::RunConditional, {.Arg1 = ParseIfStatement()}});
        } else {
            ParseStatement(topLevel);
        }
    }
    _script.ActionBlocks.front() = std::move(topLevel);
    _script.ValueDefinitions.Settle(_actionSelectors);
    _script.Straight = _script.IsStraight();
    _script.ShowsOnly = _script.CanOnlyShow();
    // Both branches count, and so does the `if` itself: a kill plus an `if` with one action in
    // each branch gives 1 + 1 + 2 = 4. An empty script weighs 1. Clamping before the cast keeps a
    // huge count from overflowing the int.
    std::size_t actions = 0;
    for (const ScriptActionBlock& block : _script.ActionBlocks)
        actions += block.Actions.size();
    _script.Weight = static_cast<int>(std::clamp<std::size_t>(actions, 1, RunawayGuard::MaxScripts + 1));
    return Failed() ? std::nullopt : std::optional(std::move(_script));
}

SelectorTable ScriptCompiler::ParseSelectorTable() && {
    // Has to finish before the definitions are moved out, since it fills them.
    const int mainSelector = ParseSelector();
    return {std::move(_script.ValueDefinitions), mainSelector};
}

void ScriptCompiler::EatPunctuation(Token::Kind kind) {
    if (Failed()) {
        _tokens.TryEat(kind);
    } else {
        _tokens.Eat(kind);
    }
}

void ScriptCompiler::ParseNamed(Names& names, int (ScriptCompiler::*parseDefinition)()) {
    const std::string name(_tokens.GetString());
    _tokens.Eat(Token::Kind::Operator_EQUAL);
    // The definition is read before its name is stored, so it can use earlier names but not its
    // own. Later uses of the name share this one index.
    const int index = (this->*parseDefinition)();
    EatPunctuation(Token::Kind::Semicolon);
    if (!names.emplace(name, index).second) {
        EmitError("The name {} is already defined", name);
    }
}

int ScriptCompiler::ParseIfStatement() {
    ScriptConditional conditional;
    _tokens.Eat(Token::Kind::Paren_Left);
    conditional.Condition.Arg0 = ParseIntValue();
    EatPunctuation(Token::Kind::Paren_Right);
    conditional.ThenBlock = ParseBlock();
    if (_tokens.TryEatString("else")) {
        conditional.ElseBlock = ParseBlock();
    }
    return AddEntry(_script.Conditionals, conditional);
}

int ScriptCompiler::ParseBlock() {
    ScriptActionBlock block;
    _tokens.Eat(Token::Kind::CParen_Left);
    // A turn either adds to the block or leaves the text failed, so the loop cannot spin in place.
    while (!Failed() && !_tokens.TryEat(Token::Kind::CParen_Right)) {
        ParseStatement(block);
    }
    return AddEntry(_script.ActionBlocks, std::move(block));
}

void ScriptCompiler::ParseStatement(ScriptActionBlock& block) {
    // Only peeked, because ParseAction and the roguelike parser both start from the word itself.
    const std::string word(_tokens.PeekString());
    if (Failed()) {
        return;
    }
    // The word is reserved: a kill without its farewell scripts has no action behind it, and a script that asks for
    // one is refused rather than read as a plain kill.
    if (word == "kill_no_farewell") {
        // Worded as a rule of the language: a message of work still to come would send authors waiting for it.
        EmitError("kill_no_farewell is reserved and no action: use kill, which runs the farewell scripts");
    } else if (const auto* form = Find(ScriptWords::Actions(), word)) {
        block.Actions.push_back(ParseAction(*form));
    } else if (auto command = RoguelikeScriptParser(_ids, _error).TryParse(_tokens)) {
        block.RoguelikeCommands.push_back(*command);
    } else if (!Failed()) {
        EmitError("Invalid arguments of command {}", word);
    }
}

ScriptAction ScriptCompiler::ParseAction(const ScriptWords::Form<ScriptAction::ActionType>& form) {
    _tokens.Next();
    Arguments args = ParseArguments(form.Parameters);
    EatPunctuation(Token::Kind::Semicolon);
    if (form.Type == ScriptAction::ActionType::RepeatLastSpell) {
        _script.DirFilter |= DirectionFilter::BasedOnLastSpell;
    }
    // Collects the selectors passed directly to the action, for Settle in ParseScript. In
    // `swap(self, target)` these are slots 0 and 1; a selector nested inside another is not added
    // here.
    for (const ScriptWords::Param& param : form.Parameters) {
        if (param.Kind == ScriptWords::Arg::Selector) _actionSelectors.push_back(args.Slots[param.Slot]);
    }
    ScriptAction action{form.Type, {.String = std::move(args.Name)}};
    for (int slot = 0; slot < Count(args.Slots); ++slot)
        action.Args.Set(slot, args.Slots[slot]);
    return action;
}

int ScriptCompiler::ParseSelector() {
    const NestingScope nesting(*this);
    if (nesting.TooDeep()) {
        return Invalid;
    }
    const std::string word(_tokens.GetString());
    // Names come before the word list, so a name defined with `let` hides a selector word of the
    // same spelling.
    if (const auto named = _namedSelectors.find(word); named != _namedSelectors.end()) {
        return named->second;
    }
    const auto* form = Find(ScriptWords::Selectors(), word);
    if (!form) {
        return EmitError("Unknown pawn selector {}", word);
    }
    Arguments args = form->Written == Syntax::Call ? ParseArguments(form->Parameters) : Arguments{};
    // The arguments were read first, so with empty tables `nearby(self)` stores self at 0 and
    // nearby at 1, whose slot 0 then holds 0. Slot 3 becomes the mask.
    const int index =
        AddEntry(_script.ValueDefinitions.Selectors, {form->Type, args.Slots[0], args.Slots[1], args.Slots[2],
                                                      std::move(args.Area), static_cast<TargetMask>(args.Slots[3])});
    // Later uses of a built-in word find this entry through the name lookup above. A Bare word
    // gets a new entry at each use.
    if (form->Written == Syntax::BuiltIn) {
        _namedSelectors.emplace(word, index);
    }
    return index;
}

int ScriptCompiler::ParseIntValue() {
    return ParseOperators(0);
}

int ScriptCompiler::ParseOperators(int minLevel) {
    const NestingScope nesting(*this);
    if (nesting.TooDeep()) {
        return Invalid;
    }
    int left = ParseOperand();
    // Once the right side is read, a looser operator takes everything so far as its left side: `2
    // + 3 * 4` becomes (2 + 3) * 4 = 20, while `10 - 4 - 3` becomes 10 - (4 - 3) = 9.
    while (const Operator* op = Failed() ? nullptr : FindOperator(_tokens.Current.Type, minLevel)) {
        _tokens.Next();
        // Reading the right side at the operator's own level groups equal operators to the right.
        const int right = ParseOperators(op->Level);
        left = AddEntry(_script.ValueDefinitions.IntValues, {op->Type, left, right});
    }
    return left;
}

int ScriptCompiler::ParseOperand() {
    auto& values = _script.ValueDefinitions.IntValues;
    if (_tokens.Current.Type == Token::Kind::Integer) {
        return AddEntry(values, {Value::Constant, _tokens.GetInt()});
    }
    const std::string word(_tokens.Current.Value);
    if (word.empty()) {
        // The token is known not to be an integer here; Eat is called for the error it reports.
        _tokens.Eat(Token::Kind::Integer);
        return Invalid;
    }
    _tokens.Next();
    if (const auto named = _namedInts.find(word); named != _namedInts.end()) {
        return named->second;
    }
    const auto* form = Find(ScriptWords::Values(), word);
    if (!form) {
        return EmitError("{} is not a valid value descriptor", word);
    }
    if (form->Written == Syntax::Folded) {
        return ParseFolded(form->Type);
    }
    IntValueDefinition value{form->Type};
    if (form->Written == Syntax::Call) {
        const auto slots = ParseArguments(form->Parameters).Slots;
        value = {form->Type, slots[0], slots[1], slots[2]};
    } else if (form->Written == Syntax::Scaled) {
        // `spellpower` alone keeps 1, `spellpower(0.5)` stores 0.5.
        value.FloatArg = 1;
        if (_tokens.TryEat(Token::Kind::Paren_Left)) {
            value.FloatArg = _tokens.GetFloat();
            EatPunctuation(Token::Kind::Paren_Right);
        }
    }
    return AddEntry(values, value);
}

int ScriptCompiler::ParseFolded(IntValueDefinition::Kind kind) {
    _tokens.Eat(Token::Kind::Paren_Left);
    int left = ParseIntValue();
    EatPunctuation(Token::Kind::Comma);
    // At least two operands are needed, and each further one wraps the result so far: `and(a, b,
    // c)` becomes and(and(a, b), c), so an entry never holds more than two.
    do {
        const int right = ParseIntValue();
        left = AddEntry(_script.ValueDefinitions.IntValues, {kind, left, right});
    } while (!Failed() && _tokens.TryEat(Token::Kind::Comma));
    EatPunctuation(Token::Kind::Paren_Right);
    return left;
}

int ScriptCompiler::ParseDirectionDefinition() {
    auto& directions = _script.ValueDefinitions.Directions;
    const std::string word(_tokens.GetString());
    // Has to come before the prefix test below, as `direction` starts with `dir` too.
    if (word == "direction") {
        return ParseChosenDirection();
    }
    if (const auto kind = FindWord(ScriptWords::Directions(), word)) {
        return AddEntry(directions, {*kind});
    }
    if (!word.starts_with("dir")) {
        return EmitError("Unknown direction specifier {}", word);
    }
    // dir1 to dir6 were already found in the table, so a number here, as in `dir7`, is out of
    // range.
    if (ParseInt(word.substr(3))) {
        return EmitError("{} is not a valid direction", word);
    }
    // A bare `dir` reads the direction the run was given without asking the player for one.
    return AddEntry(directions, {DirectionDefinition::Kind::Select});
}

int ScriptCompiler::ParseChosenDirection() {
    _tokens.Eat(Token::Kind::Paren_Left);
    const DirectionFilter mode = ParseDirectionMode(_tokens.GetString());
    EatPunctuation(Token::Kind::Paren_Right);
    _script.RequiresDirection = true;
    // The first mode is free to choose and a later one may not differ: `direction(free)` followed
    // by `direction(occupied)` fails.
    if (HasAll(_script.DirFilter, DirectionFilter::Required) && mode != _script.DirFilter) {
        return EmitError("requested two different direction selection modes");
    }
    _script.DirFilter |= mode;
    return AddEntry(_script.ValueDefinitions.Directions, {DirectionDefinition::Kind::Select});
}

} // namespace veyrun
