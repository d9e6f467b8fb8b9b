/*
 * Supplies the contents of two choice screens built on RewardChoiceScreen. Each panel stores what
 * it offers, sets the header and calls Offer. DisplayOption then draws an option by its index,
 * Submit applies the indexes taken and sends telemetry, and Finish moves on. The stored data must
 * be complete before Offer is called and stay unchanged while its options are displayed.
 */
#include "game/run_screens/rewards/battle_rewards_panel.h"

#include "base/log.h"
#include "core/data/static_data.h"
#include "core/platform/platform_layer.h"
#include "core/platform/telemetry.h"
#include "core/run/rules/deck_builder.h"
#include "core/save/player_profile.h"
#include "core/util/arrays.h"
#include "game/run_screens/roguelike_map_controller.h"
#include "game/ui/items/card_details_presenter.h"

#include <fmt/ranges.h>

namespace veyrun {
namespace {

/// In the order in which a set counts its options.
std::vector<ItemInstance> ItemsOf(const RewardSet& set) {
    // Skills are added at the end, and the indexes of _isNew and DisplayOption depend on this
    // order.
    std::vector<ItemInstance> items = set.GetOptionsAsItems();
    for (const SkillId skill : set.Skills)
        items.emplace_back(skill, Inventory::TemporaryCardIdx);
    return items;
}

// Joins the identifiers of all four kinds for telemetry, with semicolons between them. An empty
// set gives an empty string.
std::string NamesOf(const RewardSet& set) {
    std::vector<std::string_view> names;
    for (const CardId card : set.Cards)
        names.push_back(card->StringId);
    for (const OrbInstance& orb : set.Orbs)
        names.push_back(orb.Get().LocalizationLine);
    for (const EnhancementId enhancement : set.Enhancements)
        names.push_back(enhancement->StringId);
    for (const SkillId skill : set.Skills)
        names.push_back(skill->StringId);
    return fmt::to_string(fmt::join(names, ";"));
}

} // namespace

void BattleRewardsPanel::Show(const RewardSet& rewards) {
    _displayedRewards = rewards;
    PlayerProfile& profile = PlayerProfile::Current();
    _isNew.clear();
    const Inventory& inventory = CurrentRun().Inventory;
    // Seen for the first time, and not a card that the deck already holds from before it was recorded.
    for (const ItemInstance& item : ItemsOf(rewards))
        _isNew.push_back(profile.EnsureUnlocked(item.Id) && inventory.CountItems(item.Id) == 0);
    profile.SaveIfDirty();

    const int count = rewards.NumOptions(), choices = rewards.ChoicesToMake();
    // Three options with one choice ask the player to choose 1, while two options with two choices
    // use the text for taking all.
    SetCountedTerm(*_header, choices == count || choices == 0 ? "UI_rewards_all" : "UI_rewards_choose", choices);
    Offer(count, choices, choices == count && !PlatformLayer::IsMobile());
}

void BattleRewardsPanel::DisplayOption(int idx, CardDetailsPresenter& card) {
    const auto option = size_t(idx);
    // Cards come first, and each has its upgrades at the same index. Later options keep their
    // index in the full list: with two cards and one orb, index 2 is the orb.
    if (option < _displayedRewards.Cards.size())
        card.DisplayCard(*_displayedRewards.Cards[option].Get(), &_displayedRewards.CardUpgrades[option],
                         RunFactions());
    else
        card.DisplayItem(ItemsOf(_displayedRewards)[option], RunFactions());
    if (_isNew[option]) card.Tile.SetNew();
}

// Reports both the whole offer and the part taken, then hands that part to the run.
void BattleRewardsPanel::Submit(const std::vector<int>& taken) {
    const RewardSet picked = _displayedRewards.Pick(taken);
    Telemetry::Send("RewardChoice",
                    Telemetry::RewardChoice{NamesOf(_displayedRewards), NamesOf(picked), Telemetry::BattleSeconds()});
    CurrentRun().OnRewardsChosen(picked);
}

// The next screen follows from the run's state, so the choice has to be submitted before this.
void BattleRewardsPanel::Finish() {
    _controller.ContinueRunBasedOnState();
}

void SpellUpgradePanel::Display(const SpellCardData& baseSpell, const UpgradeSlots& existingUpgrades,
                                std::vector<CardId> options, std::function<void(CardId)> onSelected,
                                std::function<void()> onFinished, MatchFactions factions) {
    // Only the address is kept, so the caller's spell must outlive the panel's use of it. The
    // upgrades and factions are copied.
    _baseSpell = &baseSpell;
    _existingUpgrades = existingUpgrades;
    _options = std::move(options);
    _onSelected = std::move(onSelected);
    _onFinished = std::move(onFinished);
    _factions = factions;
    SetCountedTerm(*_header, "UI_rewards_choose", 1);
    Offer(Count(_options), 1, false);
}

// Shows the option as a difference from the base spell, so each option must be a spell card.
void SpellUpgradePanel::DisplayOption(int idx, CardDetailsPresenter& card) {
    card.DisplaySpellCardDiff(*_baseSpell, *_options[size_t(idx)]->AsSpell(), _existingUpgrades, _factions);
}

// Exactly one option is offered for choice, so the first index is the whole answer, and the list
// must not be empty.
void SpellUpgradePanel::Submit(const std::vector<int>& taken) {
    const CardId chosen = _options[size_t(taken.front())];
    if (_onSelected) _onSelected(chosen);
    Telemetry::Send("CardUpgrade", Telemetry::SpellUpgrade{NamesOf({.Cards = _options}), chosen->StringId});
}

void SpellUpgradePanel::Finish() {
    if (_onFinished) _onFinished();
}

} // namespace veyrun
