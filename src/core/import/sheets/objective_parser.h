#pragma once

/// The two small languages of objectives: counter definitions, `kills = death(any, enemy);`, and formulas,
/// `kills >= 3 & turn < 5`. The token streams must report to the same error text.

#include "core/battle/objectives/objective_definition.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace veyrun {

class IdAllocator;
class TokenStream;

namespace ObjectiveParser {

using Arguments = std::span<const LevelObjectiveDefinition::Argument>;

/// `otherCounters` are those that the same objective defined before this one.
std::optional<CounterDefinition> TryParseCounter(const IdAllocator& ids,
                                                 std::span<const CounterDefinition> otherCounters, Arguments arguments,
                                                 TokenStream& tok, std::string& error);

/// Comparisons joined by `&` and `|`, strictly from left to right, as a list whose last node is the root. Stops before
/// the first token that continues neither.
std::optional<std::vector<LogicalNode>> TryParseFormula(std::span<const CounterDefinition> counters,
                                                        Arguments arguments, TokenStream& tok, std::string& error);

} // namespace ObjectiveParser

} // namespace veyrun
