/*
 * Makes the choices of a run by fixed priorities and leaves the rest to chance. Nearly all chance
 * goes through Shuffled: a random order is drawn and the first acceptable entry, or the first few,
 * are taken. Every draw advances the same generator, so a seed repeats a run only if the same
 * questions are asked in the same order. ChooseDeckAction names one action at a time, and Apply
 * carries it out before the next is asked for.
 */
#include "support/core/run_bot.h"

#include "core/data/static_data.h"
#include "core/run/rules/deck_builder.h"

#include <numeric>

namespace veyrun {
namespace {

constexpr int HeroFatigueToRestAt = 3;
constexpr int LumiToShopWith = 30;

const std::vector<CardId>& UpgradeOptions(const RoguelikeRunState& run, int slot) {
    return StaticData::Load().CardUpgrades.GetUpgradeOptions(run.Inventory.AvailableCards[slot]);
}

// The comparison is strict: with a Fatigue of 4, a GetHealth of 7 gives true (8 > 7) and one of 8
// gives false. Cards that aren't units return early, before their upgrades are looked up.
bool HasLostAThirdOfItsHealth(const Inventory& inventory, int slot) {
    const auto unit = inventory.TryGetCardAtIdx(slot).value_or(CardId{}).AsUnit();
    if (!unit) return false;
    const UpgradeSlots& upgrades = *inventory.GetUpgrades(slot);
    return 2 * upgrades.Fatigue > (*unit)->GetHealth(upgrades.Evaluate());
}

} // namespace

// Returns the numbers from 0 to count - 1 in random order, each once, or an empty list for 0.
std::vector<int> RunBot::Shuffled(int count) {
    std::vector<int> positions(count);
    std::iota(positions.begin(), positions.end(), 0);
    Shuffle(positions, _whim);
    return positions;
}

int RunBot::ChooseNode(const RoguelikeRunState& run) {
    if (!run.Map.CanMoveOn()) return run.Map.CurrentNodeIdx;
    // The second half holds when at least two slots lie from ExhaustedStart on: with 10 cards, a
    // start of 8 counts as worn (9 < 10) and 9 doesn't.
    const bool worn = HasLostAThirdOfItsHealth(run.Inventory, Inventory::HeroCardIdx) ||
                      run.Inventory.ExhaustedStart + 1 < run.Inventory.CardCount();
    std::vector<int> nodes = run.Map.FindAvailableNodes();
    if (nodes.empty()) throw std::logic_error("The map offers no node");
    Shuffle(nodes, _whim);
    // A worn deck scores a refuge 1, an elite battle -1 and anything else 0; otherwise all score
    // 0. Of equal scores max returns the first, so the shuffle above decides ties.
    return std::ranges::max(nodes, {}, [&](int node) {
        const MapNodeType type = run.Map.CurrentChapter.Nodes.Type[node];
        return worn ? (type == MapNodeType::Refuge) - (type == MapNodeType::BattleElite) : 0;
    });
}

std::vector<int> RunBot::ChooseRewards(const RewardSet& set) {
    std::vector<int> options = Shuffled(set.NumOptions());
    options.resize(set.ChoicesToMake());
    return options;
}

std::vector<int> RunBot::ChooseItems(const NextRunScreen& selection) {
    std::vector<int> items = Shuffled(Count(selection.Items));
    // The smaller number matters: resizing beyond the list would pad it with zeros, choosing item
    // 0 repeatedly.
    items.resize(std::min(Count(items), selection.CountMax));
    return items;
}

std::optional<int> RunBot::ChooseEventOption(const RoguelikeRunState& run, EventId event) {
    return AnyOf(Count(event->Choices),
                 [&](int choice) { return RunEvents::RequirementsMet(run, event->Choices[choice]); });
}

RunBot::RefugeChoice RunBot::ChooseAtRefuge(const RoguelikeRunState& run) {
    if (run.Inventory.HeroModifiers.Fatigue >= HeroFatigueToRestAt) return RefugeChoice::Rest;
    // The coin is tossed only below the Lumi limit, so a richer run draws nothing from the
    // generator here.
    return run.Inventory.Lumi >= LumiToShopWith || _whim.NextBool() ? RefugeChoice::Shop : RefugeChoice::Search;
}

std::optional<int> RunBot::ChooseOffer(const RoguelikeRunState& run, std::span<const Shop::Option> offers) {
    return AnyOf(Count(offers), [&](int offer) { return Shop::CanAfford(run, offers[offer]); });
}

// The order of the checks is the priority: orb, skill, spell, healing, then levelling up.
std::optional<RunBot::DeckAction> RunBot::ChooseDeckAction(const RoguelikeRunState& run) {
    using Kind = DeckAction::Kind;
    using namespace DeckBuilder;
    const Inventory& inventory = run.Inventory;
    const auto anyCard = [&](auto acceptable) { return AnyOf(inventory.CardCount(), acceptable); };

    const int lastOrb = Count(inventory.Orbs) - 1;
    // Only the last orb is considered, so a Lumi globe in that place holds back the orbs before
    // it.
    if (lastOrb >= 0 && !inventory.Orbs.back().Get().IsLumiGlobe()) {
        if (const auto slot = anyCard([&](int i) { return CanTakeOrb(run, i) && !inventory.Upgrades[i].OrbSlot; }))
            return DeckAction{Kind::PlaceOrb, *slot, lastOrb};
    }
    if (const auto skill = AnyOf(Count(inventory.Skills), [&](int i) { return CanUpgradeSkill(run, i); }))
        return DeckAction{Kind::UpgradeSkill, *skill};
    if (const auto slot = anyCard([&](int i) { return CanUpgradeSpell(run, i); }))
        return DeckAction{Kind::UpgradeSpell, *slot, _whim.NextInt(Count(UpgradeOptions(run, *slot)))};

    const auto needsCare = [&](int slot) {
        return CanHeal(run, slot) && (inventory.IsExhausted(slot) || HasLostAThirdOfItsHealth(inventory, slot));
    };
    // These two are healed ahead of the other cards, which are then tried in random order.
    for (const int slot : {Inventory::HeroCardIdx, Inventory::CommanderCardIdx})
        if (needsCare(slot)) return DeckAction{Kind::Heal, slot};
    if (const auto slot = anyCard(needsCare)) return DeckAction{Kind::Heal, *slot};
    // Savings hold back levelling up only; the actions above have already been considered without
    // regard to them.
    if (inventory.Lumi < _savings) return std::nullopt;
    if (const auto slot = anyCard([&](int i) { return CanUpgrade(run, i); })) return DeckAction{Kind::LevelUp, *slot};
    return std::nullopt;
}

void RunBot::Apply(RoguelikeRunState& run, const DeckAction& action) {
    using namespace DeckBuilder;
    bool done = false;
    switch (action.Type) {
    case DeckAction::Kind::Heal: done = Heal(run, action.Target); break;
    case DeckAction::Kind::LevelUp: done = LevelUp(run, action.Target); break;
    case DeckAction::Kind::PlaceOrb: done = PlaceOrb(run, action.With, action.Target); break;
    case DeckAction::Kind::UpgradeSpell:
        // With is a position in the options for the card as it was when chosen, so the card must
        // not change in between.
        done = UpgradeSpell(run, action.Target, UpgradeOptions(run, action.Target)[action.With]);
        break;
    case DeckAction::Kind::UpgradeSkill: done = UpgradeSkill(run, action.Target); break;
    }
    // Throwing keeps a loop of choosing and applying from repeating a refused action for ever.
    if (!done) throw std::logic_error("The deck builder refused an action that it had allowed");
}

} // namespace veyrun
