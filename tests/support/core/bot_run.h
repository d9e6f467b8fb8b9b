#pragma once

#include "core/data/battle_type.h"
#include "core/data/ids.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace veyrun {

struct BotRunReport {
    struct Battle {
        LevelId Level;
        int Chapter = 0;
        BattleType Type{};
        bool Won = false;
        int Rounds = 0;
    };

    bool Won = false;
    /// The last chapter reached.
    int Chapter = 0;
    std::vector<Battle> Battles;
    /// What its battles used, the enhancements carried into them, and its event choices by `ChoiceName`.
    std::set<std::string> Used;
    /// The run as it ended, in its saved form.
    std::string FinalState;
};

std::string ChoiceName(EventId event, int choice);

/// Plays the current run to its end without a screen, saving and loading it before every node. Throws when the run
/// cannot go on, a battle goes wrong, or a load differs from what was saved.
BotRunReport PlayBotRun(uint32_t botSeed, int savings = 0);

/// Answers the screen that the current run is due; a battle is set up and then counts as won. False when the run is
/// over or cannot go on.
bool StepBotRun(uint32_t botSeed);

/// Makes the live profile that of a player who has finished the game and unlocked every item, hero and guide.
void UnlockEverything();

} // namespace veyrun
