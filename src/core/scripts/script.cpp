/*
 * Works out, from a finished script's blocks and tables, whether a run can take its actions
 * straight or be passed over unseen.
 */
#include "core/scripts/script.h"

#include "base/log.h"

#include <algorithm>

namespace veyrun {

// Reached from `Holds` for a kind outside its cases, say 2; the false sends a conditional to its
// else block.
bool ScriptCondition::InvalidOperator() const {
    LogError("Invalid operator {}", static_cast<std::int32_t>(Type));
    return false;
}

bool Script::IsStraight() const {
    // The size test guards `front()`, so a script without blocks is not straight.
    return ValueDefinitions.Plain && ActionBlocks.size() == 1 && ActionBlocks.front().RoguelikeCommands.empty() &&
           std::ranges::none_of(ActionBlocks.front().Actions, [](const ScriptAction& action) {
               return action.Type == ScriptAction::ActionType::RunConditional;
           });
}

bool Script::CanOnlyShow() const {
    const auto shows = [](const ScriptActionBlock& block) {
        return block.RoguelikeCommands.empty() && std::ranges::all_of(block.Actions, [](const ScriptAction& action) {
                   // A conditional may pass, as its branches are blocks checked here too.
                   return action.Type == ScriptAction::ActionType::RunConditional || OnlyShows(action.Type);
               });
    };
    return std::ranges::all_of(ActionBlocks, shows) &&
           std::ranges::none_of(ValueDefinitions.Selectors,
                                [](const HexSelector& selector) { return selector.Type == HexSelector::Kind::Random; });
}

} // namespace veyrun
