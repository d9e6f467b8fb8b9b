/*
 * Queries and edits what a run holds, keeping its lists consistent with each other. The deck is
 * two parallel lists split at `ExhaustedStart`, so adding or removing a card changes both lists
 * and, where needed, the split. Lumi globes are a counter plus a single entry in `Orbs`, and both
 * change together. The queries hand out occurrences with their list positions, which `RemoveItems`
 * can take back as long as the lists have not changed in between. Commands tied to enhancements
 * are returned to the caller and not run here.
 */
#include "core/run/inventory/inventory.h"

#include "base/log.h"
#include "core/data/static_data.h"
#include "core/util/arrays.h"

#include <algorithm>

namespace veyrun {

namespace {

UpgradeOrbId LumiGlobe() {
    return SpecificReferences::Load().LumiGlobe;
}

template <class Entries>
void AppendOccurrences(std::vector<ItemInstance>& items, const Entries& entries) {
    // Positions count from the start of `entries`, so a partial list must begin at the front of
    // the real one for them to be valid there.
    for (int i = 0; i < Count(entries); ++i)
        items.emplace_back(entries[i], i);
}

/// A unit is offered only if it would survive the request's fatigue.
bool CanOfferCard(CardId card, const UpgradeSlots& upgrades, const SelectItemRequest& request) {
    if (request.IsForUpgrade() && !StaticData::Load().CardUpgrades.CanBeUpgraded(card)) return false;
    const auto unit = card.AsUnit();
    // Health must exceed the fatigue: 3 health against 3 fatigue is refused, 4 is offered. The
    // clamp matters when the request's fatigue is negative: health -2 with fatigue -1 compares 0 >
    // -1 and is offered.
    return !unit || std::max(0, unit->Get().GetHealth(upgrades.Evaluate())) > request.Fatigue;
}

} // namespace

std::string ItemInstance::ToString() const {
    return fmt::format("Item instance {} at idx {}", Id.ToString(), DeckIdx);
}

int Inventory::GetLevel(int idx) const {
    // Deck positions only: the negative positions of the hero and the guide make `at` throw,
    // whereas `GetUpgrades` accepts them.
    return Upgrades.at(idx).Level;
}

int Inventory::OrbCount() const {
    // The globe stack already has one entry in `Orbs`, so only the globes beyond the first are
    // added. Three globes and two other orbs give 3 + 2 = 5; without globes the clamp keeps -1 out
    // of the sum.
    return Count(Orbs) + std::max(0, LumiGlobes - 1);
}

UpgradeSlots* Inventory::GetUpgrades(int idx) {
    return const_cast<UpgradeSlots*>(std::as_const(*this).GetUpgrades(idx));
}

const UpgradeSlots* Inventory::GetUpgrades(int idx) const {
    if (idx == CommanderCardIdx) return &CommanderModifiers;
    if (idx == HeroCardIdx) return &HeroModifiers;
    // This pointer goes into the `Upgrades` vector, so adding or removing a deck card can
    // invalidate it.
    if (IsValidIndex(Upgrades, idx)) return &Upgrades[idx];
    LogError("Requested upgrades for invalid card {}", idx);
    return nullptr;
}

std::optional<CardId> Inventory::TryGetCardAtIdx(int idx) const {
    if (idx == CommanderCardIdx) return CommanderCard;
    if (idx == HeroCardIdx) return HeroCard.AsCard();
    // Exhausted cards are found too. A position outside the deck, or the guide's position without
    // a guide, yields nothing and logs nothing.
    return IsValidIndex(AvailableCards, idx) ? std::optional(AvailableCards[idx]) : std::nullopt;
}

bool Inventory::HasUpgradeSlotAvailable(int idx) const {
    return AvailableCards.at(idx).IsUnit();
}

int Inventory::CountItems(ItemId item) const {
    using std::ranges::count;
    // Covers usable and exhausted copies, but not the hero's or the guide's card.
    if (const auto card = item.AsCard()) return static_cast<int>(count(AvailableCards, *card));
    if (const auto orb = item.AsOrb()) return static_cast<int>(count(Orbs, *orb, &OrbInstance::Id));
    if (const auto enhancement = item.AsEnhancement()) return static_cast<int>(count(Enhancements, *enhancement));
    if (const auto skill = item.AsHeroSkill()) return static_cast<int>(count(Skills, *skill));
    return 0;
}

int Inventory::CountItems(LootId loot) const {
    if (!loot.IsTable() && !loot.IsSpecificItem()) {
        LogError("Invalid loot table");
        return 0;
    }
    int total = 0;
    for (const ItemId item : ToItemFilter(loot))
        total += CountItems(item);
    return total;
}

std::vector<ItemInstance> Inventory::GetAllItems() const {
    std::vector<ItemInstance> items;
    // Stopping at `ExhaustedStart` leaves out the exhausted cards, and starting at 0 keeps each
    // position equal to the deck position.
    AppendOccurrences(items, std::span(AvailableCards).first(ExhaustedStart));
    AppendOccurrences(items, Enhancements);
    AppendOccurrences(items, Orbs);
    return items;
}

std::vector<ItemInstance> Inventory::GetFilteredItems(const SelectItemRequest& request) const {
    std::vector<ItemInstance> owned = GetAllItems();
    // This runs ahead of both filters, so even a card named in `ExplicitFilter` is dropped if the
    // request would kill it or it cannot be upgraded.
    std::erase_if(owned, [&](const ItemInstance& item) {
        const auto card = item.AsCard();
        return card && !CanOfferCard(*card, Upgrades[item.DeckIdx], request);
    });
    if (request.ItemFilter == ItemKind::Explicit) {
        std::erase_if(owned, [&](const ItemInstance& item) { return !request.ExplicitFilter.Contains(item.Id); });
        return owned;
    }

    AppendOccurrences(owned, Skills);
    std::vector<ItemInstance> offered;
    using enum ItemKind;
    // The result is grouped in this order of kinds, and within a kind it keeps the order of the
    // inventory list.
    for (const ItemKind kind : {UnitCard, SpellCard, Enhancement, Orb, HeroSkill}) {
        if (!HasAll(request.ItemFilter, kind)) continue;
        std::ranges::copy_if(owned, std::back_inserter(offered),
                             [&](const ItemInstance& item) { return item.Id.Type() == kind; });
    }
    return offered;
}

void Inventory::AddCard(CardId card, UpgradeSlots upgrades) {
    // Inserting at the split keeps usable cards in front. With usable A, B and exhausted C, adding
    // N gives A, B, N, C and moves the split from 2 to 3; C's position shifts by one, those of A
    // and B do not.
    AvailableCards.insert(AvailableCards.begin() + ExhaustedStart, card);
    Upgrades.insert(Upgrades.begin() + ExhaustedStart, std::move(upgrades));
    ++ExhaustedStart;
    ++CardsVersion;
}

void Inventory::AddCards(std::span<const CardId> cards, std::span<const UpgradeSlots> upgrades) {
    // `upgrades` must be at least as long as `cards`, because the span is indexed unchecked.
    for (int i = 0; i < Count(cards); ++i)
        AddCard(cards[i], upgrades[i]);
}

void Inventory::AddCards(std::span<const LeveledCardId> cards) {
    for (const LeveledCardId& entry : cards)
        AddCard(entry.Card, UpgradeSlots::WithLevel(entry.Level));
}

void Inventory::AddCardExhausted(CardId card, UpgradeSlots upgrades) {
    // The split stays where it is, which is what makes the appended card exhausted.
    AvailableCards.push_back(card);
    Upgrades.push_back(std::move(upgrades));
}

void Inventory::ReplaceCardAtIdx(int idx, CardId card) {
    // The record in `Upgrades` stays, so the new card inherits the level, orb and modifiers of the
    // old one.
    AvailableCards.at(idx) = card;
}

void Inventory::UpgradeCard(int idx, const OrbInstance& orb) {
    Upgrades.at(idx).OrbSlot = orb;
}

void Inventory::ModifyPawnStats(int idx, int attack, int maxHealth, int cost, int fatigue) {
    UpgradeSlots& upgrades = Upgrades.at(idx);
    upgrades.AttackMod += attack;
    upgrades.HealthMod += maxHealth;
    upgrades.CostMod += cost;
    // The arguments are changes, not new values. Fatigue alone stops at 0: 2 changed by -5 gives
    // 0.
    upgrades.Fatigue = std::max(0, upgrades.Fatigue + fatigue);
}

void Inventory::ModifySpellCost(int idx, int cost) {
    Upgrades.at(idx).CostMod += cost;
}

void Inventory::RemoveCardAtIdx(int idx) {
    AvailableCards.erase(AvailableCards.begin() + idx);
    Upgrades.erase(Upgrades.begin() + idx);
    // Only losing a usable card moves the split. With the split at 2, removing position 1 lowers
    // it to 1, while removing position 2 takes an exhausted card and leaves it.
    if (idx < ExhaustedStart) --ExhaustedStart;
}

bool Inventory::RemoveCard(CardId card) {
    // The guide is tried first, so a deck copy of the same card stays untouched while the guide is
    // there.
    if (CommanderCard && *CommanderCard == card) {
        CommanderCard.reset();
        return false;
    }
    // The first match is taken, so a usable copy goes before an exhausted one.
    const int idx = FindFirstIndexOf(AvailableCards, card);
    if (idx >= 0) RemoveCardAtIdx(idx);
    return idx >= 0;
}

void Inventory::AddOrb(const OrbInstance& orb) {
    if (orb.Id == LumiGlobe()) {
        AddLumiGlobe(1);
    } else {
        Orbs.push_back(orb);
    }
}

void Inventory::AddLumiGlobe(int count) {
    if (count <= 0) return;
    LumiGlobes += count;
    // Only the first globe inserts an entry, and doing so moves every other orb up by one
    // position.
    if (Orbs.empty() || Orbs.front().Id != LumiGlobe()) Orbs.insert(Orbs.begin(), OrbInstance{LumiGlobe()});
}

// Without globes the first orb is some other orb, which must not go; the stack never goes below none.
bool Inventory::RemoveLumiGlobe(int count) {
    if (count <= 0 || LumiGlobes <= 0) return false;
    LumiGlobes = std::max(0, LumiGlobes - count);
    // Taking 2 from 5 leaves 3 and the entry stays; taking 5 from 2 stops at 0 and the entry goes.
    if (LumiGlobes > 0) return false;
    std::erase_if(Orbs, [](const OrbInstance& orb) { return orb.Id == LumiGlobe(); });
    return true;
}

bool Inventory::RemoveOrb(UpgradeOrbId orb) {
    // For a globe, false can also mean that one was taken and others remain.
    if (orb == LumiGlobe()) return RemoveLumiGlobe(1);
    const auto found = std::ranges::find(Orbs, orb, &OrbInstance::Id);
    if (found == Orbs.end()) return false;
    Orbs.erase(found);
    return true;
}

const std::vector<RoguelikeCommand>& Inventory::AddEnhancement(EnhancementId enhancement) {
    Enhancements.push_back(enhancement);
    return enhancement->OnAdded;
}

bool Inventory::RemoveEnhancement(EnhancementId enhancement, std::vector<RoguelikeCommand>& commands) {
    // Leaving here when nothing was removed keeps `OnRemoved` commands from being released for an
    // enhancement that was not held.
    if (!TryRemove(Enhancements, enhancement)) return false;
    Append(commands, enhancement->OnRemoved);
    return true;
}

void Inventory::AddSkill(SkillId skill) {
    TryAdd(Skills, skill);
}

void Inventory::AddSkills(std::span<const SkillId> skills) {
    for (const SkillId skill : skills)
        AddSkill(skill);
}

bool Inventory::RemoveSkill(SkillId skill) {
    return TryRemove(Skills, skill);
}

void Inventory::ReplaceSkill(int idx, SkillId skill) {
    Skills.at(idx) = skill;
}

bool Inventory::RemoveItem(ItemId item, std::vector<RoguelikeCommand>& commands) {
    if (const auto card = item.AsCard()) return RemoveCard(*card);
    if (const auto orb = item.AsOrb()) return RemoveOrb(*orb);
    if (const auto enhancement = item.AsEnhancement()) return RemoveEnhancement(*enhancement, commands);
    if (const auto skill = item.AsHeroSkill()) return RemoveSkill(*skill);
    LogError("Unsupported item type {}", ToBits(item.Type()));
    return false;
}

std::vector<RoguelikeCommand> Inventory::RemoveItems(std::vector<ItemInstance> items) {
    std::vector<RoguelikeCommand> commands;
    // The first item decides for the whole list, so positions and `InvalidItemIdx` must not be
    // mixed.
    if (!items.empty() && items.front().DeckIdx == InvalidItemIdx) {
        for (const ItemInstance& item : items)
            RemoveItem(item.Id, commands);
        return commands;
    }

    // Highest position first, so that the remaining positions stay valid.
    std::ranges::stable_sort(items, std::greater(), &ItemInstance::DeckIdx);
    // Removing deck positions 1 and 3 in rising order would move the second card to 2 before its
    // turn. The globe entry sits at position 0, so its removal comes after that of the other orbs.
    for (const ItemInstance& item : items) {
        const int idx = item.DeckIdx;
        if (item.Id.IsCard()) {
            RemoveCardAtIdx(idx);
        } else if (item.Id == LumiGlobe()) {
            RemoveLumiGlobe(1);
        } else if (item.Id.IsOrb()) {
            Orbs.erase(Orbs.begin() + idx);
        } else if (item.Id.IsEnhancement()) {
            // The commands are read before the erase, since afterwards `idx` names the next
            // enhancement or none.
            Append(commands, Enhancements.at(idx)->OnRemoved);
            Enhancements.erase(Enhancements.begin() + idx);
        } else if (item.Id.IsHeroSkill()) {
            Skills.erase(Skills.begin() + idx);
        } else {
            LogError("Unsupported item {}", item.ToString());
        }
    }
    return commands;
}

} // namespace veyrun
