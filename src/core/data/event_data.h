#pragma once

#include "core/data/ids.h"
#include "core/data/roguelike_command.h"

#include <string>
#include <vector>

namespace veyrun {

struct EventChoiceRequirement {
    enum class Kind : int {
        Lumi = 0,
        HasItems = 1,
        HeroHp = 2,
        NumSkills = 3,
        HasGuide = 4,
        GuideAbilityIsNotUpgraded = 5,
        GuideIsNotPathfinder = 6,
    };

    Kind Type = Kind::Lumi;
    LootId LootTable{};
    int Value = 0;
};

struct EventChoice {
    std::vector<EventChoiceRequirement> Requirements;
    std::vector<RoguelikeCommand> Effects;
    /// What the event's picture becomes once this is chosen; empty keeps it.
    std::string Picture;
};

/// A scene on the run map that asks the player for one choice.
struct EventData {
    using Id = EventId;

    std::string StringId;
    std::string Image;
    std::vector<EventChoice> Choices;
    std::vector<std::string> Sets;
    bool IsInSimpleMode = false;
};

} // namespace veyrun
