/*
 * Converts between decks stored as string ids and the Inventory that a run or battle works with.
 * DeckData goes both ways, while InventoryConfig is turned into an Inventory plus the commands
 * that its enhancements call for. Ids are resolved through StaticData, and one that is unknown
 * costs the deck that entry, not the whole conversion. The helpers take the deck's name so that a
 * logged error says where the bad id stands.
 */
#include "core/data/deck_data.h"

#include "base/log.h"
#include "base/strings.h"
#include "core/data/static_data.h"
#include "core/run/inventory/inventory.h"

namespace veyrun {

namespace {

// A blank orb id means no orb, and an unknown one is logged. In both cases the card keeps its
// level and fatigue.
UpgradeSlots ToUpgrades(const DeckData::CardSlot& slot, std::string_view deckName) {
    UpgradeSlots upgrades{.Level = slot.Level, .Fatigue = slot.Fatigue};
    if (IsBlank(slot.Orb)) return upgrades;
    if (const auto orb = StaticData::Load().UpgradeOrbs().TryFindById(slot.Orb)) {
        upgrades.OrbSlot = OrbInstance{*orb, slot.OrbAtk, slot.OrbHp};
    } else {
        LogError("Deck {} references an undefined wisp {}", deckName, slot.Orb);
    }
    return upgrades;
}

// The preset states a reduction but CostMod is a change to the cost, so the sign is flipped: a
// CostReduction of 2 gives a CostMod of -2. Fields other than the three mods pass through from the
// given upgrades.
UpgradeSlots WithBuffs(const InventoryConfig::PawnCardSlot& slot, UpgradeSlots upgrades = {}) {
    upgrades.AttackMod = slot.AtkBuff;
    upgrades.HealthMod = slot.HpBuff;
    upgrades.CostMod = -slot.CostReduction;
    return upgrades;
}

/// Unlike `Inventory::AddCard`, this leaves `CardsVersion` alone.
void AppendUsableCard(Inventory& inventory, CardId card, UpgradeSlots upgrades) {
    inventory.AddCardExhausted(card, std::move(upgrades));
    // Moving the start of the exhausted cards to the end of the list makes the card just added a
    // usable one. With three cards before, it becomes 4.
    inventory.ExhaustedStart = inventory.CardCount();
}

// Keeps the order of the ids, and repeats among them. Unknown ids are logged and left out, so the
// result may be shorter than the input.
template <class Record>
std::vector<TableId<Record>> FindAll(const Table<Record>& table, const std::vector<std::string>& stringIds,
                                     std::string_view kind, std::string_view deckName) {
    std::vector<TableId<Record>> found;
    for (const std::string& stringId : stringIds) {
        if (const auto id = table.TryFindById(stringId)) {
            found.push_back(*id);
        } else {
            LogError("Invalid {} id {} in deck {}", kind, stringId, deckName);
        }
    }
    return found;
}

/// False, with an error logged, for an id that is given but names no unit.
bool SetHeroCard(Inventory& inventory, const std::string& stringId, std::string_view deckName) {
    // No hero is a valid choice, so it counts as success and leaves HeroCard at what it was.
    if (stringId.empty()) return true;
    const auto hero = StaticData::Load().Units().TryFindById(stringId);
    if (!hero) LogError("Hero Card {} in deck {} is not defined", stringId, deckName);
    // An unknown id resets HeroCard to an empty id, and the false returned below tells the caller
    // to leave out the hero's buffs.
    inventory.HeroCard = hero.value_or(PawnCardId());
    return hero.has_value();
}

void LogUnknownCommander(std::string_view stringId, std::string_view deckName) {
    LogError("Commander Card {} in deck {} is not defined", stringId, deckName);
}

void AddPresetCards(Inventory& inventory, const InventoryConfig& config) {
    const CardsData& cards = StaticData::Load().Cards();
    for (const InventoryConfig::PawnCardSlot& slot : config.Units) {
        if (const auto card = cards.TryFindById(slot.Id)) {
            AppendUsableCard(inventory, *card, WithBuffs(slot));
        } else {
            LogError("Inventory {} references an undefined card {}", config.Name, slot.Id);
        }
    }
    for (const InventoryConfig::SpellCardSlot& slot : config.Spells) {
        if (const auto card = cards.TryFindById(slot.Id))
            AppendUsableCard(inventory, *card, {.CostMod = -slot.CostReduction});
    }
}

void SetPresetGuide(Inventory& inventory, const InventoryConfig& config) {
    if (config.CommanderCard.Id.empty()) return;
    const auto guide = StaticData::Load().Guides.TryFindById(config.CommanderCard.Id);
    if (!guide) return LogUnknownCommander(config.CommanderCard.Id, config.Name);

    const DifficultyInfo talents{config.UseUpgradedCommanderStats ? Talent::ImprovedGuideKeyword : Talent::None};
    inventory.CommanderCard = guide->Get().GuideCard;
    // The talents' upgrades come first and the preset's buffs are laid over them. WithBuffs
    // overwrites the attack, health and cost mods and keeps the rest of what EvaluateGuideUpgrades
    // returned.
    inventory.CommanderModifiers = WithBuffs(config.CommanderCard, talents.EvaluateGuideUpgrades(guide->Get()));
}

} // namespace

Inventory DeckData::ToInventory() const {
    const StaticData& data = StaticData::Load();
    Inventory inventory;
    inventory.Faction = Faction;
    inventory.DisallowUnstableCards = DisallowUnstableCards;
    for (const CardSlot& slot : CardSlots) {
        if (const auto card = data.Cards().TryFindById(slot.Id)) {
            // Level, fatigue and orb are taken from the slot for units alone; a spell gets default
            // upgrades whatever its slot says.
            AppendUsableCard(inventory, *card, card->IsUnit() ? ToUpgrades(slot, Name) : UpgradeSlots());
        } else {
            LogError("Deck {} references an undefined card {}", Name, slot.Id);
        }
    }
    inventory.Skills = FindAll(data.Skills(), Skills, "skill", Name);
    inventory.Enhancements = FindAll(data.Enhancements(), Enhancements, "enhancement", Name);
    SetHeroCard(inventory, HeroCard, Name);

    if (CommanderCard.empty()) {
        // Sets an override that is present but empty, which is not the same as having no override.
        inventory.CommanderModifiers.OverrideKeywords.emplace();
    } else if (const auto commander = data.Units().TryFindById(CommanderCard)) {
        inventory.CommanderCard = commander;
        inventory.CommanderModifiers.OverrideKeywords = commander->Get().Keywords;
    } else {
        LogUnknownCommander(CommanderCard, Name);
    }
    return inventory;
}

DeckData DeckData::FromInventory(const Inventory& inventory) {
    DeckData deck{.Faction = inventory.Faction, .HeroCard = inventory.HeroCard->StringId};
    if (inventory.CommanderCard) deck.CommanderCard = inventory.CommanderCard->Get().StringId;
    for (int i = 0; i < inventory.CardCount(); ++i) {
        // Upgrades runs parallel to AvailableCards: index i in both describes the same card, so
        // the two lists must be kept in step.
        const UpgradeSlots& upgrades = inventory.Upgrades[i];
        CardSlot slot{inventory.AvailableCards[i]->StringId, upgrades.Level, upgrades.Fatigue};
        if (upgrades.OrbSlot) {
            slot.Orb = upgrades.OrbSlot->Get().StringId;
            slot.OrbAtk = upgrades.OrbSlot->AttackUpgrade;
            slot.OrbHp = upgrades.OrbSlot->HealthUpgrade;
        }
        deck.CardSlots.push_back(std::move(slot));
    }
    for (const SkillId skill : inventory.Skills)
        deck.Skills.push_back(skill->StringId);
    for (const EnhancementId enhancement : inventory.Enhancements)
        deck.Enhancements.push_back(enhancement->StringId);
    return deck;
}

// The commands are returned, not carried out, because they need a run. The caller must put the
// inventory into the run before it processes them, as the useinventory command does.
std::pair<Inventory, std::vector<RoguelikeCommand>> InventoryConfig::ToInventory() const {
    const StaticData& data = StaticData::Load();
    Inventory inventory;
    inventory.Faction = Faction;
    AddPresetCards(inventory, *this);
    inventory.Skills = FindAll(data.Skills(), Skills, "skill", Name);
    for (const std::string& stringId : Orbs) {
        if (const auto orb = data.UpgradeOrbs().TryFindById(stringId)) inventory.AddOrb({*orb});
    }

    std::vector<RoguelikeCommand> commands;
    for (const std::string& stringId : Enhancements) {
        // Enhancements are added after cards, skills and orbs, and their commands are collected in
        // the order of the preset's list.
        if (const auto found = data.Enhancements().TryFindById(stringId))
            Append(commands, inventory.AddEnhancement(*found));
    }
    if (SetHeroCard(inventory, HeroCard.Id, Name)) inventory.HeroModifiers = WithBuffs(HeroCard);
    SetPresetGuide(inventory, *this);
    return {std::move(inventory), std::move(commands)};
}

} // namespace veyrun
