#pragma once

/// Ready-made inventories that name their contents by string id: the tutorial's decks and the developers' presets.

#include "core/data/faction.h"
#include "core/data/roguelike_command.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace veyrun {

struct Inventory;

struct DeckData {
    struct CardSlot {
        std::string Id;
        int Level = 0;
        int Fatigue = 0;
        /// Empty for no orb.
        std::string Orb{};
        int OrbAtk = 0;
        int OrbHp = 0;
    };

    std::string Name;
    veyrun::Faction Faction = veyrun::Faction::Forest;
    /// Unit ids; either may be empty.
    std::string HeroCard;
    std::string CommanderCard;
    std::vector<CardSlot> CardSlots;
    std::vector<std::string> Skills;
    std::vector<std::string> Enhancements;
    bool DisallowUnstableCards = false;

    /// Unknown ids are logged and left out.
    Inventory ToInventory() const;
    static DeckData FromInventory(const Inventory& inventory);
};

/// What sets one tutorial battle apart from an ordinary one.
struct TutorialSetup {
    /// Replaces the run's inventory for this battle.
    std::optional<DeckData> PlayerBattleDeck;
    /// Replaces the run's inventory once the battle is won.
    std::optional<DeckData> ReplacementDeck;
    /// The name of the lesson that the game runs in this battle.
    std::string Script;
};

struct InventoryConfig {
    struct PawnCardSlot {
        std::string Id;
        int HpBuff = 0;
        int AtkBuff = 0;
        int CostReduction = 0;
    };

    struct SpellCardSlot {
        std::string Id;
        int CostReduction = 0;
    };

    std::string Name;
    veyrun::Faction Faction = veyrun::Faction::Forest;
    PawnCardSlot HeroCard;
    /// Its id is a guide's, not a card's.
    PawnCardSlot CommanderCard;
    bool UseUpgradedCommanderStats = false;
    std::vector<PawnCardSlot> Units;
    std::vector<SpellCardSlot> Spells;
    std::vector<std::string> Skills;
    std::vector<std::string> Enhancements;
    std::vector<std::string> Orbs;

    /// The inventory, and the commands that gaining its enhancements asks for.
    std::pair<Inventory, std::vector<RoguelikeCommand>> ToInventory() const;
};

} // namespace veyrun
