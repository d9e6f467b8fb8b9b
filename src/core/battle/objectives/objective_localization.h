#pragma once

#include "core/battle/objectives/objective_set.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

/// The sum between a pair of braces in an objective's text. Operators apply from left to right, without precedence.
class ArithmeticFormula {
public:
    /// Operands are numbers, `OBJ1` and up for constant slots, and the names of counters or of `arguments`.
    static std::optional<ArithmeticFormula> TryParse(std::string_view text, const ObjectiveSet& objectives,
                                                     std::span<const LevelObjectiveDefinition::Argument> arguments);

    int Evaluate(const CountersArray& counters, std::span<const int> constantSlots) const;

private:
    struct Step {
        char Operator = '+';
        FormulaArgument Operand;
    };

    std::vector<Step> _steps;
};

/// The translated lines of a battle's objectives, parsed once and filled with live numbers on demand.
struct ObjectiveLocalization {
    struct ParsedObjectiveLoc {
        /// Objectives without a text have no line, so this is not the line's own position.
        int ObjectiveIndex = 0;
        /// The text before, between and after the formulas.
        std::vector<std::string> Literals;
        std::vector<ArithmeticFormula> SubstituteValues;

        static std::optional<ParsedObjectiveLoc>
        TryParse(int objectiveIdx, std::string_view body, const ObjectiveSet& objectives,
                 std::span<const LevelObjectiveDefinition::Argument> arguments);

        std::string Evaluate(const CountersArray& counters, std::span<const int> constantSlots) const;
    };

    /// Turns an objective's `LocalizationId` into its translated and marked-up template.
    using TemplateSource = std::function<std::string(const std::string& localizationId)>;

    std::vector<ParsedObjectiveLoc> MainObjectives;
    std::vector<ParsedObjectiveLoc> SideObjectives;

    /// On failure `result` holds the lines before the bad one, then an empty line.
    static bool TryPrepareLocalization(const ObjectiveSet& objectives, const TemplateSource& getTemplate,
                                       ObjectiveLocalization& result);
};

/// The text with no-break spaces inside its last pair of parentheses, or with word joiners between the characters
/// of its last pair of full-width parentheses.
std::string WithProgressUnbroken(std::string text);

} // namespace veyrun
