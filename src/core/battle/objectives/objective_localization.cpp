/*
 * Turns the templates of objective texts into lines that can be written again as counters change.
 * `TryPrepareLocalization` fetches a template for each binding with a localization id, and
 * `ParsedLine::TryParse` splits it into a format string with numbered places and one
 * `ArithmeticNode` tree for each formula in braces. `ParsedLine::Evaluate` computes the trees,
 * fills the places and hands the text to `WithProgressUnbroken`. Names become indices during
 * parsing, so a line fits only counters and slots laid out as they were then.
 */
#include "core/battle/objectives/objective_localization.h"

#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "core/util/arrays.h"

#include <algorithm>

namespace veyrun {
namespace {

using Arguments = std::span<const LevelObjectiveDefinition::Argument>;
using ParsedLine = ObjectiveLocalization::ParsedObjectiveLoc;

constexpr std::string_view SlotPrefix = "OBJ";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// The bytes of letters beyond ASCII count too.
bool IsWordCharacter(char c) {
    // Testing the high bit works whether `char` is signed or not; a comparison with 0x80 would
    // fail where it is signed.
    return IsDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c & 0x80) != 0;
}

std::size_t SkipWhiteSpace(std::string_view text, std::size_t position) {
    // `next` runs ahead by one decoded character, and `position` follows only once that character
    // proves to be white space. Decoding lets spaces of several bytes count.
    for (std::size_t next = position; next < text.size() && IsWhiteSpace(DecodeUtf8(text, next));)
        position = next;
    return position;
}

std::size_t EndOf(std::string_view text, std::size_t position, bool (*accepts)(char)) {
    while (position < text.size() && accepts(text[position]))
        ++position;
    return position;
}

// Returning `std::nullopt_t` lets a parser log and fail in one return statement, whatever its
// optional holds.
std::nullopt_t FormulaError(std::string_view formula, std::string_view reason) {
    LogError("Error while parsing formula {}: {}", formula, reason);
    return std::nullopt;
}

std::optional<ArithmeticNodeType> OperatorKind(char character) {
    switch (character) {
    case '+': return ArithmeticNodeType::Add;
    case '-': return ArithmeticNodeType::Sub;
    case '*': return ArithmeticNodeType::Mul;
    case '/': return ArithmeticNodeType::Div;
    default: return std::nullopt;
    }
}

ArithmeticNode Leaf(ArgKind kind, int value) {
    return {.Value = {kind, value}};
}

/// The digits from `start`, as the operand of `kind` whose value is their number plus `offset`.
std::optional<ArithmeticNode> ReadNumber(std::string_view str, std::size_t start, ArgKind kind, int offset,
                                         std::size_t& newCounter) {
    // Callers have already seen a digit at `start`, so `digits` is not empty and size is what can
    // make `ParseInt` fail.
    newCounter = EndOf(str, start, IsDigit);
    const std::string_view digits = str.substr(start, newCounter - start);
    const std::optional<int> number = ParseInt(digits);
    if (!number) return FormulaError(str, fmt::format("{} is too large", digits));
    return Leaf(kind, *number + offset);
}

bool ParseLines(std::span<const LevelObjectiveBinding> bindings, const ObjectiveSet& objectives,
                const ObjectiveLocalization::TemplateSource& getTemplate, std::vector<ParsedLine>& lines) {
    // `idx` counts bindings, not lines, and is kept in the line because blank ids are skipped: if
    // the second of three is blank, the two lines carry 0 and 2.
    for (int idx = 0; idx < Count(bindings); ++idx) {
        const LevelObjectiveDefinition& objective = bindings[idx].Obj.Get();
        if (IsBlank(objective.LocalizationId)) continue;
        const std::string body = getTemplate(objective.LocalizationId);
        const std::optional<ParsedLine> line = ParsedLine::TryParse(idx, body, objectives, objective.Arguments);
        // A failed template still adds an empty line before the parse stops, so `lines` is
        // complete only when this returns true.
        lines.push_back(line.value_or(ParsedLine{}));
        if (!line) {
            LogError("Failed to parse objective line {}", body);
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<ArithmeticNode> ArithmeticNode::TryReadCounterOrConstant(std::string_view str, std::size_t start,
                                                                       const ObjectiveSet& counterLookup,
                                                                       Arguments arguments, std::size_t& newCounter) {
    newCounter = start;
    if (start >= str.size()) return FormulaError(str, "reached end of string while expecting an operand");
    const std::string_view rest = str.substr(start);
    // OBJ with anything after it names a constant slot, so a counter or argument may not begin with it.
    if (rest.starts_with(SlotPrefix) && rest.size() > SlotPrefix.size()) {
        const std::size_t digits = start + SlotPrefix.size();
        if (!IsDigit(str[digits]))
            return FormulaError(str, fmt::format("OBJ needs a slot number at position {}", digits));
        // Texts number the slots from 1 and the binding from 0, so `OBJ2` reads slot 1.
        return ReadNumber(str, digits, ArgKind::ConstantSlot, -1, newCounter);
    }
    // A number has no sign, so a formula cannot start with -3 but can say `0 - 3`. A name cannot
    // begin with a digit either.
    if (IsDigit(rest.front())) return ReadNumber(str, start, ArgKind::Constant, 0, newCounter);
    if (!IsWordCharacter(rest.front()))
        return FormulaError(str, fmt::format("expected number or counter identifier at position {}", start));

    const std::size_t end = EndOf(str, start, IsWordCharacter);
    const std::string_view name = str.substr(start, end - start);
    // Counters are looked up first, so one hides an argument of the same name. The index is stored
    // as found and must be read by `EvaluateRawCounters`; `FormulaArgument::Evaluate` would add an
    // objective's offset to it.
    if (const auto counter = counterLookup.TryGetCounter(name)) {
        newCounter = end;
        return Leaf(ArgKind::CustomCounter, *counter);
    }
    for (int slot = 0; slot < Count(arguments); ++slot)
        if (arguments[slot].Name == name) {
            newCounter = end;
            return Leaf(ArgKind::ConstantSlot, slot);
        }
    return FormulaError(str, fmt::format("{} is not a number or counter identifier at position {}", name, end));
}

std::optional<ArithmeticNode> ArithmeticNode::TryParse(std::string_view str, const ObjectiveSet& counterLookup,
                                                       Arguments arguments) {
    std::size_t position = SkipWhiteSpace(str, 0);
    // `start` is taken by value, so `position` can be passed both as the start and as the place to
    // receive the end.
    std::optional<ArithmeticNode> tree = TryReadCounterOrConstant(str, position, counterLookup, arguments, position);
    if (!tree) {
        LogError("Error while parsing formula {}. Expected operand at the beginning", str);
        return std::nullopt;
    }
    // Operators have no precedence and there are no parentheses: what has been read so far becomes
    // the left operand of the next operator, so `2 + 3 * 4` is 20. Two operands in a row fail, as
    // the second is read as an operator.
    for (position = SkipWhiteSpace(str, position); position < str.size(); position = SkipWhiteSpace(str, position)) {
        const std::optional<ArithmeticNodeType> kind = OperatorKind(str[position]);
        if (!kind) {
            LogError("Unknown arithmetic operator {}", str[position]);
            return std::nullopt;
        }
        position = SkipWhiteSpace(str, position + 1);
        auto operand = TryReadCounterOrConstant(str, position, counterLookup, arguments, position);
        // An operator with nothing after it ends here, as `a +` does.
        if (!operand) return std::nullopt;
        tree = ArithmeticNode{.Left = std::make_shared<const ArithmeticNode>(std::move(*tree)),
                              .Right = std::make_shared<const ArithmeticNode>(std::move(*operand)),
                              .Kind = *kind};
    }
    return tree;
}

int ArithmeticNode::Evaluate(const CountersArray& counters, std::span<const int> constantSlots) const {
    // A leaf has no children, so it must return before `Left` and `Right` are followed.
    if (Kind == ArithmeticNodeType::Eval) return Value.EvaluateRawCounters(counters, constantSlots);
    const int left = Left->Evaluate(counters, constantSlots);
    const int right = Right->Evaluate(counters, constantSlots);
    switch (Kind) {
    // Signed overflow is undefined in C++, so the arithmetic wraps explicitly; the numbers come
    // from level data and counters.
    case ArithmeticNodeType::Add: return WrappingAdd(left, right);
    case ArithmeticNodeType::Sub: return WrappingSubtract(left, right);
    case ArithmeticNodeType::Mul: return WrappingMultiply(left, right);
    // A zero divisor gives 0, so a line can still be shown while its divisor counts nothing.
    case ArithmeticNodeType::Div: return right == 0 ? 0 : WrappingDivide(left, right);
    default: break;
    }
    LogError("Invalid arithmetic operator {}", static_cast<int>(Kind));
    return -1;
}

std::optional<ParsedLine> ParsedLine::TryParse(int objectiveIdx, std::string_view body,
                                               const ObjectiveSet& counterLookup, Arguments arguments) {
    ParsedLine line{.ObjectiveIndex = objectiveIdx};
    const auto appendText = [&](std::string_view text) {
        // A closing brace of the text is doubled to tell it from the end of a place. An opening
        // brace needs no such mark, because each one in `body` starts a formula. "Kill {OBJ1} }"
        // becomes "Kill {0} }}".
        for (const char c : text) {
            if (c == '}') line.FormatString += '}';
            line.FormatString += c;
        }
    };
    std::size_t position = 0;
    for (std::size_t open = body.find('{'); open != body.npos; open = body.find('{', position)) {
        appendText(body.substr(position, open - position));
        const std::size_t close = body.find('}', open);
        if (close == body.npos) {
            LogError("Missing '}}' in localization formula {}", body);
            return std::nullopt;
        }
        auto formula = ArithmeticNode::TryParse(body.substr(open + 1, close - open - 1), counterLookup, arguments);
        if (!formula) return std::nullopt;
        // The place is numbered by the current size, so this must come before the `push_back`: the
        // first formula is {0}.
        line.FormatString += fmt::format("{{{}}}", line.SubstituteValues.size());
        line.SubstituteValues.push_back(std::move(*formula));
        position = close + 1;
    }
    appendText(body.substr(position));
    // `Evaluate` writes to the buffer by index and does not grow it.
    line.SubstitutionBuffer.resize(line.SubstituteValues.size());
    return line;
}

std::string ParsedLine::Evaluate(const CountersArray& counters, std::span<const int> constantSlots) const {
    // The buffer belongs to the line and is rewritten even though the method is const, so one line
    // must not be evaluated on two threads at once.
    for (std::size_t k = 0; k < SubstituteValues.size(); ++k)
        SubstitutionBuffer[k] = std::to_string(SubstituteValues[k].Evaluate(counters, constantSlots));
    std::string text;
    for (std::size_t i = 0; i < FormatString.size(); ++i) {
        if (FormatString[i] == '}') {
            text += '}';
            ++i; // the brace of the text itself is written twice
        } else if (FormatString[i] == '{') {
            const std::size_t close = FormatString.find('}', i);
            // `TryParse` wrote the number between these braces, so `ParseInt` is dereferenced
            // without a test.
            text += SubstitutionBuffer[*ParseInt(std::string_view(FormatString).substr(i + 1, close - i - 1))];
            i = close;
        } else {
            text += FormatString[i];
        }
    }
    return WithProgressUnbroken(std::move(text));
}

namespace {

std::string WithWideProgressUnbroken(std::string text, size_t close) {
    // Chinese and Japanese may break between any two of their characters, so a word joiner holds each to the next.
    const size_t open = text.rfind("\uFF08", close);
    if (open == std::string::npos) return text;
    std::string result = text.substr(0, open);
    // A UTF-8 byte of the form 10xxxxxx continues a character, and a joiner put before it would
    // tear that character apart.
    const auto startsCharacter = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; };
    // Looking one byte ahead puts a joiner after the opening bracket and after each character up
    // to the closing one: three characters inside get four joiners. `text[i + 1]` reaches `close`
    // at most.
    for (size_t i = open; i < close; ++i) {
        result += text[i];
        if (startsCharacter(text[i + 1])) result += "\u2060";
    }
    return result + text.substr(close);
}

} // namespace

std::string WithProgressUnbroken(std::string text) {
    // A line never breaks inside the count that closes an objective, such as "(noch 5)".
    const size_t close = text.rfind(')');
    const size_t open = close == std::string::npos ? close : text.rfind('(', close);
    // The bracket that closes last in the text decides which of the two treatments applies.
    if (const size_t wide = text.rfind("\uFF09");
        wide != std::string::npos && (close == std::string::npos || wide > close))
        return WithWideProgressUnbroken(std::move(text), wide);
    // This also covers a text with no closing bracket, as `open` then takes the value of `close`.
    if (open == std::string::npos) return text;
    for (size_t space = text.find(' ', open); space < close; space = text.find(' ', space))
        text.replace(space, 1, "\u00A0");
    return text;
}

bool ObjectiveLocalization::TryPrepareLocalization(const ObjectiveSet& objectives, const TemplateSource& getTemplate,
                                                   ObjectiveLocalization& result) {
    // Clearing first keeps a second preparation from adding to the old lines. The first template
    // that fails stops everything, side objectives included, and leaves the lines parsed so far in
    // `result`, so it should be used only after true.
    result = {};
    return ParseLines(objectives.MainObjectives, objectives, getTemplate, result.MainObjectives) &&
           ParseLines(objectives.SideObjectives, objectives, getTemplate, result.SideObjectives);
}

} // namespace veyrun
