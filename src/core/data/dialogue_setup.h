#pragma once

/// Story dialogue: sequences of lines, and the speakers who say them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace veyrun {

struct DialogueSetup {
    enum class TriggerKind : int { None = 0, StartLevel = 1, Victory = 2 };

    struct Entry {
        /// The text's key. It ends in `_<speaker>_<mood>`, the mood being ne, ha, sa, am or up.
        std::string Line;
    };

    struct Sequence {
        std::string Id;
        TriggerKind TriggerOn = TriggerKind::None;
        std::vector<Entry> Entries;
    };

    /// The id by which a level names this setup.
    std::string Name;
    std::vector<Sequence> Sequences;

    const Sequence* TryFindSequence(std::string_view id) const;
};

using DialogueSetupPtr = std::shared_ptr<const DialogueSetup>;

struct DialogueActorsSetup {
    struct Actor {
        std::string Id;
        /// Which speech bubble the actor uses in battle.
        int Slot = 0;
        std::string Portrait;
    };

    std::vector<Actor> Actors;

    const Actor* TryFindActor(std::string_view actorId) const;
    /// The speaker of a line, or null when the line names none of the actors.
    const Actor* GetActor(std::string_view lineId) const;
};

struct DialoguesData {
    /// The setup whose sequences can be started in every battle.
    static constexpr std::string_view GlobalName = "global";
    /// The setup that holds the sequences of the battle preparation screen.
    static constexpr std::string_view WorldMapName = "WorldMap-narrative";

    std::vector<DialogueSetupPtr> Setups;
    DialogueActorsSetup Actors;

    DialogueSetupPtr TryFindByName(std::string_view name) const;
};

} // namespace veyrun
