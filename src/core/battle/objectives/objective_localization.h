#pragma once

#include "core/battle/objectives/objective_set.h"
#include "core/battle/sides.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

/// How a node of the formula in an objective's text combines its parts.
enum class ArithmeticNodeType : std::int32_t { Add, Sub, Mul, Div, Eval };

/// The sum between a pair of braces in an objective's text, as a tree: a leaf (`Eval`) holds an operand, any other
/// node combines the tree to its left with the operand to its right, so operators apply from left to right, without
/// precedence.
class ArithmeticNode {
public:
    using Arguments = std::span<const LevelObjectiveDefinition::Argument>;

    std::shared_ptr<const ArithmeticNode> Left;
    std::shared_ptr<const ArithmeticNode> Right;
    FormulaArgument Value;
    ArithmeticNodeType Kind = ArithmeticNodeType::Eval;

    /// Operands are numbers, `OBJ1` and up for constant slots, and the names of counters or of `arguments`.
    static std::optional<ArithmeticNode> TryParse(std::string_view str, const ObjectiveSet& counterLookup,
                                                  Arguments arguments);
    /// One operand at `start`, which must not be white space; `newCounter` is then the position after it.
    static std::optional<ArithmeticNode> TryReadCounterOrConstant(std::string_view str, std::size_t start,
                                                                  const ObjectiveSet& counterLookup,
                                                                  Arguments arguments, std::size_t& newCounter);

    /// 32-bit arithmetic with wrap-around; a division by 0 gives 0.
    int Evaluate(const CountersArray& counters, std::span<const int> constantSlots) const;
};

/// The translated lines of a battle's objectives, parsed once and filled with live numbers on demand.
struct ObjectiveLocalization {
    struct ParsedObjectiveLoc {
        /// Objectives without a text have no line, so this is not the line's own position.
        int ObjectiveIndex = 0;
        /// The formulas in the order they appear.
        std::vector<ArithmeticNode> SubstituteValues;
        /// The template with formula k replaced by `{k}`. A closing brace of the text itself is written twice.
        std::string FormatString;
        /// One text per formula, kept from one evaluation to the next so that a changing count reuses its room.
        mutable std::vector<std::string> SubstitutionBuffer;

        static std::optional<ParsedObjectiveLoc>
        TryParse(int objectiveIdx, std::string_view body, const ObjectiveSet& counterLookup,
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
    /// The same with the objectives' translated templates, marked up for `factions`. The markup belongs to the
    /// interface, so this is defined beside it.
    static bool TryPrepareLocalization(const ObjectiveSet& objectives, const MatchFactions& factions,
                                       ObjectiveLocalization& result);
};

/// The text with no-break spaces inside its last pair of parentheses, or with word joiners between the characters
/// of its last pair of full-width parentheses.
std::string WithProgressUnbroken(std::string text);

} // namespace veyrun
