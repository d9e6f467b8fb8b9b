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
    return IsDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c & 0x80) != 0;
}

class FormulaReader {
public:
    FormulaReader(std::string_view text, const ObjectiveSet& objectives, Arguments arguments)
        : _text(text), _objectives(objectives), _arguments(arguments) {}

    /// Skips white space, and answers whether anything is left.
    bool HasMore() {
        for (std::size_t next = _position; next < _text.size() && IsWhiteSpace(DecodeUtf8(_text, next));)
            _position = next;
        return _position < _text.size();
    }

    char TakeCharacter() { return _text[_position++]; }

    std::optional<FormulaArgument> TakeOperand() {
        if (!HasMore()) return Fail("reached end of string while expecting an operand");
        const std::string_view rest = _text.substr(_position);
        // OBJ with anything after it names a constant slot, so a counter or argument may not begin with it.
        if (rest.starts_with(SlotPrefix) && rest.size() > SlotPrefix.size()) {
            _position += SlotPrefix.size();
            if (!IsDigit(_text[_position]))
                return Fail(fmt::format("OBJ needs a slot number at position {}", _position));
            return TakeNumber(ArgKind::ConstantSlot, -1);
        }
        if (IsDigit(rest.front())) return TakeNumber(ArgKind::Constant, 0);
        if (IsWordCharacter(rest.front())) return TakeName();
        return Fail(fmt::format("expected number or counter identifier at position {}", _position));
    }

private:
    std::string_view TakeWhile(bool (*accepts)(char)) {
        const std::size_t start = _position;
        while (_position < _text.size() && accepts(_text[_position]))
            ++_position;
        return _text.substr(start, _position - start);
    }

    std::optional<FormulaArgument> TakeNumber(ArgKind kind, int offset) {
        const std::string_view digits = TakeWhile(IsDigit);
        const std::optional<int> number = ParseInt(digits);
        if (!number) return Fail(fmt::format("{} is too large", digits));
        return FormulaArgument{kind, *number + offset};
    }

    std::optional<FormulaArgument> TakeName() {
        const std::string_view name = TakeWhile(IsWordCharacter);
        if (const auto counter = _objectives.TryGetCounter(name))
            return FormulaArgument{ArgKind::CustomCounter, *counter};
        for (int slot = 0; slot < Count(_arguments); ++slot)
            if (_arguments[slot].Name == name) return FormulaArgument{ArgKind::ConstantSlot, slot};
        return Fail(fmt::format("{} is not a number or counter identifier at position {}", name, _position));
    }

    std::nullopt_t Fail(std::string_view reason) const {
        LogError("Error while parsing formula {}: {}", _text, reason);
        return std::nullopt;
    }

    std::string_view _text;
    const ObjectiveSet& _objectives;
    Arguments _arguments;
    std::size_t _position = 0;
};

int Apply(char operation, int left, int right) {
    switch (operation) {
    case '+': return WrappingAdd(left, right);
    case '-': return WrappingSubtract(left, right);
    case '*': return WrappingMultiply(left, right);
    default: return right == 0 ? 0 : WrappingDivide(left, right);
    }
}

bool ParseLines(std::span<const LevelObjectiveBinding> bindings, const ObjectiveSet& objectives,
                const ObjectiveLocalization::TemplateSource& getTemplate, std::vector<ParsedLine>& lines) {
    for (int idx = 0; idx < Count(bindings); ++idx) {
        const LevelObjectiveDefinition& objective = bindings[idx].Obj.Get();
        if (IsBlank(objective.LocalizationId)) continue;
        const std::string body = getTemplate(objective.LocalizationId);
        const std::optional<ParsedLine> line = ParsedLine::TryParse(idx, body, objectives, objective.Arguments);
        lines.push_back(line.value_or(ParsedLine{}));
        if (!line) {
            LogError("Failed to parse objective line {}", body);
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<ArithmeticFormula> ArithmeticFormula::TryParse(std::string_view text, const ObjectiveSet& objectives,
                                                             Arguments arguments) {
    FormulaReader reader(text, objectives, arguments);
    ArithmeticFormula formula;
    char operation = '+';
    while (const std::optional<FormulaArgument> operand = reader.TakeOperand()) {
        formula._steps.push_back({operation, *operand});
        if (!reader.HasMore()) return formula;
        operation = reader.TakeCharacter();
        if (!Contains(std::string_view("+-*/"), operation)) {
            LogError("Unknown arithmetic operator {}", operation);
            return std::nullopt;
        }
    }
    if (formula._steps.empty()) LogError("Error while parsing formula {}. Expected operand at the beginning", text);
    return std::nullopt;
}

int ArithmeticFormula::Evaluate(const CountersArray& counters, std::span<const int> constantSlots) const {
    int value = 0;
    for (const Step& step : _steps)
        value = Apply(step.Operator, value, step.Operand.Evaluate({counters, 0, constantSlots}));
    return value;
}

std::optional<ParsedLine> ParsedLine::TryParse(int objectiveIdx, std::string_view body, const ObjectiveSet& objectives,
                                               Arguments arguments) {
    ParsedLine line{.ObjectiveIndex = objectiveIdx};
    std::size_t position = 0;
    for (std::size_t open = body.find('{'); open != body.npos; open = body.find('{', position)) {
        const std::size_t close = body.find('}', open);
        if (close == body.npos) {
            LogError("Missing '}}' in localization formula {}", body);
            return std::nullopt;
        }
        auto formula = ArithmeticFormula::TryParse(body.substr(open + 1, close - open - 1), objectives, arguments);
        if (!formula) return std::nullopt;
        line.Literals.emplace_back(body.substr(position, open - position));
        line.SubstituteValues.push_back(std::move(*formula));
        position = close + 1;
    }
    line.Literals.emplace_back(body.substr(position));
    return line;
}

std::string ParsedLine::Evaluate(const CountersArray& counters, std::span<const int> constantSlots) const {
    std::string text;
    for (std::size_t i = 0; i < Literals.size(); ++i) {
        text += Literals[i];
        if (i < SubstituteValues.size()) text += std::to_string(SubstituteValues[i].Evaluate(counters, constantSlots));
    }
    return WithProgressUnbroken(std::move(text));
}

namespace {

std::string WithWideProgressUnbroken(std::string text, size_t close) {
    // Chinese and Japanese may break between any two of their characters, so a word joiner holds each to the next.
    const size_t open = text.rfind("\uFF08", close);
    if (open == std::string::npos) return text;
    std::string result = text.substr(0, open);
    const auto startsCharacter = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; };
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
    if (const size_t wide = text.rfind("\uFF09");
        wide != std::string::npos && (close == std::string::npos || wide > close))
        return WithWideProgressUnbroken(std::move(text), wide);
    if (open == std::string::npos) return text;
    for (size_t space = text.find(' ', open); space < close; space = text.find(' ', space))
        text.replace(space, 1, "\u00A0");
    return text;
}

bool ObjectiveLocalization::TryPrepareLocalization(const ObjectiveSet& objectives, const TemplateSource& getTemplate,
                                                   ObjectiveLocalization& result) {
    result = {};
    return ParseLines(objectives.MainObjectives, objectives, getTemplate, result.MainObjectives) &&
           ParseLines(objectives.SideObjectives, objectives, getTemplate, result.SideObjectives);
}

} // namespace veyrun
