#pragma once

/// Occurrences of items, and the request by which a run asks the player to choose some.

#include "base/ordered_set.h"
#include "core/data/ids.h"
#include "core/data/upgrade_orb.h"

#include <optional>
#include <string>

namespace veyrun {

/// One occurrence of an item: in the inventory, or on offer.
struct ItemInstance {
    ItemId Id;
    /// An orb's bonuses; 0 for every other kind.
    int AttackUpgrade = 0;
    int HealthUpgrade = 0;
    /// The position in the inventory list that holds it, or one of the special positions of `Inventory`.
    int DeckIdx = 0;

    ItemInstance() = default;
    ItemInstance(ItemId id, int deckIdx) : Id(id), DeckIdx(deckIdx) {}
    ItemInstance(const OrbInstance& orb, int deckIdx)
        : Id(orb.Id), AttackUpgrade(orb.AttackUpgrade), HealthUpgrade(orb.HealthUpgrade), DeckIdx(deckIdx) {}

    std::optional<CardId> AsCard() const { return Id.AsCard(); }
    std::optional<SkillId> AsSkill() const { return Id.AsHeroSkill(); }
    std::optional<EnhancementId> AsEnhancement() const { return Id.AsEnhancement(); }
    std::optional<OrbInstance> AsOrb() const {
        const auto orb = Id.AsOrb();
        return orb ? std::optional(OrbInstance{*orb, AttackUpgrade, HealthUpgrade}) : std::nullopt;
    }

    std::string ToString() const;

    /// Where an item lies takes no part in what it is.
    friend bool operator==(const ItemInstance& a, const ItemInstance& b) {
        return a.Id == b.Id && a.AttackUpgrade == b.AttackUpgrade && a.HealthUpgrade == b.HealthUpgrade;
    }
};

namespace InventoryItem {
using Id = ItemId;
using Instance = ItemInstance;
} // namespace InventoryItem

struct SelectItemRequest {
    enum class Kind : int { Destroy = 0, Upgrade = 1, ModifyStats = 2, ModifySpell = 3, ModifyStats_Old = 4, Copy = 5 };

    /// The kinds that may be chosen; `Explicit` means the items of `ExplicitFilter` only.
    ItemKind ItemFilter = ItemKind::None;
    OrderedSet<ItemId> ExplicitFilter{};
    Kind Purpose = Kind::Destroy;
    int CountMin = 0;
    int CountMax = 0;
    /// What is done to each chosen card.
    int AtkMod = 0;
    int MaxHpMod = 0;
    int CostMod = 0;
    int Fatigue = 0;

    bool IsForUpgrade() const { return Purpose == Kind::Upgrade; }
};

} // namespace veyrun
