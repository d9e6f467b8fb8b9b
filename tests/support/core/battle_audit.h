#pragma once

#include <string>
#include <vector>

namespace veyrun {

class BattleState;

/// Everything about a state that play can change, as text. Two states that read the same play on the same.
std::string DescribeState(const BattleState& state);

/// What is wrong with a state between two actions; empty for a sound one.
std::vector<std::string> FindBrokenInvariants(const BattleState& state);

} // namespace veyrun
