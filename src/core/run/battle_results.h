#pragma once

#include "core/battle/battle_state.h"

#include <vector>

namespace veyrun {

/// What a finished battle hands to the run.
struct BattleResults {
    std::vector<RoguelikeCommand> MapEffects;
    std::vector<PersistentEffect> PersistentEffects;
    /// This and `CardFatigues` have one entry per usable deck card.
    std::vector<CardState> CardStates;
    int LumiChange = 0;
    int HeroFatigue = 0;
    int CommanderFatigue = 0;
    std::vector<int> CardFatigues;
    std::vector<int> AchievementCounters;
    bool BossSingTriggered = false;
};

} // namespace veyrun
