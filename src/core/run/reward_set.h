#pragma once

#include "core/run/inventory/inventory_item.h"
#include "core/run/inventory/upgrade_slots.h"

#include <span>
#include <vector>

namespace veyrun {

/// One offer to the player, who may take `NumChoices` of its options.
struct RewardSet {
    enum class Flags : int {
        None = 0,
        /// The set shows what the player already got, and grants nothing.
        DisplayOnly = 4,
    };

    std::vector<CardId> Cards;
    /// Parallel to `Cards`.
    std::vector<UpgradeSlots> CardUpgrades;
    std::vector<OrbInstance> Orbs;
    std::vector<EnhancementId> Enhancements;
    std::vector<SkillId> Skills;
    int NumChoices = 0;
    Flags FlagMask = Flags::None;

    static RewardSet Create(int numChoices, Flags flags = Flags::None);

    void AddCard(CardId card, UpgradeSlots upgrades = {});
    int NumOptions() const;
    bool Empty() const { return NumOptions() == 0; }
    bool IsDisplayOnly() const { return HasAll(FlagMask, Flags::DisplayOnly); }
    /// How many options the player takes: `NumChoices`, unless there are fewer.
    int ChoicesToMake() const;

    /// The cards, orbs and enhancements; not the skills.
    std::vector<ItemInstance> GetOptionsAsItems() const;
    /// A set of just these options, counted through the cards, orbs, enhancements and skills in that order.
    RewardSet Pick(std::span<const int> options) const;

    /// Offered cards come neither with an orb nor with wounds.
    static void Validate(std::span<RewardSet> sets);
};

} // namespace veyrun
