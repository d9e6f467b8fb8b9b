/*
 * Holds an offer as separate lists by kind and treats them as one numbered row of options. Pick
 * translates those numbers back into the lists, so its order of kinds must match the numbering
 * that callers use.
 */
#include "core/run/reward_set.h"

#include "base/log.h"
#include "core/run/inventory/inventory.h"
#include "core/util/arrays.h"

namespace veyrun {

RewardSet RewardSet::Create(int numChoices, Flags flags) {
    return {.NumChoices = numChoices, .FlagMask = flags};
}

// Both lists grow together, because Pick reads them at the same index.
void RewardSet::AddCard(CardId card, UpgradeSlots upgrades) {
    Cards.push_back(card);
    CardUpgrades.push_back(std::move(upgrades));
}

int RewardSet::NumOptions() const {
    return Count(Cards) + Count(Orbs) + Count(Enhancements) + Count(Skills);
}

int RewardSet::ChoicesToMake() const {
    // Three choices among two options give 2, and a negative count gives 0.
    return std::clamp(NumChoices, 0, NumOptions());
}

std::vector<ItemInstance> RewardSet::GetOptionsAsItems() const {
    std::vector<ItemInstance> items;
    for (const CardId card : Cards)
        items.emplace_back(card, Inventory::TemporaryCardIdx);
    for (const OrbInstance& orb : Orbs)
        items.emplace_back(orb, Inventory::TemporaryCardIdx);
    for (const EnhancementId enhancement : Enhancements)
        items.emplace_back(enhancement, Inventory::TemporaryCardIdx);
    return items;
}

RewardSet RewardSet::Pick(std::span<const int> options) const {
    // Each bound is the number of options before that kind. With two cards, one orb and three
    // enhancements they are 2, 3 and 6, so option 4 is Enhancements[1]. A number past the last
    // skill throws in Skills.at.
    const int firstOrb = Count(Cards);
    const int firstEnhancement = firstOrb + Count(Orbs);
    const int firstSkill = firstEnhancement + Count(Enhancements);
    // Starts with no choices and no flags; neither is taken over from this set.
    RewardSet picked;
    for (const int option : options) {
        if (option < firstOrb)
            picked.AddCard(Cards.at(option), CardUpgrades.at(option));
        else if (option < firstEnhancement)
            picked.Orbs.push_back(Orbs[option - firstOrb]);
        else if (option < firstSkill)
            picked.Enhancements.push_back(Enhancements[option - firstEnhancement]);
        else
            picked.Skills.push_back(Skills.at(option - firstSkill));
    }
    return picked;
}

void RewardSet::Validate(std::span<RewardSet> sets) {
    for (RewardSet& set : sets) {
        for (UpgradeSlots& upgrades : set.CardUpgrades) {
            // Tested before the reset below, which would hide what was wrong.
            if (upgrades.OrbSlot || upgrades.Fatigue != 0)
                LogWarning("Correcting invalid reward set with Orb/fatigue in it");
            upgrades.OrbSlot.reset();
            upgrades.Fatigue = 0;
        }
    }
}

} // namespace veyrun
