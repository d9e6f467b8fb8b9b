/*
 * Resolves ids against the installed database, which needs the full record types that the header
 * only declares. Packed ids are resolved in layers: a loot id yields a table or an item, and an
 * item's kind decides which table its index belongs to.
 */
#include "core/data/ids.h"

#include "base/log.h"
#include "base/strings.h"
#include "core/data/static_data.h"

namespace veyrun {

const WorldPart& WorldPartId::Get() const {
    return GetWorld().GetPart(Idx);
}

std::string_view ItemKindName(ItemKind kind) {
    switch (kind) {
    case ItemKind::UnitCard: return "Unit";
    case ItemKind::SpellCard: return "Spell";
    case ItemKind::Orb: return "Orb";
    case ItemKind::Enhancement: return "Enhancement";
    case ItemKind::HeroSkill: return "Skill";
    default: return "Unknown";
    }
}

// Only the kind is checked here, not the index; call `Exists` first for an id from outside.
const CardData* CardId::Get() const {
    if (const auto unit = AsUnit()) return &unit->Get();
    if (const auto spell = AsSpell()) return &spell->Get();
    LogError("Invalid card type {}", ToBits(Type()));
    return nullptr;
}

bool CardId::Exists() const {
    // The kind test comes first because `ItemId::Exists` would also accept an orb, enhancement or
    // skill.
    return (IsUnit() || IsSpell()) && ItemId(*this).Exists();
}

bool ItemId::Exists() const {
    switch (Type()) {
    case ItemKind::UnitCard: return PawnCardId(Idx()).Exists();
    case ItemKind::SpellCard: return SpellCardId(Idx()).Exists();
    case ItemKind::Orb: return UpgradeOrbId(Idx()).Exists();
    case ItemKind::Enhancement: return EnhancementId(Idx()).Exists();
    case ItemKind::HeroSkill: return SkillId(Idx()).Exists();
    default: return false;
    }
}

std::string ItemId::ToString() const {
    if (Exists()) {
        if (const auto card = AsCard()) return "Item: " + card->Get()->StringId;
        if (const auto orb = AsOrb()) return "Item: Upgrade Orb " + orb->Get().StringId;
        if (const auto enhancement = AsEnhancement()) return "Item: " + enhancement->Get().StringId;
    }
    // Reached by ids without a record, whose index alone is printed, and by every hero skill,
    // since none of the branches above handles one: index 5 gives "HeroSkill 5".
    return IsHeroSkill() ? fmt::format("HeroSkill {}", Idx()) : fmt::format("{} {}", ToBits(Type()), Idx());
}

const LootTable& LootId::GetTable() const {
    // The index is read without testing the kind, so a specific item's index would be taken for a
    // table's.
    return TableId<LootTable>(RandomIdx()).Get();
}

bool LootId::Exists() const {
    // Parsed as table ? … : (item && …), so an id of neither kind yields false.
    return IsTable() ? TableId<LootTable>(RandomIdx()).Exists() : IsSpecificItem() && SpecificItem().Exists();
}

std::string LootId::ToString() const {
    if (!Exists()) return fmt::format("Invalid loot {}", _internalId);
    return IsTable() ? GetTable().StringId : SpecificItem().ToString();
}

bool IsLady(HeroId hero) {
    return hero == SpecificReferences::Load().Heroes.Lady;
}

bool IsVuzo(HeroId hero) {
    return hero == SpecificReferences::Load().Heroes.Vuzo;
}

bool IsPathfinder(PawnCardId card) {
    return SpecificReferences::Load().GuideCards.IsPathfinder(card);
}

std::string ToString(KeywordId keyword) {
    if (keyword.Exists() && !IsBlank(keyword->StringId)) return keyword->StringId;
    return fmt::format("Missing Keyword {}", keyword.Idx);
}

std::string ToString(EventId event) {
    // The event must exist, as its record is read unchecked, unlike the keyword's above.
    return fmt::format("Event data {}: {}", event.Idx, event->StringId);
}

void SetPersistentId(GuideId& guide, std::string_view stringId) {
    if (const auto found = StaticData::Load().Guides.TryFindById(stringId)) {
        guide = *found;
    } else {
        LogError("Invalid guide id {}", stringId);
    }
}

} // namespace veyrun
