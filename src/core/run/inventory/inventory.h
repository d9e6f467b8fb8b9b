#pragma once

#include "core/battle/sides.h"
#include "core/data/faction.h"
#include "core/data/ids.h"
#include "core/data/roguelike_command.h"
#include "core/run/inventory/inventory_item.h"
#include "core/run/inventory/upgrade_slots.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace veyrun {

/// Everything that the player carries through one run.
struct Inventory {
    /// Positions that are not in the deck: the hero's card, the guide's card, an item on offer, and an item that is
    /// to be found by its id.
    static constexpr int HeroCardIdx = -1;
    static constexpr int CommanderCardIdx = -2;
    static constexpr int TemporaryCardIdx = -3;
    static constexpr int InvalidItemIdx = -999;

    veyrun::Faction Faction = veyrun::Faction::Forest;
    /// The deck: the usable cards, then from `ExhaustedStart` on the exhausted ones.
    std::vector<CardId> AvailableCards;
    /// Parallel to `AvailableCards`.
    std::vector<UpgradeSlots> Upgrades;
    int ExhaustedStart = 0;
    PlayerFlags Flags{};
    HeroId Hero;
    PawnCardId HeroCard;
    UpgradeSlots HeroModifiers;
    std::vector<EnhancementId> Enhancements;
    bool DisallowUnstableCards = false;
    /// While lumi globes are held, the first entry stands for the whole stack of `LumiGlobes`.
    std::vector<OrbInstance> Orbs;
    int Lumi = 0;
    int LumiSpentOnUpgrades = 0;
    int LumiSpentOnHealing = 0;
    int LumiGlobes = 0;
    /// Rises whenever a usable card is added.
    int CardsVersion = 0;
    /// The guide's card.
    std::optional<PawnCardId> CommanderCard;
    UpgradeSlots CommanderModifiers;
    bool CommanderExhausted = false;
    std::vector<SkillId> Skills;
    bool SkillsLocked = false;

    static Inventory CreateEmpty() { return {}; }

    static constexpr bool IsNonDeckCard(int idx) { return idx >= TemporaryCardIdx && idx <= HeroCardIdx; }

    int CardCount() const { return static_cast<int>(AvailableCards.size()); }
    int GetLevel(int idx) const;
    bool HasFlag(PlayerFlags flag) const { return (Flags & flag) == flag; }
    void SetFlag(PlayerFlags flag) { Flags |= flag; }
    void ClearFlag(PlayerFlags flag) { Flags &= ~flag; }
    bool IsExhausted(int idx) const { return idx == CommanderCardIdx ? CommanderExhausted : idx >= ExhaustedStart; }
    /// Counts every lumi globe of the stack.
    int OrbCount() const;
    bool HasCommander() const { return CommanderCard.has_value(); }
    /// The record of a deck card, the hero or the guide; logs an error and yields null for any other position.
    UpgradeSlots* GetUpgrades(int idx);
    const UpgradeSlots* GetUpgrades(int idx) const;
    std::optional<CardId> TryGetCardAtIdx(int idx) const;
    /// Only units take orbs.
    bool HasUpgradeSlotAvailable(int idx) const;
    /// A stack of lumi globes counts once.
    int CountItems(ItemId item) const;
    int CountItems(LootId loot) const;
    /// The usable deck cards, the enhancements and the orbs.
    std::vector<ItemInstance> GetAllItems() const;
    /// What the player may choose from for this request.
    std::vector<ItemInstance> GetFilteredItems(const SelectItemRequest& request) const;

    void AddCard(CardId card, UpgradeSlots upgrades = {});
    void AddCards(std::span<const CardId> cards, std::span<const UpgradeSlots> upgrades);
    void AddCards(std::span<const LeveledCardId> cards);
    void AddCardExhausted(CardId card, UpgradeSlots upgrades);
    void ReplaceCardAtIdx(int idx, CardId card);
    /// Sockets the orb, replacing any that is there.
    void UpgradeCard(int idx, const OrbInstance& orb);
    void ModifyPawnStats(int idx, int attack, int maxHealth, int cost, int fatigue);
    void ModifySpellCost(int idx, int cost);
    void RemoveCardAtIdx(int idx);
    /// Whether a deck card was removed. Naming the guide's card removes the guide instead, and yields false.
    bool RemoveCard(CardId card);

    void AddOrb(const OrbInstance& orb);
    void AddLumiGlobe(int count);
    /// Whether this took the last globe.
    bool RemoveLumiGlobe(int count);
    bool RemoveOrb(UpgradeOrbId orb);

    /// Yields the commands that gaining the enhancement asks for; the caller queues them.
    const std::vector<RoguelikeCommand>& AddEnhancement(EnhancementId enhancement);
    /// Appends the commands that losing the enhancement asks for to `commands`.
    bool RemoveEnhancement(EnhancementId enhancement, std::vector<RoguelikeCommand>& commands);

    void AddSkill(SkillId skill);
    void AddSkills(std::span<const SkillId> skills);
    bool RemoveSkill(SkillId skill);
    void ReplaceSkill(int idx, SkillId skill);

    /// Removes one occurrence and appends the commands that this releases to `commands`.
    bool RemoveItem(ItemId item, std::vector<RoguelikeCommand>& commands);
    /// Removes these occurrences by position or, if the first has `InvalidItemIdx`, by id.
    std::vector<RoguelikeCommand> RemoveItems(std::vector<ItemInstance> items);

    /// Appends the inventory's block of a battle log.
    void WriteToLog(std::string& log) const;
    /// Reads such a block from `lines[cursor]` on and moves `cursor` past it; a damaged one is logged and yields
    /// nothing.
    static std::optional<Inventory> ParseFromLog(std::span<const std::string> lines, int& cursor);

    friend bool operator==(const Inventory&, const Inventory&) = default;
};

} // namespace veyrun
