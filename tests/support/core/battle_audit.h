#pragma once

#include <string>
#include <vector>

namespace veyrun {

class BattleState;

/// What play can change in a state, as text, for comparing two states. Permanent changes to cards are left out.
std::string DescribeState(const BattleState& state);

/// What is wrong with a state between two actions; empty for a sound one.
std::vector<std::string> FindBrokenInvariants(const BattleState& state);

} // namespace veyrun
